// The fail, skip-level and pause panels over the in-level screen: skipping
// for gold or a video, replay and home, and the pause panel's switches and
// restart, all through taps, the back key and the host's answers.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/ui/Button.h"
#include "tests/support/LevelPanelKit.h"

namespace {

class LevelEndPanels : public LevelPanelTest {
protected:
    // A lost level: the fail panel as the level flow opens it once the revive is declined.
    UI_Fail* lose() {
        play();
        game()->doRevive(false, false);
        return topAs<UI_Fail>();
    }
    UI_Pass* openPass(UI_Game* screen) {
        tapOn(screen, "Pass");
        return topAs<UI_Pass>();
    }
};

// Pass on both panels with 499 and 500 Gold: the skip spends exactly the
// price and counts the level once; short of it nothing is spent and the
// panel takes taps again. The fail panel hands "next" back as its exit
// starts; the skip-level panel only when its exit has ended.
class PassForGold : public LevelEndPanels, public testing::WithParamInterface<std::tuple<bool, int>> {};

TEST_P(PassForGold, SpendsFiveHundredGoldOrStaysIdle) {
    const auto [fromFail, before] = GetParam();
    UI_Game* screen = fromFail ? nullptr : play();
    UI_Base* panel = fromFail ? static_cast<UI_Base*>(lose()) : openPass(screen);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(textOf(widget(panel, "PassBtn")->seekByName("Num")), "500");
    setGold(before);
    const int level = game()->getLevel();
    const int passedBefore = passed();

    tapOn(panel, "PassBtn");
    if (before < UI_Fail::kPassPrice) {
        EXPECT_EQ(gold(), before);
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
        EXPECT_EQ(passed(), passedBefore);
        tapOn(panel, "PassBtn");  // still takes taps
        EXPECT_EQ(gold(), before);
        EXPECT_TRUE(stacked(panel));
        return;
    }
    EXPECT_EQ(gold(), 0);
    EXPECT_EQ(passed(), passedBefore + 1);
    EXPECT_EQ(panel->getUIState(), UIState::Exit);
    tapOn(panel, "PassBtn");  // the exit takes no second tap
    EXPECT_EQ(passed(), passedBefore + 1);
    if (fromFail) {
        EXPECT_EQ(game()->getLevel(), level + 1) << "next level as the exit starts";
    } else {
        EXPECT_EQ(game()->getLevel(), level) << "nothing until the exit has ended";
        frames(30);
        EXPECT_EQ(game()->getLevel(), level + 1);
    }
    frames(30);
    EXPECT_FALSE(stacked(panel));
}

INSTANTIATE_TEST_SUITE_P(FailAndPassPanels, PassForGold,
                         testing::Combine(testing::Bool(), testing::Values(499, 500)));

// The skip video: only a watched one skips; a cancelled or failed one
// leaves the panel open and idle.
class SkipVideo : public LevelEndPanels, public testing::WithParamInterface<int> {};

TEST_P(SkipVideo, PassesOnlyWhenWatched) {
    const int answer = GetParam();
    host()->answerVideosWith(answer);
    UI_Game* screen = play();
    UI_Pass* panel = openPass(screen);
    ASSERT_NE(panel, nullptr);
    const int level = game()->getLevel();
    const int passedBefore = passed();
    setGold(0);

    tapOn(panel, "VideoBtn");
    frames(60);
    EXPECT_EQ(passed(), passedBefore + (answer == 1 ? 1 : 0));
    EXPECT_EQ(game()->getLevel(), answer == 1 ? level + 1 : level);
    EXPECT_EQ(stacked(panel), answer != 1);
    if (answer != 1) {
        EXPECT_EQ(panel->getUIState(), UIState::Idle);
    }
}

INSTANTIATE_TEST_SUITE_P(WatchedCancelledFailed, SkipVideo, testing::Values(1, 2, 0));

// A skip video answered only after the player closed the panel: the late
// answer skips nothing and leaves the level in play.
TEST_F(LevelEndPanels, LateSkipVideoAnswerAfterThePanelLeftDoesNothing) {
    UI_Game* screen = play();
    UI_Pass* panel = openPass(screen);
    ASSERT_NE(panel, nullptr);
    const int passedBefore = passed();
    tapOn(panel, "VideoBtn");
    tapOn(panel, "ExitBtn");
    frames(40);
    ASSERT_FALSE(stacked(panel));
    ASSERT_TRUE(game()->isPlaying());

    host()->deliver("AdsManager", "nativeVideoCallback", {1});
    frames(40);
    EXPECT_EQ(passed(), passedBefore);
    EXPECT_TRUE(game()->isPlaying());
    EXPECT_EQ(manager()->getTopUI(), screen);
}

// Replay, Exit and the back key each wait for the interstitial, answered at
// once; the panel leaves with the main music back on; Replay restarts the
// level under it, Exit and back go home.
class FailWayOut : public LevelEndPanels, public testing::WithParamInterface<std::string> {};

TEST_P(FailWayOut, ReplayRestartsAndExitOrBackGoHomeWithTheMusic) {
    const std::string how = GetParam();
    const bool home = how != "ReplayBtn";
    UI_Fail* panel = lose();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(musicPlaying()) << "the loss paused the music";
    const int level = game()->getLevel();

    if (how == "back") backKey();
    else tapOn(panel, how.c_str());
    EXPECT_EQ(panel->getUIState(), UIState::Exit);
    EXPECT_TRUE(musicPlaying());
    if (home) {
        EXPECT_TRUE(headingHome());
    } else {
        EXPECT_FALSE(headingHome());
        EXPECT_EQ(game()->getLevel(), level);
        EXPECT_EQ(game()->getState(), game::GotoReplay);
        for (int i = 0; i < 600 && !game()->isPlaying(); ++i) frames(1);
        EXPECT_TRUE(game()->isPlaying()) << "the same level in play again";
        EXPECT_FALSE(stacked(panel));
    }
}

INSTANTIATE_TEST_SUITE_P(ReplayExitBack, FailWayOut, testing::Values("ReplayBtn", "ExitBtn", "back"));

// The pause panel: the level's number in the translated title, the music
// switch flipped twice with the button's brightness following, Restart
// replaying the level as the exit starts, and Themes (not there yet)
// leaving the panel shown and idle.
TEST_F(LevelEndPanels, PauseSwitchesRestartAndThemes) {
    UI_Game* screen = play(12);
    tapOn(screen, "PauseBtn");
    auto* pause = topAs<UI_Pause>();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(textOf(widget(pause, "Level")), "Level 12");

    const bool musicOn = data()->isMusic();
    EXPECT_EQ(pause->getMusicBtn()->isBright(), musicOn);
    for (int i = 1; i <= 2; ++i) {
        tapOn(pause, "MusicBtn");
        const bool now = i % 2 ? !musicOn : musicOn;
        EXPECT_EQ(data()->isMusic(), now) << "tap " << i;
        EXPECT_EQ(pause->getMusicBtn()->isBright(), now) << "tap " << i;
    }
    tapOn(pause, "SoundBtn");
    EXPECT_EQ(pause->getSoundBtn()->isBright(), data()->isSound());

    tapOn(pause, "ThemeBtn");
    frames(40);
    EXPECT_TRUE(pause->isVisible());
    EXPECT_EQ(pause->getUIState(), UIState::Idle);

    const int level = game()->getLevel();
    tapOn(pause, "RestartBtn");
    EXPECT_EQ(pause->getUIState(), UIState::Exit);
    EXPECT_EQ(game()->getState(), game::GotoReplay) << "replayed as the exit starts";
    EXPECT_EQ(game()->getLevel(), level);
    frames(40);
    EXPECT_FALSE(stacked(pause));
}

// Continue and back return to play with the level as it was; Home changes
// scene at once.
TEST_F(LevelEndPanels, PauseContinueKeepsTheLevelAndHomeLeaves) {
    UI_Game* screen = play();
    tapOn(screen, "PauseBtn");
    auto* pause = topAs<UI_Pause>();
    ASSERT_NE(pause, nullptr);
    backKey();
    frames(40);
    EXPECT_FALSE(stacked(pause));
    EXPECT_TRUE(game()->isPlaying());

    tapOn(screen, "PauseBtn");
    pause = topAs<UI_Pause>();
    ASSERT_NE(pause, nullptr);
    tapOn(pause, "HomeBtn");
    EXPECT_TRUE(headingHome());
}

} // namespace
