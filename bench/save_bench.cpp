// The save data's two costs the player can feel: saving every keyed record
// with their durable flushes (each scene change and pause) and the whole
// start-up load of an existing save. The store lives in $TMPDIR (or /tmp);
// point TMPDIR at the disk the game will write to.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/BenchIterations.h"
#include "core/DateTime.h"
#include "platform/io/UserDefault.h"
#include "storage/LocalData.h"
#include "storage/SaveStore.h"
#include "storage/StorageData.h"
#include "tests/support/TempDir.h"

namespace {

constexpr long kNow = 1781517600; // a June noon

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
    TempDir folder;
    if (folder.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    DateTime::setTimeSource([] { return kNow; });
    engine::UserDefault file(folder.file("save.store"));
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
BENCHMARK(BM_SaveAllKeyedRecords)->Arg(1)->Arg(0)->Iterations(benchiterations::count(300))->Unit(benchmark::kMillisecond);

void BM_FullLoad(benchmark::State& state) {
    TempDir folder;
    if (folder.path().empty()) {
        state.SkipWithError("no temporary folder");
        return;
    }
    DateTime::setTimeSource([] { return kNow; });
    const std::string path = folder.file("save.store");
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
