// A durable flush of a 20 KB store (200 records of about 100 bytes): the cost
// the game pays on every save. Runs in $TMPDIR (or /tmp); point TMPDIR at the
// disk the game will write to.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/io/UserDefault.h"
#include "tests/support/TempDir.h"

namespace {

void fill(engine::UserDefault& store, long round) {
    for (int i = 0; i < 200; ++i) {
        std::string v = R"({"round":)" + std::to_string(round) + R"(,"record":)" + std::to_string(i) + "}";
        v.resize(100, ' ');
        store.setStringForKey("record_" + std::to_string(i), v);
    }
}

void BM_DurableFlush20KB(benchmark::State& state) {
    const TempDir dir;
    const std::string& folder = dir.path();
    if (folder.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::UserDefault store(folder + "/UserDefault.store");
    fill(store, 0);
    store.flush();
    long round = 0;
    for (auto _ : state) {
        // One changed record makes the flush rewrite the whole store.
        state.PauseTiming();
        store.setStringForKey("record_0", "changed " + std::to_string(++round));
        state.ResumeTiming();
        if (!store.flush()) {
            state.SkipWithError("flush failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() *
                            static_cast<std::int64_t>(std::filesystem::file_size(folder + "/UserDefault.store")));
}
BENCHMARK(BM_DurableFlush20KB)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
