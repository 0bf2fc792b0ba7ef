/*
 * Checks how a sprite derives its texture, texture rect, content size and offset from a sheet
 * frame, a frame of its own, a plain picture or a name that leads nowhere. The fixture first loads
 * a sheet with one untrimmed and one trimmed frame into the shared frame cache, and the tests then
 * create sprites from it and switch them between sources. Art that cannot be found gives a sprite
 * without a texture that remembers the name, instead of a null pointer.
 */
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

class SpriteTest : public testassets::AssetTest {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can count on the
        // picture.
        ASSERT_TRUE(assets.writePng("res/Cards.png", 64, 32, {}));
        assets.writeText("res/Cards.json", R"({"texture": "Cards.png", "frames": {
            "Card(1).png": {"x": 0, "y": 0, "w": 20, "h": 30},
            "Trim.png": {"x": 20, "y": 0, "w": 10, "h": 16, "offsetX": 3, "offsetY": -2, "sourceW": 24, "sourceH": 20}}})");
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/Cards.plist");
    }
};

TEST_F(SpriteTest, FrameSpriteTakesTheFramesUntrimmedSize) {
    Sprite* s = Sprite::createWithSpriteFrameName("Trim.png");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isMissing());
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Layout uses the size before trimming, while the texture rect stays at the 10 x 16 pixels
    // stored in the sheet.
    EXPECT_EQ(s->getContentSize(), Size(24, 20));
    EXPECT_EQ(s->getTextureRect(), Rect(20, 0, 10, 16));
    // Centred in the 24 x 20 box ((7, 2)), then shifted by the offset.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(10, 0));
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->getTextureForKey("res/Cards.png"));
    EXPECT_EQ(s->getSpriteFrame(), SpriteFrameCache::getInstance()->getSpriteFrameByName("Trim.png"));
}

TEST_F(SpriteTest, ChangingTheFrameChangesRectAndSize) {
    Sprite* s = Sprite::createWithSpriteFrameName("Trim.png");
    s->setSpriteFrame("Card(1).png");
    EXPECT_EQ(s->getContentSize(), Size(20, 30));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 20, 30));
    // Card(1).png fills its whole box, so the (10, 0) left by Trim.png must go back to zero.
    EXPECT_EQ(s->getOffsetPosition(), Vec2(0, 0));

    // A frame of its own, on another texture.
    ASSERT_TRUE(assets.writePng("other.png", 8, 8, {}));
    // This frame belongs to no sheet, yet its texture still goes through TextureCache under the
    // file name.
    SpriteFrame* own = SpriteFrame::create("other.png", Rect(2, 2, 4, 4));
    s->setSpriteFrame(own);
    EXPECT_EQ(s->getSpriteFrame(), own);
    EXPECT_EQ(s->getTexture(), TextureCache::getInstance()->getTextureForKey("other.png"));
    EXPECT_EQ(s->getContentSize(), Size(4, 4));

    // A missing name: placeholder, named, and the layout keeps its size.
    s->setSpriteFrame("Card(99).png");
    EXPECT_EQ(s->getMissingName(), "Card(99).png");
    EXPECT_EQ(s->getTexture(), nullptr);
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    // 4 x 4 comes from own, the last frame that resolved.
    EXPECT_EQ(s->getContentSize(), Size(4, 4));
    // Back to a real frame clears the placeholder.
    s->setSpriteFrame("Card(1).png");
    EXPECT_FALSE(s->isMissing());
}

TEST_F(SpriteTest, MissingArtGivesANamedPlaceholderNotNull) {
    Sprite* byFile = Sprite::create("res/bg(9).jpg");
    Sprite* byFrame = Sprite::createWithSpriteFrameName("nothing.png");
    // A null frame carries no name, so only the other two sprites are asked for theirs.
    Sprite* byNullFrame = Sprite::createWithSpriteFrame(nullptr);
    for (Sprite* s : {byFile, byFrame, byNullFrame}) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isMissing());
        EXPECT_EQ(s->getTexture(), nullptr);
        // These sprites never had art to take a size from, unlike one that loses its art later and
        // keeps its size.
        EXPECT_EQ(s->getContentSize(), Size(0, 0));
    }
    EXPECT_EQ(byFile->getMissingName(), "res/bg(9).jpg");
    EXPECT_EQ(byFrame->getMissingName(), "nothing.png");
    // The placeholder sprite works as any node.
    Node* parent = Node::create();
    parent->addChild(byFile);
    byFile->setPosition(5, 5);
    Director::getInstance()->stepFrames(1);
}

TEST_F(SpriteTest, PlainPictureShowsTheWholeTexture) {
    Sprite* s = Sprite::create("res/Cards.png");
    ASSERT_FALSE(s->isMissing());
    EXPECT_EQ(s->getContentSize(), Size(64, 32));
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 64, 32));
    EXPECT_EQ(s->getSpriteFrame(), nullptr);
    // Without a frame the content size follows the rect, from 64 x 32 to 16 x 8, and the failed
    // switch below must preserve that.
    s->setTextureRect(Rect(8, 8, 16, 8));
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
    // Switching to a missing file keeps the size, names the file.
    s->setTexture("res/gone.png");
    EXPECT_EQ(s->getMissingName(), "res/gone.png");
    EXPECT_EQ(s->getContentSize(), Size(16, 8));
}

}  // namespace
