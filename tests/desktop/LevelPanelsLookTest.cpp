// The panels of a level's end and its pause drawn over the in-level screen
// with the shipped art: every picture of their layouts and prefabs resolves.
#include <memory>
#include <string>

#include "platform/io/FileUtils.h"
#include "platform/sdl/PixelBuffer.h"
#include "storage/CState.h"
#include "storage/JsonTool.h"
#include "tests/support/GameArtShots.h"
#include "tests/support/LevelPanelKit.h"

namespace {

bool isMagenta(const engine::Color4B& c) { return c.r > 200 && c.b > 200 && c.g < 60; }

class LevelPanelsLook : public LevelPanelTest, public testing::WithParamInterface<UIFlag> {
protected:
    void SetUp() override {
        art = std::make_unique<GameArtShots>(810, 1440);
        ASSERT_TRUE(art->ready());
        LevelPanelTest::SetUp();
    }
    void TearDown() override {
        LevelPanelTest::TearDown();
        art.reset();
    }

    std::unique_ptr<GameArtShots> art;
};

// Each panel over a shipped level in play, once it has played in.
TEST_P(LevelPanelsLook, PanelOverTheBoardDrawsWithItsArt) {
    const UIFlag flag = GetParam();
    const std::string doc = engine::FileUtils::getInstance()->getStringFromFile("levels/level_30.json");
    ASSERT_TRUE(JsonTool::parse(game()->getLevelDoc(), doc));
    game()->setLevel(30);
    // A running daily task, so the success panel shows its task item.
    zone::DailyTask& task = data()->getTask();
    task.state = CState::Active;
    task.timer.current = 0;
    task.timer.end = 5400;
    auto* screen = dynamic_cast<UI_Game*>(manager()->pushUI(uiflag::Game, 1000, 0));
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 900 && !game()->isPlaying(); ++i) frames(1);
    ASSERT_TRUE(game()->isPlaying());

    if (flag == uiflag::Fail) {
        game()->doRevive(false, false);
    } else if (flag == uiflag::Pass) {
        tapOn(screen, "Pass");
    } else if (flag == uiflag::Pause) {
        tapOn(screen, "PauseBtn");
    } else {
        game()->addScoreEffect(game()->targetScore(), 1.5f, engine::Vec2::ZERO, "show", "font/lv.fnt");
        game()->setState(game::GotoSuc);
    }
    frames(flag == uiflag::Success ? 400 : 60);
    UI_Base* top = manager()->getTopUI();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->getUIFlag(), flag);
    ASSERT_EQ(top->getUIState(), UIState::Idle);
    const engine::PixelBuffer pixels = art->draw(uiflag::name(flag));
    EXPECT_EQ(pixels.count(0, 0, 810, 1440, isMagenta), 0) << "a picture of the panel is missing";
}

INSTANTIATE_TEST_SUITE_P(FailPassPauseSuccess, LevelPanelsLook,
                         testing::Values(uiflag::Fail, uiflag::Pass, uiflag::Pause, uiflag::Success));

} // namespace
