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
#include "scene/SceneBg.h"
#include "scene/UI_Logo.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "tests/support/TempDir.h"

using namespace scenekit;

namespace {

// Pushes the logo panel and steps it frame by frame, comparing its load flag with what the shared
// caches hold. A test that replaces data files does so before startLogo, since the configuration
// is read in the first frames after it.
class LogoLoad : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        probe(uiflag::Farm, 0, 0, 0, 0);  // a stand-in home screen to leave for
        // Both caches are shared by the whole process: sheets or textures left by an earlier test
        // would look as if the logo had loaded them.
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        SceneTest::TearDown();
    }

    // Files put in front of the game's data.
    void overrideFile(const std::string& name, const std::string& text) {
        // The directory joins the search path with the first file and must not be added again;
        // later files simply land in it.
        if (!overriding) {
            engine::FileUtils::getInstance()->addSearchPath(overrides.path() + "/", true);
            overriding = true;
        }
        const std::filesystem::path path = std::filesystem::path(overrides.path()) / name;
        std::filesystem::create_directories(path.parent_path());
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the logo reads it.
        std::ofstream(path) << text;
    }

    // The logo pushed and entered; loading starts with the next frame.
    UI_Logo* startLogo() {
        UiIntent intent;
        intent.flag = uiflag::Logo;
        auto* logo = dynamic_cast<UI_Logo*>(manager()->pushUI(intent, nullptr));
        // The frame limit keeps a panel that never gets idle from hanging the run; the check below
        // shows that entering alone has not moved the loading on.
        for (int i = 0; i < 60 && logo->getUIState() != UIState::Idle; ++i) frames(1);
        EXPECT_EQ(logo->getLoadFlag(), LoadFlag::LocalData);
        return logo;
    }
    // Frames until the step leaves `flag`.
    static void stepWhile(UI_Logo* logo, LoadFlag flag) {
        // Stops in the very frame that changes the flag, though that frame may have passed several
        // steps. A step that stalls ends the loop after 100 frames and shows up in the caller's
        // next check.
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
    // With the four texture groups empty nothing is left to wait for, so the flag passes all of
    // them within one frame and the "main" sheet is loaded in that same frame.
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::FramesMain);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/main.plist"));
    // Then one group a frame.
    const LoadFlag road[] = {LoadFlag::FramesCommon,   LoadFlag::FramesMap,     LoadFlag::FramesGame,
                             LoadFlag::ArmatureMain,   LoadFlag::ArmatureCommon, LoadFlag::ArmatureMap,
                             LoadFlag::ArmatureGame,   LoadFlag::Finish};
    // Groups that the replaced file does not name still take one frame each, the four armature
    // groups included.
    for (LoadFlag next : road) {
        frames(1);
        EXPECT_EQ(logo->getLoadFlag(), next);
    }
}

TEST_F(LogoLoad, OnlyTheLastTextureOfAGroupMovesOn) {
    UI_Logo* logo = startLogo();
    stepWhile(logo, LoadFlag::LocalData);
    stepWhile(logo, LoadFlag::StorageData);
    // "common" lists several pictures, answered one per frame step: all but
    // the last only lower the count, the last moves on.
    const int listed = static_cast<int>(LocalData::getInstance()->getTexture("common").Size());
    ASSERT_GT(listed, 1);
    // The first picture is already answered in the frame that left the save data, so counting
    // starts one lower. With three listed, the pending count reads 2, then 1, and the next frame
    // moves on.
    for (int left = listed - 1; left > 0; --left) {
        ASSERT_EQ(logo->getLoadFlag(), LoadFlag::TextureCommon);
        EXPECT_EQ(logo->getPendingTextures(), left);
        frames(1);
    }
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
    // The game's own tables are used here, with a frame for many of the pictures, hence the
    // generous limit.
    for (int i = 0; i < 600 && logo->getLoadFlag() != LoadFlag::ArmatureGame; ++i) frames(1);
    ASSERT_EQ(logo->getLoadFlag(), LoadFlag::ArmatureGame);
    // Set after the save data step has passed, so that loading cannot replace it. The empty path
    // below shows that no track was started earlier in the loading.
    StorageData::getInstance()->setMusic(true);
    EXPECT_EQ(sound->getMusicPath(), "");
    // This one frame runs the last loading step, starts the main track, makes the farm the current
    // scene and begins the logo's exit.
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
    // The namer is asked exactly once, and for the theme in use, so no other theme's sheet is
    // looked up along the way.
    EXPECT_EQ(asked, std::vector<int>{theme});
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
        "res/ThemeCard(" + std::to_string(theme) + ").plist"));
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("Card(1).png"), nullptr);
    // The namer refers to the local list of themes, so it has to be taken out before the test
    // returns.
    manager()->setThemeSheetNamer(nullptr);
}

