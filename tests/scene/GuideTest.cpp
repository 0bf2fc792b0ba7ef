#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Guide.h"
#include "scene/UI_Guide.h"
#include "storage/CState.h"
#include "storage/Guide.h"
#include "storage/JsonTool.h"
#include "storage/SaveStore.h"
#include "tests/support/LoadedSceneKit.h"
#include "tests/support/TempDir.h"

namespace {

using namespace scenekit;

// Step 1 points at the probe panel's button and lets only touches on it
// through; step 2 shows a text and lets everything through until the game
// moves on; step 3 moves on with a tap anywhere, and ends the guide.
std::string guideFile() {
    return "{\"guide\":{\"guide_0\":{\"level\":3,\"steps\":3,\"key\":\"demo\"}},"
           "\"demo\":{"
           "\"step_1\":{\"finger\":{\"pos\":{\"type\":\"node\",\"target\":[\"" +
           uiflag::name(3) +
           "\",\"OkBtn\"],\"x\":10}},"
           "\"mark\":{\"type\":\"node\",\"target\":[\"" +
           uiflag::name(3) +
           "\",\"OkBtn\"]},\"opera_area\":{\"type\":\"node\"}},"
           "\"step_2\":{\"dialog\":{\"type\":\"center\",\"y\":300,\"ani\":\"dialog\",\"text\":\"GuideMatch\"},"
           "\"opera_area\":{\"type\":\"none\"}},"
           "\"step_3\":{\"dialog\":{\"type\":\"center\",\"ani\":\"dialog\",\"text\":\"no_such_key\"},"
           "\"opera_area\":{\"type\":\"scene\"}}}}";
}

class GuideTest : public LoadedSceneTest {
protected:
    void SetUp() override {
        LoadedSceneTest::SetUp();
        std::filesystem::create_directories(assets.file("data"));
        assets.put("data/guide.json", guideFile());
        engine::FileUtils::getInstance()->addSearchPath(assets.path(), true);
        engine::skeletal::ArmatureFactory::getInstance()->loadDragonBonesData("dragonbones/Finger_ske.json");
        manager()->registerUI(uiflag::Guide, [](const std::string& name) -> UI_Base* { return UI_Guide::create(name); });
        probe(3, 0, 0, 0, 0);
        Mgr_Guide::getInstance()->onClear();
        rapidjson::Document doc;
        JsonTool::loadJson("data/guide.json", doc);
        StorageData::getInstance()->initGuides(doc);
    }
    void TearDown() override {
        Mgr_Guide::getInstance()->onClear();
        LoadedSceneTest::TearDown();
    }
    static Mgr_Guide* guides() { return Mgr_Guide::getInstance(); }
    static zone::Guide* guide() { return StorageData::getInstance()->getGuide(0); }
    // Taps on and off the probe's button; what reached the probe is logged.
    static std::string tapsThrough() {
        events().clear();
        tap({405, 720});
        tap({60, 60});
        frames(2);
        std::string out;
        for (const std::string& e : events()) out += (out.empty() ? "" : ",") + e;
        return out;
    }

