// The save data's two costs the player can feel: saving every keyed record
// with their durable flushes (each scene change and pause) and the whole
// start-up load of an existing save. The store lives in $TMPDIR (or /tmp);
// point TMPDIR at the disk the game will write to.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "platform/io/UserDefault.h"
#include "storage/LocalData.h"
#include "storage/SaveStore.h"
#include "storage/StorageData.h"

namespace {

constexpr long kNow = 1781517600; // a June noon

struct SaveFolder {
    std::string path;
    SaveFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/tiletray-save-bench-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data())) path = buf.data();
    }
    ~SaveFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
};

// A played save: every record unlocked and running.
StorageData* startGame(SaveStore& store) {
    StorageData::resetInstance();
    StorageData* data = StorageData::getInstance();
    data->setSaveStore(&store);
    data->onInit(engine::LanguageType::ENGLISH);
    LocalData* tables = LocalData::getInstance();
    tables->onClear(false);
    while (!tables->isComplete()) tables->onLoad();
    while (!data->isComplete()) data->onLoad();
    return data;
}

// Every keyed record changed since the last save (seven durable flushes),
// or, as on a pause during play, only the running timers (four).
void BM_SaveAllKeyedRecords(benchmark::State& state) {
    const bool everything = state.range(0) != 0;
    SaveFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    DateTime::setTimeSource([] { return kNow; });
    engine::UserDefault file(folder.path + "/save.store");
    SaveStore store(&file);
    StorageData* data = startGame(store);
    for (int level = 1; level < 30; ++level) data->successLevel(level, 3, 1000);
    data->resetTask(13, kNow);
    data->haveTask();
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        data->onUpdate(0.1f);
        if (everything) {
            data->getSystime().current += 1.0;
            data->getPlayer().star = ++round;
            data->getLevel().fail = round;
        }
        state.ResumeTiming();
        data->onSave();
    }
    StorageData::resetInstance();
    DateTime::setTimeSource(nullptr);
}
BENCHMARK(BM_SaveAllKeyedRecords)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_FullLoad(benchmark::State& state) {
    SaveFolder folder;
    if (folder.path.empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    DateTime::setTimeSource([] { return kNow; });
    const std::string path = folder.path + "/save.store";
    {
        engine::UserDefault file(path);
        SaveStore store(&file);
        StorageData* data = startGame(store);
        for (int level = 1; level < 30; ++level) data->successLevel(level, 3, 1000);
        for (int i = 0; i < 20; ++i) data->addStar(3);
        data->onSave();
    }
    engine::UserDefault file(path);
    SaveStore store(&file);
    LocalData* tables = LocalData::getInstance();
    tables->onClear(false);
    while (!tables->isComplete()) tables->onLoad();
    for (auto _ : state) {
        state.PauseTiming();
        StorageData::resetInstance();
        StorageData* data = StorageData::getInstance();
        data->setSaveStore(&store);
        data->onInit(engine::LanguageType::ENGLISH);
        state.ResumeTiming();
        // The same moment as the save: nothing changes, nothing to flush.
        while (!data->isComplete()) data->onLoad();
    }
    StorageData::resetInstance();
    DateTime::setTimeSource(nullptr);
}
BENCHMARK(BM_FullLoad)->Unit(benchmark::kMillisecond);

} // namespace
