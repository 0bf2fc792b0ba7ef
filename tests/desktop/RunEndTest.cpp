// The desktop host ends a run as a phone ends an app: background hook first.
#include <gtest/gtest.h>

#include "app/Mgr_App.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scheduler.h"
#include "platform/sdl/DesktopHost.h"
#include "storage/StorageData.h"
#include "tests/support/AppShellKit.h"

namespace {

// The desktop host ends a run as a phone ends an app, so what changed since
// the last save is there when the game starts again.
TEST_F(AppShell, EndingAHeadlessRunKeepsWhatChangedForTheNextRun) {
    engine::DesktopOptions options;
    options.headless = true;
    options.width = 90;
    options.height = 160;
    options.frames = 300;
    engine::Director* director = engine::Director::getInstance();

    applicationInit();
    // Near the end of the run, long after the records loaded, a pass is
    // earned and nothing saves it.
    director->getScheduler()->schedule(
        [](float) {
            if (StorageData* data = StorageData::getInstance(); data->isComplete()) data->getPlayer().free_pass = 7;
        },
        nullptr, 0, 0, 4.9f, false, "earn");
    EXPECT_EQ(engine::DesktopHost(options).run(*heldApplication()), 0);
    ASSERT_TRUE(StorageData::getInstance()->isComplete());
    ASSERT_EQ(StorageData::getInstance()->getPlayer().free_pass, 7);

    // A new process: fresh managers over the store as it is on disk.
    releaseApplication();
    Mgr_App::end();
    StorageData::resetInstance();
    director->reset();
    engine::UserDefault::getInstance()->setFilePath(storePath);

    applicationInit();
    EXPECT_EQ(engine::DesktopHost(options).run(*heldApplication()), 0);
    ASSERT_TRUE(StorageData::getInstance()->isComplete());
    EXPECT_EQ(StorageData::getInstance()->getPlayer().free_pass, 7);
}

} // namespace
