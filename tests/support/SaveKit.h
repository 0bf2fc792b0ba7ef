#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/ClockKit.h"
#include "tests/support/GameTest.h"
#include "platform/io/UserDefault.h"
#include "storage/LocalData.h"
#include "storage/SaveStore.h"
#include "storage/StorageData.h"
#include "tests/support/TempDir.h"

// A store on its own file that records every write and flush, in order.
class RecordingStore : public SaveStore {
public:
    explicit RecordingStore(const std::string& path) : SaveStore(nullptr), _file(path) {}

    std::string get(const std::string& key, const std::string& def) override { return _file.getStringForKey(key, def); }
    void set(const std::string& key, const std::string& value) override {
        _ops.push_back("set " + key);
        _file.setStringForKey(key, value);
    }
    bool flush() override {
        _ops.push_back("flush");
        return _file.flush();
    }

    std::string value(const std::string& key) { return _file.getStringForKey(key, ""); }
    // Written straight to the file, as an earlier run left it.
    void preset(const std::string& key, const std::string& value) {
        _file.setStringForKey(key, value);
        _file.flush();
    }
    const std::vector<std::string>& ops() const { return _ops; }
    void clearOps() { _ops.clear(); }

private:
    engine::UserDefault _file;
    std::vector<std::string> _ops;
};

// The save data on a private store file, with the clock and the zone pinned
// and the shipped configuration loaded. restart() is a new run of the game
// on the same file: fresh singletons, the store read back from disk.
class SaveTest : public GameTest {
protected:
    void SetUp() override {
        clock.set(PinnedClock::local(2026, 6, 15, 12));
        fresh();
    }
    void TearDown() override {
        StorageData::resetInstance();
        _store.reset();
        GameTest::TearDown();
    }

    std::string storePath() const { return _dir.file("save.store"); }
    // As if the game had never run (the next fresh() reads nothing).
    void wipeStore() {
        std::error_code ec;
        std::filesystem::remove(storePath(), ec);
        std::filesystem::remove(storePath() + ".bak", ec);
    }

    // A new process: new singletons over the file as it is on disk.
    void fresh() {
        StorageData::resetInstance();
        _store = std::make_unique<RecordingStore>(storePath());
        data()->setSaveStore(_store.get());
        data()->setSoundHook([this](int index, float volume) { sounds.emplace_back(index, volume); });
        data()->onInit(engine::LanguageType::ENGLISH);
        LocalData* tables = LocalData::getInstance();
        tables->onClear(false);
        while (!tables->isComplete()) tables->onLoad();
    }
    void load() {
        while (!data()->isComplete()) data()->onLoad();
    }
    void restart() {
        fresh();
        load();
    }

    StorageData* data() { return StorageData::getInstance(); }
    RecordingStore& store() { return *_store; }
    void tick(int n) {
        for (int i = 0; i < n; ++i) data()->onUpdate(0.1f);
    }

    PinnedClock clock;
    std::vector<std::pair<int, float>> sounds;

private:
    TempDir _dir;
    std::unique_ptr<RecordingStore> _store;
};
