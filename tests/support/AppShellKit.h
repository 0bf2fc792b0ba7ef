#pragma once

#include <string>

#include "app/AppEntry.h"
#include "platform/base/GLContextAttrs.h"
#include "platform/base/Log.h"
#include "platform/io/UserDefault.h"
#include "scene/Mgr_Scene.h"
#include "tests/support/GameTest.h"
#include "tests/support/TempDir.h"

// The whole game as the engine starts it, over a store of the test's own.
class AppShell : public GameTest {
protected:
    void SetUp() override {
        engine::Log::setSink([](const std::string&, const std::string&) {});
        Mgr_Scene::getInstance()->onClear(false);
        storePath = dir.file("store.json");
        engine::UserDefault::getInstance()->setFilePath(storePath);
    }
    void TearDown() override {
        engine::Log::setSink(nullptr);
        engine::GLContextAttrs::reset();
        Mgr_Scene::getInstance()->onClear(false);
        releaseApplication();
        GameTest::TearDown();
        engine::UserDefault::getInstance()->setFilePath("");
    }
    // The application as the engine starts it: entry, context hook, launch.
    GameApplication* launch() {
        applicationInit();
        GameApplication* app = heldApplication();
        app->initGLContextAttrs();
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app;
    }
    bool stored(const std::string& key) const { return !engine::UserDefault(storePath).getStringForKey(key).empty(); }

    TempDir dir;
    std::string storePath;
};
