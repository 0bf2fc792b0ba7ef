#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/CoreTest.h"
#include "platform/base/Application.h"
#include "platform/io/FileUtils.h"
#include "platform/io/UserDefault.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/TempDir.h"

// Puts every game singleton and the pool back as a fresh start finds them.
// The shared store lives on a file of the test's own, so no test reads what
// another left, nor writes outside the temporary folder.
class GameTest : public CoreTest {
protected:
    GameTest() { engine::UserDefault::getInstance()->setFilePath(_storeDir.file("UserDefault.store")); }
    ~GameTest() override { engine::UserDefault::getInstance()->setFilePath(""); }

    void TearDown() override {
        if (LocalData* l = LocalData::getInstance()) l->onClear(false);
        if (StorageData* s = StorageData::getInstance()) s->onClear(false);
        engine::FileUtils::getInstance()->reset();
        CoreTest::TearDown();
    }

private:
    TempDir _storeDir;
};

// A private asset root in a temporary folder; the fixture restores the default.
class TempAssetRoot {
public:
    TempAssetRoot() : _root(_dir.path()) { engine::FileUtils::getInstance()->setAssetRoot(_root); }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    const std::string& root() const { return _root; }

    void write(const std::string& name, const std::string& text) const {
        const std::filesystem::path path = std::filesystem::path(_root) / name;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    }

private:
    TempDir _dir;
    std::string _root;
};

// An application whose system language the test chooses.
class LocaleApp : public engine::Application {
public:
    explicit LocaleApp(const std::string& locale) { setLocaleOverride(locale); }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};
