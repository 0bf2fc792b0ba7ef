// The logo panel's loading steps, one per frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/SceneTestKit.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "scene/Mgr_Sound.h"
#include "scene/UI_Logo.h"
#include "storage/StorageData.h"
#include "tests/support/TempDir.h"

using namespace scenekit;

namespace {

class LogoLoad : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        probe(uiflag::Farm, 0, 0, 0, 0);  // a stand-in home screen to leave for
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        SceneTest::TearDown();
    }

    // Files put in front of the game's data.
    void overrideFile(const std::string& name, const std::string& text) {
        if (!overriding) {
            engine::FileUtils::getInstance()->addSearchPath(overrides.path() + "/", true);
            overriding = true;
        }
        const std::filesystem::path path = std::filesystem::path(overrides.path()) / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // The logo pushed and entered; loading starts with the next frame.
    UI_Logo* startLogo() {
        UiIntent intent;
        intent.flag = uiflag::Logo;
        auto* logo = dynamic_cast<UI_Logo*>(manager()->pushUI(intent, nullptr));
        for (int i = 0; i < 60 && logo->getUIState() != UIState::Idle; ++i) frames(1);
        EXPECT_EQ(logo->getLoadFlag(), LoadFlag::LocalData);
        return logo;
    }
    // Frames until the step leaves `flag`.
    static void stepWhile(UI_Logo* logo, LoadFlag flag) {
        for (int i = 0; i < 100 && logo->getLoadFlag() == flag; ++i) frames(1);
    }

    TempDir overrides;
    bool overriding = false;
};

} // namespace

TEST_F(LogoLoad, EmptyTextureGroupsPassInTheFrameThatFinishesTheSaveData) {
    overrideFile("data/ui_texture.json",
                 R"({"texture": {"main": [], "common": [], "map": [], "game": []},
                     "plist": {"main": ["res/main.plist"]}})");
    UI_Logo* logo = startLogo();
    stepWhile(logo, LoadFlag::LocalData);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::StorageData);
    stepWhile(logo, LoadFlag::StorageData);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::FramesMain);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/main.plist"));
    // Then one group a frame.
    const LoadFlag road[] = {LoadFlag::FramesCommon,   LoadFlag::FramesMap,     LoadFlag::FramesGame,
                             LoadFlag::ArmatureMain,   LoadFlag::ArmatureCommon, LoadFlag::ArmatureMap,
                             LoadFlag::ArmatureGame,   LoadFlag::Finish};
    for (LoadFlag next : road) {
        frames(1);
        EXPECT_EQ(logo->getLoadFlag(), next);
    }
}

TEST_F(LogoLoad, OnlyTheLastTextureOfAGroupMovesOn) {
    UI_Logo* logo = startLogo();
    stepWhile(logo, LoadFlag::LocalData);
    stepWhile(logo, LoadFlag::StorageData);
    // "common" lists two pictures, answered one per frame step: the first
    // only lowers the count, the second moves on.
    ASSERT_EQ(logo->getLoadFlag(), LoadFlag::TextureCommon);
    EXPECT_EQ(logo->getPendingTextures(), 1);
    frames(1);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::TextureMap);
    EXPECT_NE(engine::TextureCache::getInstance()->getTextureForKey("res/theme.png"), nullptr);
}

TEST_F(LogoLoad, MusicStartsAsTheLastStepEndsBeforeTheLogoLeaves) {
    UI_Logo* logo = startLogo();
    Mgr_Sound* sound = Mgr_Sound::getInstance();
    // Forget a track an earlier test started: the save data's defaults turn the music on.
    sound->stopMusic(sound->getMusicId());
    sound->onClear(false);
    sound->init();
    for (int i = 0; i < 600 && logo->getLoadFlag() != LoadFlag::ArmatureGame; ++i) frames(1);
    ASSERT_EQ(logo->getLoadFlag(), LoadFlag::ArmatureGame);
    StorageData::getInstance()->setMusic(true);
    EXPECT_EQ(sound->getMusicPath(), "");
    frames(1);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::Finish);
    EXPECT_EQ(manager()->getSceneFlag(), uiflag::Farm);
    EXPECT_EQ(logo->getUIState(), UIState::Exit);
    EXPECT_EQ(sound->getMusicPath(), sound->getMusicList().at(Music::Main));
    frames(30);
    EXPECT_FALSE(manager()->isStacked(logo));
    ASSERT_NE(manager()->getTopUI(), nullptr);
    EXPECT_EQ(manager()->getTopUI()->getUIFlag(), uiflag::Farm);
}

TEST_F(LogoLoad, TheThemeInUseBringsItsTileSheetWithTheBackground) {
    std::vector<int> asked;
    manager()->setThemeSheetNamer([&asked](int theme) {
        asked.push_back(theme);
        return "res/ThemeCard(" + std::to_string(theme) + ").plist";
    });
    UI_Logo* logo = startLogo();
    stepWhile(logo, LoadFlag::LocalData);
    stepWhile(logo, LoadFlag::StorageData);
    const int theme = StorageData::getInstance()->getUseTheme();
    EXPECT_EQ(asked, std::vector<int>{theme});
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        "res/ThemeCard(" + std::to_string(theme) + ").plist"));
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Card(1).png"), nullptr);
    manager()->setThemeSheetNamer(nullptr);
}

TEST_F(LogoLoad, JumpsRunTheStepTheyLandOnAtOnce) {
    overrideFile("data/ui_texture.json",
                 R"({"plist": {"main": ["res/main.plist"]}, "dragonBones": {"main": ["dragonbones/CatFeet"]}})");
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    factory->clear();
    UI_Logo* logo = startLogo();
    stepWhile(logo, LoadFlag::LocalData);  // the tables name the groups' files

    logo->setLoadFlag(LoadFlag::FramesBegin);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::FramesMain);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/main.plist"));

    logo->setLoadFlag(LoadFlag::Wait);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::ArmatureMain);
    EXPECT_EQ(factory->getDragonBonesData("CatFeet"), nullptr) << "lands on the step without running it";
    logo->loadAnimation();
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::ArmatureMain);
    EXPECT_NE(factory->getDragonBonesData("CatFeet"), nullptr);

    logo->loadFinish(0);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::Finish);
    EXPECT_EQ(manager()->getSceneFlag(), uiflag::Farm);
    EXPECT_EQ(logo->getUIState(), UIState::Exit);
    factory->clear();
}
