// The in-level screen of a shipped level drawn with the shipped art: every
// picture of its layout and prefabs resolves, and the board shows through.
#include <cstdlib>
#include <memory>
#include <string>

#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "game/UI_Game.h"
#include "platform/audio/AudioEngine.h"
#include "platform/audio/null/NullAudioBackend.h"
#include "platform/base/RandomHelper.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/FontDescription.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/SdlRenderer.h"
#include "scene/Mgr_Sound.h"
#include "storage/CState.h"
#include "storage/Item.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/GameArtShots.h"
#include "tests/support/SceneTestKit.h"

namespace {

// Strong red and blue with hardly any green. The limits are strict, so a channel of exactly 200
// does not match; the test reads a match as a picture that did not resolve.
bool isMagenta(const engine::Color4B& c) { return c.r > 200 && c.b > 200 && c.g < 60; }

class GameScreenLook : public scenekit::SceneTest {
protected:
    static constexpr int kWidth = 810;
    static constexpr int kHeight = 1440;

    void SetUp() override {
        // The art comes before the base set-up and goes after the base tear-down, so it is there
        // for as long as the scene lives.
        art = std::make_unique<GameArtShots>(kWidth, kHeight);
        ASSERT_TRUE(art->ready());
        SceneTest::SetUp();
        // Installed before any screen is built, so the sounds of the level go to a backend that
        // plays nothing.
        engine::AudioEngine::setBackend(std::make_unique<engine::NullAudioBackend>());
        // Stock and settings start afresh; both loads below are then stepped until they report
        // complete.
        StorageData::resetInstance();
        StorageData::getInstance()->onInit(engine::LanguageType::ENGLISH);
        LocalData* texts = LocalData::getInstance();
        texts->onClear(false);
        while (!texts->isComplete()) texts->onLoad();
        while (!StorageData::getInstance()->isComplete()) StorageData::getInstance()->onLoad();
        // A fixed seed makes the random choices repeat from run to run.
        engine::RandomHelper::seed(7);
        Mgr_Game::getInstance()->onClear(false);
        Mgr_Game::getInstance()->onInit();
        // pushUI finds the screen through this creator, so it must be registered before the test
        // pushes uiflag::Game.
        manager()->registerUI(uiflag::Game, [](const std::string& name) -> UI_Base* { return UI_Game::create(name); });
    }

    // The screens go first, while the game and the storage they were built on still exist. The
    // level document is emptied by hand so that the parsed level does not reach the next test.
    void TearDown() override {
        manager()->onClear(false);
        Mgr_Game::getInstance()->onClear(false);
        Mgr_Game::getInstance()->getLevelDoc().SetObject();
        SceneTest::TearDown();
        StorageData::resetInstance();
        engine::AudioEngine::setBackend(nullptr);
        art.reset();
    }

    engine::PixelBuffer draw(const std::string& shot) { return art->draw(shot); }

    std::unique_ptr<GameArtShots> art;
};

TEST_F(GameScreenLook, ShippedLevelOnTheScreenDrawsWithItsArt) {
    Mgr_Game* game = Mgr_Game::getInstance();
    const std::string doc = engine::FileUtils::getInstance()->getStringFromFile("levels/level_50.json");
    // The level is put into the game's own document before the screen is pushed, since the screen
    // starts play from it.
    ASSERT_TRUE(JsonTool::parse(game->getLevelDoc(), doc));
    game->setLevel(50);
    // Two boosters in stock, one to get by video.
    for (ItemID id : {ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
        Item* item = StorageData::getInstance()->getItem(id);
        item->state = CState::Unlocked;
        item->amount = id == ItemID::Refresh ? 0 : 2;
    }
    // The cast gives null for any other kind of screen, which the next line turns into a clean
    // stop.
    auto* screen = dynamic_cast<UI_Game*>(manager()->pushUI(uiflag::Game, 1000, 0));
    ASSERT_NE(screen, nullptr);
    // Steps one frame at a time and stops as soon as play begins; 900 frames is the limit, after
    // which the assertion fails.
    for (int i = 0; i < 900 && !game->isPlaying(); ++i) frames(1);
    ASSERT_TRUE(game->isPlaying());
    screen->addScore(120, 70);
    // Time for the score to take effect before the stars are counted and the picture is taken.
    frames(150);
    EXPECT_EQ(screen->getLitStars(), 2);
    const engine::PixelBuffer pixels = draw("game_screen");
    EXPECT_EQ(pixels.count(0, 0, kWidth, kHeight, isMagenta), 0) << "a picture of the screen is missing";
}

} // namespace
