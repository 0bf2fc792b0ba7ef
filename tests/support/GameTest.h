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

// Puts every game singleton and the pool back as a fresh start finds them.
// The shared store lives on a file of the test's own, so no test reads what
// another left, nor writes outside the temporary folder.
class GameTest : public CoreTest {
protected:
    GameTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tt-store-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _storeDir = pattern;
        engine::UserDefault::getInstance()->setFilePath(_storeDir + "/UserDefault.store");
    }
    ~GameTest() override {
        engine::UserDefault::getInstance()->setFilePath("");
        std::error_code ec;
        if (!_storeDir.empty()) std::filesystem::remove_all(_storeDir, ec);
    }

    void TearDown() override {
        if (LocalData* l = LocalData::getInstance()) l->onClear(false);
        if (StorageData* s = StorageData::getInstance()) s->onClear(false);
        engine::FileUtils::getInstance()->reset();
        CoreTest::TearDown();
    }

private:
    std::string _storeDir;
};

// A private asset root in a temporary folder; the fixture restores the default.
class TempAssetRoot {
public:
    TempAssetRoot() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tt-game-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _root = pattern;
        engine::FileUtils::getInstance()->setAssetRoot(_root);
    }
    ~TempAssetRoot() {
        std::error_code ec;
        if (!_root.empty()) std::filesystem::remove_all(_root, ec);
    }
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
