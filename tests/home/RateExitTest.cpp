// The rate prompt opened from the settings and the quit confirmation opened
// by the back key on the home screen, tapped through the dispatcher, with
// the return from the store page on the pinned clock.
#include <gtest/gtest.h>

#include <string>

#include "bridge/Mgr_Social.h"
#include "bridge/SocialLinks.h"
#include "home/UI_Exit.h"
#include "home/UI_Rate.h"
#include "home/UI_Set.h"
#include "tests/support/GameTest.h"
#include "platform/host/HostBridge.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "tests/support/HomeKit.h"
#include "tests/support/SaveKit.h"
#include "tests/support/TempDir.h"

namespace {

using homekit::HomeTest;

// Opens the real settings, rate and quit panels over a home screen, with the save store, the calls
// to the host and the opened pages recorded for the checks.
class RateExit : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        data()->setSaveStore(&store);
        host()->reset();
        // The singleton can hold a rating that still waits for the player's return. Removing it
        // before and after each test keeps that from reaching the next one.
        Mgr_Social::destroyInstance();
        manager()->registerUI(uiflag::Set, [](const std::string& name) -> UI_Base* { return UI_Set::create(name); });
        manager()->registerUI(uiflag::Rate, [](const std::string& name) -> UI_Base* { return UI_Rate::create(name); });
        manager()->registerUI(uiflag::Exit, [](const std::string& name) -> UI_Base* { return UI_Exit::create(name); });
        // Confirming the quit would end the test program; this counts the calls instead.
        UI_Exit::setAppEnd([this] { ++ends; });
        // With everything locked no automatic popup comes between the taps.
        records(CState::Locked, CState::Locked, CState::Locked, true);
        openHome();
    }
    void TearDown() override {
        // The function set in `SetUp` captures this fixture and must not outlive it.
        UI_Exit::setAppEnd(nullptr);
        HomeTest::TearDown();
        Mgr_Social::destroyInstance();
        host()->reset();
    }

    static engine::HostBridge* host() { return engine::HostBridge::getInstance(); }
    // Finds a panel anywhere on the stack, not just at its top: the level tab is found beneath the
    // quit confirmation. A panel the manager knows but no longer has on the stack counts as gone.
    static UI_Base* top(UIFlag flag) {
        UI_Base* panel = manager()->getUi(flag);
        return panel && manager()->isStacked(panel) ? panel : nullptr;
    }
    static bool idle(UIFlag flag) { return top(flag) && top(flag)->getUIState() == UIState::Idle; }
    static void tapOn(UIFlag flag, const std::string& name) {
        UI_Base* panel = top(flag);
        // Ends only this helper when the panel is missing; the calling test goes on and fails at
        // its next check.
        ASSERT_NE(panel, nullptr) << uiflag::name(flag);
        tapNode(panel->seekByName(name));
    }
    // The level tab's settings, then their "Rate".
    void openRate() {
        tapNode(levelTab()->getUIPanel()->seekByName("SetBtn"));
        seconds(0.5f);
        tapOn(uiflag::Set, "Rate");
        seconds(0.8f);
        ASSERT_TRUE(idle(uiflag::Rate));
    }
    // The player leaves for the store page and comes back after `away` seconds.
    void comeBackAfter(long away) {
        // The clock moves before the resume call, because the time away is measured at that
        // moment.
        clock.advance(away);
        Mgr_Social::getInstance()->onResume();
    }
    // The arguments of each rating report, one entry per call. Comparing the whole list shows both
    // the result sent and that it was sent once.
    static std::vector<engine::HostBridge::Values> rateReports() {
        std::vector<engine::HostBridge::Values> out;
        for (const auto& call : host()->callsTo("StatsManager", "jniStatsRate")) out.push_back(call.args);
        return out;
    }
    const std::vector<std::string>& opened() const { return app.getOpenedURLs(); }

    // The pages the game opens.
    LocaleApp app{"en_US.UTF-8"};
    // The store's file lies in this directory, so `dir` has to be declared first: members are made
    // in this order and destroyed in reverse.
    TempDir dir;
    RecordingStore store{dir.file("save.store")};
    int ends = 0;
};

