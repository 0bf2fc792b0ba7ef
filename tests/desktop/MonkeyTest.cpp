// The monkey's rules: a run that breaks one stops on the frame it broke,
// and names what broke.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "desktop/Monkey.h"
#include "platform/io/UserDefault.h"
#include "platform/scene/Director.h"
#include "platform/scene/Scheduler.h"
#include "platform/sdl/DesktopHost.h"
#include "storage/Item.h"
#include "storage/StorageData.h"
#include "tests/support/AppShellKit.h"

namespace {

// Five seconds into the run, long after start-up, the fault happens once.
constexpr float kFaultAt = 5.0f;
constexpr int kFrames = 600;

struct Fault {
    const char* name;
    std::function<void()> happen;
    // What the failure must say; empty: the run keeps every rule.
    const char* broken;
};

class MonkeyRules : public AppShell, public ::testing::WithParamInterface<Fault> {};

TEST_P(MonkeyRules, StopOnTheFrameARuleBreaks) {
    const Fault& fault = GetParam();
    engine::DesktopOptions options;
    options.headless = true;
    options.width = 90;
    options.height = 160;
    options.frames = kFrames;
    applicationInit();
    Monkey monkey(3);
    int faultFrame = -1;
    engine::DesktopHost host(options);
    engine::Director::getInstance()->getScheduler()->schedule(
        [&](float) {
            if (!fault.happen) return;
            fault.happen();
            faultFrame = host.getFrameCount() + 1;
        },
        nullptr, 0, 0, kFaultAt, false, "fault");
    host.setFrameHook([&](engine::DesktopHost& h, float dt) { monkey.onFrame(h, dt); });
    EXPECT_EQ(host.run(*heldApplication()), 0);

    if (!*fault.broken) {
        EXPECT_FALSE(monkey.hasFailed()) << monkey.getFailure();
        EXPECT_EQ(host.getFrameCount(), kFrames);
        EXPECT_GT(monkey.getActions(), 0);
        return;
    }
    ASSERT_TRUE(monkey.hasFailed());
    EXPECT_NE(monkey.getFailure().find(fault.broken), std::string::npos) << monkey.getFailure();
    // Seen as the next frame begins, and the run ends there.
    EXPECT_EQ(monkey.getFailFrame(), faultFrame + 1);
    EXPECT_EQ(host.getFrameCount(), monkey.getFailFrame());
}

StorageData& data() { return *StorageData::getInstance(); }

INSTANTIATE_TEST_SUITE_P(
    Faults, MonkeyRules,
    ::testing::Values(
        Fault{"None", nullptr, ""},
        // A grant the save data reports is no fault; one it does not is.
        Fault{"ReportedGrant", [] { data().bonusItem(ItemID::Hint, 2, 2); }, ""},
        Fault{"UnreportedGold", [] { data().addItem(ItemID::Gold, 100); }, "Gold changed by 100 with grants 0"},
        Fault{"UnreportedBooster", [] { data().addItem(ItemID::Undo, 1); }, "Undo changed by 1 with grants 0"},
        Fault{"SameGrantTwice",
              [] {
                  data().bonusItem(ItemID::Gold, 20, 2);
                  data().bonusItem(ItemID::Gold, 20, 2);
              },
              "Gold granted twice by panel"},
        Fault{"NegativeStock", [] { data().getItem(ItemID::Heart)->amount = -1; }, "Heart is negative"},
        Fault{"DamagedRecord", [] { engine::UserDefault::getInstance()->setStringForKey("Gold", "{\"amount\":"); },
              "record Gold does not parse"}),
    [](const ::testing::TestParamInfo<Fault>& param) { return std::string(param.param.name); });

} // namespace
