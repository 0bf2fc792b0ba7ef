#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "tests/support/SdlRenderFixture.h"

using namespace engine;
using tt_test::isBlack;
using tt_test::isGreen;
using tt_test::isRed;

namespace {

// A sheet of two 10 x 10 parts, red on the left and green on the right. The
// "Arm" armature at 10 frames per second: the red part on bone "arm" 20
// right of and 10 above the root; the green part on the root, drawn after.
// "slide" moves the arm 40 to the right over one second; "fade" hides the
// green part. "Stack" has both parts on its root.
constexpr const char* kSkeleton = R"({
  "name": "Kit", "frameRate": 10,
  "armature": [{"name": "Arm",
    "bone": [{"name": "root"}, {"name": "arm", "parent": "root", "transform": {"x": 20, "y": -10}}],
    "slot": [{"name": "a", "parent": "arm"}, {"name": "b", "parent": "root"}],
    "skin": [{"name": "", "slot": [{"name": "a", "display": [{"name": "red"}]},
                                   {"name": "b", "display": [{"name": "green"}]}]}],
    "animation": [
      {"name": "slide", "duration": 10, "playTimes": 1,
       "bone": [{"name": "arm", "translateFrame": [{"duration": 10, "tweenEasing": 0}, {"duration": 0, "x": 40}]}]},
      {"name": "fade", "duration": 10, "playTimes": 0,
       "slot": [{"name": "b", "colorFrame": [{"duration": 10, "value": {"aM": 0}}]}]}]},
   {"name": "Stack",
    "bone": [{"name": "root"}],
    "slot": [{"name": "a", "parent": "root"}, {"name": "b", "parent": "root"}],
    "skin": [{"slot": [{"name": "a", "display": [{"name": "red"}]}, {"name": "b", "display": [{"name": "green"}]}]}]}]})";

constexpr const char* kAtlas = R"({
  "name": "Kit", "imagePath": "Kit_tex.png", "width": 20, "height": 10,
  "SubTexture": [{"name": "red", "x": 0, "y": 0, "width": 10, "height": 10},
                 {"name": "green", "x": 10, "y": 0, "width": 10, "height": 10}]})";

bool isTeal(const Color4B& c) { return c.r < 40 && c.g > 100 && c.b > 100; }

class SdlArmatureDrawTest : public tt_test::SdlRenderTest {
protected:
    void SetUp() override {
        tt_test::SdlRenderTest::SetUp();
        factory()->setAssetRoot(assets.root());
        assets.writeText("bones/Kit_ske.json", kSkeleton);
        assets.writeText("bones/Kit_tex.json", kAtlas);
    }

    void TearDown() override {
        factory()->clear();
        factory()->setAssetRoot("");
        tt_test::SdlRenderTest::TearDown();
    }

    static skeletal::ArmatureFactory* factory() { return skeletal::ArmatureFactory::getInstance(); }

    // Loads the files (with or without the atlas) and puts the armature on
    // the scene with its root at (30, 50).
    skeletal::ArmatureDisplay* show(bool withAtlas = true, const std::string& name = "Arm") {
        EXPECT_TRUE(factory()->loadDragonBonesData("bones/Kit_ske.json"));
        if (withAtlas) {
            EXPECT_TRUE(factory()->loadTextureAtlasData("bones/Kit_tex.json"));
        }
        skeletal::ArmatureDisplay* a = factory()->buildArmatureDisplay(name);
        EXPECT_TRUE(a);
        if (!a) return nullptr;
        a->setPosition(30, 50);
        scene->addChild(a);
        return a;
    }

    bool writeSheet() { return writeSplitPng("bones/Kit_tex.png", 20, 10, 10, {255, 0, 0, 255}, {0, 255, 0, 255}); }
};

TEST_F(SdlArmatureDrawTest, SlotsShowTheirAtlasPartsOnTheirBones) {
    ASSERT_TRUE(writeSheet());
    ASSERT_TRUE(show());
    const PixelBuffer px = draw();
    // Red centred on the arm bone at (50, 60), green on the root at (30, 50).
    EXPECT_EQ(px.count(45, 35, 55, 45, isRed), 100);
    EXPECT_EQ(px.count(25, 45, 35, 55, isGreen), 100);
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 100);
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isGreen), 100);
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isTeal), 0);
}