// Three seconds away are too few for a rating and six are enough. With the reward rule the result
// sent differs, but no gold is added by the prompt itself.
TEST_F(RateExit, EachAnswerClosesThePromptAndOnlyARatingSetsTheFlag) {
    // away -1: "CancleBtn" instead of "RateBtn".
    const struct {
        const char* name;
        long away;
        bool rewardRule;
        int result;
        bool rated;
    } cases[] = {{"BackTooQuickly", 3, false, RateResult::TooQuick, false},
                 {"BackLater", 6, false, RateResult::Rated, true},
                 {"BackLaterWithTheRewardRule", 40, true, RateResult::RatedReward, true},
                 {"Declined", -1, false, RateResult::Declined, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        data()->setRate(false);
        // Level 30 with 100 gold meets the reward rule; level 10 with 5000 gold does not.
        data()->getPlayer().level = c.rewardRule ? 30 : 10;
        data()->getItem(ItemID::Gold)->amount = c.rewardRule ? 100 : 5000;
        // Clears the reports of the case before, so that exactly one is expected below.
        host()->reset();
        openRate();
        if (c.away < 0) {
            tapOn(uiflag::Rate, "CancleBtn");
        } else {
            tapOn(uiflag::Rate, "RateBtn");
            EXPECT_EQ(opened().back(), SocialLinks::kStorePage);
            seconds(0.5f);
            // Opening the store page is no answer yet: the prompt stays until the player is back.
            ASSERT_NE(top(uiflag::Rate), nullptr) << "waits for the return";
            comeBackAfter(c.away);
        }
        seconds(0.8f);
        EXPECT_EQ(top(uiflag::Rate), nullptr);
        EXPECT_TRUE(idle(uiflag::Set)) << "the settings come back";
        EXPECT_EQ(data()->isRate(), c.rated);
        EXPECT_EQ(rateReports(), (std::vector<engine::HostBridge::Values>{{c.result}}));
        EXPECT_EQ(data()->getItem(ItemID::Gold)->amount, c.rewardRule ? 100 : 5000) << "the answer grants nothing";
        // The settings are closed again, since the next case opens them from the level tab.
        backKey();
        seconds(0.8f);
        ASSERT_EQ(top(uiflag::Set), nullptr);
    }
}

// After "RateBtn" the result depends on the return alone. The back key and "CancleBtn" would
// otherwise close the prompt and report a refusal before the rating.
TEST_F(RateExit, WhileTheStorePageIsOpenTheBackKeyAndTapsWaitForTheAnswer) {
    openRate();
    tapOn(uiflag::Rate, "RateBtn");
    backKey();
    tapOn(uiflag::Rate, "CancleBtn");
    seconds(1.0f);
    ASSERT_NE(top(uiflag::Rate), nullptr) << "still waiting";
    EXPECT_TRUE(rateReports().empty()) << "no refusal reported meanwhile";
    comeBackAfter(10);
    seconds(0.8f);
    EXPECT_EQ(top(uiflag::Rate), nullptr);
    EXPECT_TRUE(data()->isRate());
}

// The return after a scene change must not call into a panel that is gone. The result still goes
// to the host, but the flag stays unset because it is the prompt's callback that sets it.
TEST_F(RateExit, APromptRemovedBeforeTheReturnIsNotCalledBack) {
    openRate();
    tapOn(uiflag::Rate, "RateBtn");
    // A scene change home while the store page is open removes every panel.
    manager()->changeUI(uiflag::Load, uiflag::Farm, uiflag::Farm);
    // Runs frame by frame until the loader has gone and the level tab is idle. The limit of 600
    // lets a change that never ends fail the test instead of hanging it.
    for (int i = 0; i < 600 && !(manager()->getUi(uiflag::Load) == nullptr && idle(uiflag::Level)); ++i) frames(1);
    ASSERT_EQ(manager()->getUi(uiflag::Rate), nullptr);
    comeBackAfter(10);
    frames(60);
    EXPECT_FALSE(data()->isRate()) << "the prompt's callback went with it";
    EXPECT_EQ(rateReports(), (std::vector<engine::HostBridge::Values>{{RateResult::Rated}})) << "still reported";
    EXPECT_TRUE(idle(uiflag::Level));
}

// Three openings in a row, each of which saves the game, shows the next picture and is then
// cancelled, so the game must not end.
TEST_F(RateExit, TheConfirmationSavesShowsThePictureInTurnAndOpensItsApp) {
    for (int shown = 0; shown < 3; ++shown) {
        // Only the writes of this opening may count in the checks below.
        store.clearOps();
        backKey();
        seconds(0.6f);
        UI_Base* confirm = top(uiflag::Exit);
        ASSERT_NE(confirm, nullptr);
        EXPECT_NE(top(uiflag::Level), nullptr) << "the home screen stays beneath";
        ASSERT_FALSE(store.ops().empty());
        EXPECT_EQ(store.ops().back(), "flush") << "every keyed record saved, then the store flushed";
        // At least seven operations come before the flush. A lower bound leaves room for further
        // records.
        EXPECT_GE(store.ops().size(), 8u);

        engine::Node* ads = confirm->seekByName("Ads");
        ASSERT_NE(ads, nullptr);
        // The tag carries the picture's number, which also picks the image file and the page
        // behind it.
        EXPECT_EQ(ads->getTag(), shown) << "the pictures in turn";
        auto* icon = dynamic_cast<engine::ui::ImageView*>(ads->getChildByName("Icon"));
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->getRenderFile(), "res/ads(" + std::to_string(shown) + ").jpg");

        // The order of pictures is not that of the apps: picture 0 opens entry 0, picture 1 entry
        // 2 and picture 2 entry 1.
        tapNode(ads);
        // Pictures 0 and 2 promote the first and the second app.
        EXPECT_EQ(opened().back(), SocialLinks::kPromoApps[shown == 0 ? 0 : shown == 2 ? 1 : 2].link);
        EXPECT_TRUE(idle(uiflag::Exit)) << "the panel stays";
        // The second round closes by the button and the others by the back key, so both ways are
        // shown to cancel.
        if (shown == 1) tapOn(uiflag::Exit, "CancleBtn");
        else backKey();
        seconds(0.6f);
        EXPECT_EQ(top(uiflag::Exit), nullptr);
        EXPECT_TRUE(idle(uiflag::Level));
    }
    EXPECT_EQ(ends, 0);
}

// The counterpart to cancelling: the confirm button calls the end function exactly once, without
// waiting for further frames.
TEST_F(RateExit, ConfirmEndsTheGame) {
    backKey();
    seconds(0.6f);
    tapOn(uiflag::Exit, "ConfirmBtn");
    EXPECT_EQ(ends, 1);
}

}  // namespace