TEST_F(LogoLoad, JumpsRunTheStepTheyLandOnAtOnce) {
    overrideFile("data/ui_texture.json",
                 R"({"plist": {"main": ["res/main.plist"]}, "dragonBones": {"main": ["dragonbones/CatFeet"]}})");
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    // The factory is shared too; a CatFeet left from another test would defeat the check that the
    // jump does not load it.
    factory->clear();
    UI_Logo* logo = startLogo();
    stepWhile(logo, LoadFlag::LocalData);  // the tables name the groups' files

    // Setting the flag does not leave it at the value given: it goes on to the group's step and
    // loads that group's sheet before the call returns.
    logo->setLoadFlag(LoadFlag::FramesBegin);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::FramesMain);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded("res/main.plist"));

    logo->setLoadFlag(LoadFlag::Wait);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::ArmatureMain);
    EXPECT_EQ(factory->getDragonBonesData("CatFeet"), nullptr) << "lands on the step without running it";
    // Called by hand, the step loads its armature but leaves the flag alone; moving to the next
    // group is not part of it.
    logo->loadAnimation();
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::ArmatureMain);
    EXPECT_NE(factory->getDragonBonesData("CatFeet"), nullptr);

    // Finishing works from an early step as well: the armature groups still ahead are skipped and
    // the logo starts to leave for the farm.
    logo->loadFinish(0);
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::Finish);
    EXPECT_EQ(manager()->getSceneFlag(), uiflag::Farm);
    EXPECT_EQ(logo->getUIState(), UIState::Exit);
    factory->clear();
}

namespace {

// A background that remembers the theme it was made for.
class ThemeBg : public SceneBg {
public:
    // The new background is handed to the autorelease pool, so a caller that wants to keep it must
    // hold its own reference.
    static ThemeBg* create() {
        auto* bg = new ThemeBg();
        bg->init();
        bg->autorelease();
        return bg;
    }
    // Both hooks store the theme, so the field tells the latest one whether the background was new
    // or merely changed.
    void onInit(int newTheme) override { theme = newTheme; }
    void doChange(int newTheme) override { theme = newTheme; }
    // Stays -1 until a hook has run, which keeps an untouched background apart from one given
    // theme 0.
    int theme = -1;
};

// Mixes groups with one file, empty groups and groups not named at all, so that the frame-by-frame
// log shows what each kind costs.
const char* const kSmallGroups = R"({
    "texture": {"common": ["res/common.png"], "map": [], "game": ["res/game.png"]},
    "plist": {"main": ["res/main.plist"], "common": ["res/common.plist"], "map": ["res/map.plist"],
              "game": ["res/game.plist"]},
    "dragonBones": {"common": ["dragonbones/CatFeet"], "game": ["dragonbones/Win"]}})";

} // namespace

TEST_F(LogoLoad, EachStepHappensOnItsOwnFrameInTheLoadingOrder) {
    overrideFile("data/ui_texture.json", kSmallGroups);
    auto* factory = engine::skeletal::ArmatureFactory::getInstance();
    factory->clear();
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();
    UI_Logo* logo = startLogo();
    // What is loaded after each frame, behind the step it is at.
    auto seen = [&] {
        std::string s = std::to_string(static_cast<int>(logo->getLoadFlag()));
        for (const char* g : {"main", "common", "map", "game"})
            if (sheets->isSpriteFramesWithFileLoaded(std::string("res/") + g + ".plist")) s += std::string(" ") + g;
        if (factory->getDragonBonesData("CatFeet")) s += " CatFeet";
        if (factory->getDragonBonesData("Win")) s += " Win";
        return s;
    };
    std::vector<std::string> road;
    for (int frame = 1; frame <= 26; ++frame) {
        // The back key is pressed once while the configuration loads and once while a texture is
        // pending; neither may change the log or stop the loading.
        if (frame == 3 || frame == 17) backKey();
        frames(1);
        road.push_back(seen());
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 5; ++i) expected.push_back("0");   // five configuration files
    for (int i = 0; i < 10; ++i) expected.push_back("1");  // completion noticed, then nine save steps
    // The save data's completion is noticed; "common" answers within the
    // frame, the empty "map" passes, "game" is asked for.
    expected.push_back("6");
    // The numbers are the flag's values and not the loading order: the "main" sheet has 9, and
    // "common", which follows it, has 8.
    expected.push_back("9 main");  // the last texture: "main" frames at once
    expected.push_back("8 main common");
    expected.push_back("10 main common map");
    expected.push_back("11 main common map game");
    // No armature is listed for "main", so this frame changes the flag and nothing else; 16 below
    // does the same for "map".
    expected.push_back("14 main common map game");
    expected.push_back("15 main common map game CatFeet");
    expected.push_back("16 main common map game CatFeet");
    expected.push_back("17 main common map game CatFeet Win");
    expected.push_back("18 main common map game CatFeet Win");
    // Finish is the end: another frame leaves the flag at 18.
    expected.push_back("18 main common map game CatFeet Win");
    EXPECT_EQ(road, expected);
    EXPECT_EQ(logo->getUIState(), UIState::Exit) << "the back key never made it leave";
    factory->clear();
}