TEST_F(SdlArmatureDrawTest, SlotsDrawInTheirOrderUnderTheNodesTransform) {
    ASSERT_TRUE(writeSheet());
    skeletal::ArmatureDisplay* a = show();
    ASSERT_TRUE(a);
    // Turned a quarter clockwise, the arm 20 right and 10 up lands 10 right
    // and 20 down; at half size that is (35, 40).
    a->setRotation(90);
    a->setScale(0.5f);
    PixelBuffer px = draw();
    EXPECT_EQ(px.count(33, 58, 37, 62, isRed), 16) << "red at (35, 40)";
    EXPECT_EQ(px.count(28, 48, 32, 52, isGreen), 16) << "green at (30, 50)";
    EXPECT_EQ(px.count(45, 35, 55, 45, isRed), 0) << "not where the unturned arm is";

    // Both parts on one bone: the later slot covers the earlier.
    scene->removeAllChildren();
    ASSERT_TRUE(show(true, "Stack"));
    px = draw();
    EXPECT_EQ(px.count(25, 45, 35, 55, isGreen), 100);
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 0);
}

TEST_F(SdlArmatureDrawTest, NodeOfTheGameInASlotShowsInsteadOfItsPart) {
    ASSERT_TRUE(writeSheet());
    skeletal::ArmatureDisplay* a = show();
    ASSERT_TRUE(a);
    skeletal::Slot* b = a->getArmature()->getSlot("b");
    ASSERT_TRUE(b);
    // The whole 20 x 10 sheet as a sprite on the root's slot: red on its
    // left half (x 20-30), green on its right (x 30-40).
    Sprite* sheet = Sprite::create("bones/Kit_tex.png");
    ASSERT_TRUE(sheet);
    b->setDisplay(sheet);
    const PixelBuffer px = draw();
    EXPECT_EQ(px.count(25, 45, 35, 55, isGreen), 50) << "the slot's own green part is gone";
    EXPECT_EQ(px.count(20, 45, 30, 55, isRed), 100);
    EXPECT_EQ(px.count(45, 35, 55, 45, isRed), 100) << "the other slot keeps its part";
}

TEST_F(SdlArmatureDrawTest, NodeOpacityVisibilityAndSlotAlphaReachThePixels) {
    ASSERT_TRUE(writeSheet());
    skeletal::ArmatureDisplay* a = show();
    ASSERT_TRUE(a);
    a->setOpacity(128);
    PixelBuffer px = draw();
    const Color4B half = at(px, 50, 60);
    EXPECT_GT(half.r, 100);
    EXPECT_LT(half.r, 160);

    a->setOpacity(255);
    a->setVisible(false);
    px = draw();
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isBlack), kSize * kSize);

    a->setVisible(true);
    a->getAnimation()->play("fade");
    Director::getInstance()->stepFrames(1);
    px = draw();
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isGreen), 0) << "the clip's alpha 0 hides green";
    EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 100);
}

TEST_F(SdlArmatureDrawTest, ClipPoseFollowsTheClock) {
    ASSERT_TRUE(writeSheet());
    skeletal::ArmatureDisplay* a = show();
    ASSERT_TRUE(a);
    a->getAnimation()->play("slide");
    // Half way (0.5 s): the arm is 20 further right, at (70, 60).
    Director::getInstance()->stepFrames(30);
    PixelBuffer px = draw();
    EXPECT_EQ(px.count(65, 35, 75, 45, isRed), 100);
    EXPECT_EQ(px.count(45, 35, 55, 45, isRed), 0);
    // Done (past 1 s): it holds the last key, at (90, 60).
    Director::getInstance()->stepFrames(40);
    px = draw();
    EXPECT_EQ(px.count(85, 35, 95, 45, isRed), 100);
    EXPECT_EQ(px.count(65, 35, 75, 45, isRed), 0);
    EXPECT_TRUE(isGreen(at(px, 30, 50))) << "the root does not move";
}

TEST_F(SdlArmatureDrawTest, UnreadableAtlasFallsBackToTheStandIn) {
    struct Case {
        const char* what;
        bool atlasLoaded, sheetWritten;
    };
    const Case cases[] = {{"no atlas loaded", false, true}, {"atlas without its sheet", true, false}};
    for (const Case& c : cases) {
        scene->removeAllChildren();
        factory()->clear();
        std::error_code ec;
        std::filesystem::remove(assets.root() + "/bones/Kit_tex.png", ec);
        if (c.sheetWritten) {
            ASSERT_TRUE(writeSheet());
        }
        ASSERT_TRUE(show(c.atlasLoaded)) << c.what;
        const PixelBuffer px = draw();
        EXPECT_GT(px.count(0, 0, kSize, kSize, isTeal), 100) << c.what;
        EXPECT_EQ(px.count(0, 0, kSize, kSize, isRed), 0) << c.what;
    }
}

}  // namespace