    TempDir assets;
};

TEST_F(GuideTest, StepsFollowTheTouchesEachStepAllows) {
    open(3);
    EXPECT_FALSE(guides()->checkGuide(3, 0));  // still Locked
    ASSERT_EQ(StorageData::getInstance()->unlockGuide(3), guide());
    EXPECT_FALSE(guides()->checkGuide(2, 0));  // not its level
    ASSERT_TRUE(guides()->checkGuide(3, 0));
    frames(40);
    UI_Guide* panel = guides()->getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(guide()->state, CState::Active);
    EXPECT_EQ(guide()->step, 1);
    EXPECT_TRUE(guides()->isGuiding(0));
    EXPECT_TRUE(guides()->clickGuide(0, 1));
    EXPECT_FALSE(guides()->clickGuide(0, 2));
    // The finger points at the button (10 to its right), which is the step's node.
    ASSERT_NE(panel->getFinger(), nullptr);
    EXPECT_TRUE(panel->getFinger()->isVisible());
    EXPECT_FLOAT_EQ(panel->getFinger()->getPositionX(), 415);
    EXPECT_FLOAT_EQ(panel->getFinger()->getPositionY(), 720);
    EXPECT_NE(guides()->getOperaNode(), nullptr);
    // Off the button nothing passes; on it the tap passes and the guide moves on.
    EXPECT_EQ(tapsThrough(), "A begin OkBtn,A tap OkBtn");
    EXPECT_EQ(guide()->step, 2);

    // Step 2: while its dialog comes out every touch is taken.
    EXPECT_NE(panel->getState(), UI_Guide::kWaitTouch);
    EXPECT_EQ(tapsThrough(), "");
    frames(30);
    ASSERT_EQ(panel->getState(), UI_Guide::kWaitTouch);
    auto* text = dynamic_cast<engine::ui::Text*>(panel->getDialog()->getChildByName("Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), LocalData::getInstance()->getText("GuideMatch"));
    EXPECT_FALSE(panel->getFinger()->isVisible());
    // "none": everything passes, and only the game moves the guide on.
    EXPECT_EQ(tapsThrough(), "A begin OkBtn,A tap OkBtn");
    EXPECT_EQ(guide()->step, 2);
    bool stepped = false;
    guides()->onStep([&stepped] { stepped = true; });
    frames(60);
    EXPECT_TRUE(stepped);
    EXPECT_EQ(guide()->step, 3);
    EXPECT_EQ(text->getString(), "no_such_key");

    // Step 3: a tap anywhere is taken and ends the guide.
    EXPECT_EQ(tapsThrough(), "");
    EXPECT_EQ(guide()->state, CState::Finished);
    EXPECT_EQ(guides()->getGuide(), nullptr);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(guides()->isGuiding(0));
    EXPECT_EQ(tapsThrough(), "A begin OkBtn,A tap OkBtn");
    EXPECT_FALSE(guides()->checkGuide(3, 0));
}

// A run cut short starts over: from the store and when checked again.
TEST_F(GuideTest, StoredProgressDecidesWhereTheGuideStands) {
    struct Case {
        const char* stored;
        int state;
        int step;
    };
    const Case cases[] = {
        {"", CState::Locked, 0},
        {"{\"state\":10,\"step\":1}", CState::Finished, 1},
        {"{\"state\":1,\"step\":2}", CState::Unlocked, 0},
        {"{\"state\":13,\"step\":3}", CState::Unlocked, 0},
        {"{\"state\":1,\"step\":4}", CState::Finished, 4},
        {"{\"state\":77,\"step\":0}", CState::Finished, 0},
        {"not json", CState::Finished, 0},
    };
    rapidjson::Document doc;
    JsonTool::loadJson("data/guide.json", doc);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        StorageData::getInstance()->saveStore().set("guide_0", c.stored);
        StorageData::getInstance()->initGuides(doc);
        ASSERT_NE(guide(), nullptr);
        EXPECT_EQ(guide()->state, c.state);
        EXPECT_EQ(guide()->step, c.step);
        EXPECT_EQ(guide()->key, "demo");
        EXPECT_EQ(guide()->steps, 3);
        EXPECT_EQ(guide()->level, 3);
    }
    // An Active guide short of its end is ready again at its level.
    guide()->state = CState::Active;
    guide()->step = 2;
    EXPECT_EQ(StorageData::getInstance()->findGuide(9), guide());
    EXPECT_EQ(guide()->state, CState::Unlocked);
    EXPECT_EQ(guide()->step, 0);
    EXPECT_EQ(StorageData::getInstance()->findGuide(9), nullptr);
    EXPECT_EQ(StorageData::getInstance()->findGuide(3), guide());
    EXPECT_EQ(StorageData::getInstance()->getGuide(1), nullptr);
    // A document without guides gives none.
    rapidjson::Document empty;
    empty.SetObject();
    StorageData::getInstance()->initGuides(empty);
    EXPECT_TRUE(StorageData::getInstance()->getGuides().empty());
    EXPECT_FALSE(guides()->checkGuide(3, 0));
}

} // namespace