TEST_F(LogoLoad, AGroupMovesOnOnlyAfterItsLastTextureAnswersFailuresIncluded) {
    overrideFile("data/ui_texture.json",
                 R"({"texture": {"common": ["res/common.png", "res/nowhere.png", "res/game.png"]}})");
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    ASSERT_NE(cache->addImage("res/common.png"), nullptr);  // answers at once
    UI_Logo* logo = startLogo();
    StorageData* data = StorageData::getInstance();
    // Stops with the save data complete but the flag not yet moved on, so the very next frame is
    // the one that asks for the textures.
    for (int i = 0; i < 60 && !(logo->getLoadFlag() == LoadFlag::StorageData && data->isComplete()); ++i) frames(1);
    ASSERT_TRUE(data->isComplete());
    // Asked for elsewhere first: it answers ahead of the missing file listed before it.
    bool otherAnswered = false;
    cache->addImageAsync("res/game.png", [&otherAnswered](engine::Texture2D*) { otherAnswered = true; });

    frames(1);
    EXPECT_TRUE(otherAnswered);
    EXPECT_NE(cache->getTextureForKey("res/game.png"), nullptr);
    // In that one frame the cached picture answers at once and game.png, last in the list, answers
    // through the earlier request. One answer is still due, so being last in the list does not
    // move the group on.
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::TextureCommon);
    EXPECT_EQ(logo->getPendingTextures(), 1);
    frames(1);
    EXPECT_EQ(cache->getTextureForKey("res/nowhere.png"), nullptr);
    EXPECT_EQ(logo->getPendingTextures(), 0);
    // The "map" and "game" textures are not listed, so the flag passes them in the same frame.
    EXPECT_EQ(logo->getLoadFlag(), LoadFlag::FramesMain) << "the missing picture counts as done";
}

TEST_F(LogoLoad, ASavedThemeWithoutATileSheetFallsBackToTheFirstTheme) {
    manager()->setBgCreator([]() -> SceneBg* { return ThemeBg::create(); });
    manager()->setThemeSheetNamer([](int theme) { return "res/ThemeCard(" + std::to_string(theme) + ").plist"; });
    UI_Logo* logo = startLogo();
    StorageData* data = StorageData::getInstance();
    // Waits for the frame before the theme is used, because a theme chosen earlier could be
    // replaced by the loading save data.
    for (int i = 0; i < 60 && !(logo->getLoadFlag() == LoadFlag::StorageData && data->isComplete()); ++i) frames(1);
    data->setUseTheme(7);  // a theme the tables name but the art lacks
    frames(1);
    engine::SpriteFrameCache* sheets = engine::SpriteFrameCache::getInstance();
    EXPECT_TRUE(sheets->isSpriteFramesWithFileLoaded("res/ThemeCard(0).plist"));
    EXPECT_NE(sheets->getSpriteFrameByName("Card(1).png"), nullptr);
    auto* bg = dynamic_cast<ThemeBg*>(scene->getBg());
    ASSERT_NE(bg, nullptr);
    // The background has to follow the sheet to theme 0, or the two would show different themes.
    EXPECT_EQ(bg->theme, 0);
    EXPECT_EQ(data->getUseTheme(), 7) << "the saved choice is the player's and stays";
    // Neither callback may stay set on the manager after the test.
    manager()->setThemeSheetNamer(nullptr);
    manager()->setBgCreator(nullptr);
}
