// The panels over the challenge board: the start banner, the loss panel and
// the win clip that counts the stage, each pushed as the board pushes them.
#include <gtest/gtest.h>

#include "tests/challenge/ChallengeKit.h"

namespace {

using challengekit::ChallengeTest;

// The banner takes no input: it stays Busy through a back key and twenty frames, and closes only
// as time runs on. The board beneath must then be Idle again, or it could not be played.
TEST_F(ChallengeTest, TheStartBannerLeavesOnItsOwnWhenItsClipEnds) {
    auto* banner = fromBoard<ChallengeStartUI>(uiflag::ChallengeStart);
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->getUIState(), UIState::Busy);
    backKey();
    frames(20);
    EXPECT_TRUE(stacked(uiflag::ChallengeStart)) << "the back key waits for the banner";
    seconds(2.0f);
    EXPECT_FALSE(stacked(uiflag::ChallengeStart));
    EXPECT_EQ(manager()->getUi(uiflag::ChallengeGame)->getUIState(), UIState::Idle);
}

TEST_F(ChallengeTest, TheLossPanelReplaysOrGoesHome) {
    // "none" means that no scene change was asked for. The back key is expected to do the same as
    // the replay button.
    struct Case {
        const char* how;
        const char* change;
    } cases[] = {{"back", "none"}, {"ReplayBtn", "none"}, {"ExitBtn", "57->6"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        freshScene();
        auto* panel = fromBoard<ChallengeFailUI>(uiflag::ChallengeFail);
        ASSERT_NE(panel, nullptr);
        if (std::string(c.how) == "back") backKey();
        else tapNode(find(panel, c.how));
        frames(30);
        EXPECT_EQ(sceneChange(), c.change);
        // Only a replay leaves a board to look at; the exit case is judged by its scene change
        // alone.
        if (std::string(c.change) == "none") {
            EXPECT_FALSE(stacked(uiflag::ChallengeFail)) << "a replay leaves the board beneath";
            EXPECT_EQ(manager()->getUi(uiflag::ChallengeGame)->getUIState(), UIState::Idle);
        }
    }
}

TEST_F(ChallengeTest, TheWinClipCountsTheStageOnceAndGoesHomeWhateverTheBackKey) {
    for (bool pressBack : {false, true}) {
        SCOPED_TRACE(pressBack ? "back key during the clip" : "untouched");
        freshScene();
        // The win raises next from 2 to 3 and leaves index at 2. That gap is what the map later
        // walks off, so the index must not move here.
        ladder(2, 2);
        auto* panel = fromBoard<ChallengeSucUI>(uiflag::ChallengeSuc);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->getWinArmature(), nullptr);
        EXPECT_EQ(panel->getWinArmature()->getPosition(), engine::Vec2(540, 877.5f));
        if (pressBack) {
            // Four presses over 1.2 seconds, all within the clip. None may close the panel or
            // count the win early, and a second count would leave next at 4.
            for (int i = 0; i < 4; ++i) {
                backKey();
                seconds(0.3f);
            }
            EXPECT_TRUE(stacked(uiflag::ChallengeSuc)) << "the clip must reach its end";
        }
        seconds(8.0f);
        EXPECT_EQ(record().next, 3) << "one win, counted when the third idle ends";
        EXPECT_EQ(record().index, 2);
        EXPECT_EQ(sceneChange(), "57->6");
    }
}

} // namespace
