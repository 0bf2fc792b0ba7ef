/*
 * Loads sprite sheets written to disk by each test into the shared frame cache and checks which
 * frames, rects, offsets and textures come out. The picture and the JSON sheet must be in place
 * before addSpriteFramesWithFile, which is asked for a .plist name and answers from the .json
 * beside it. Frame counts are compared as absolute numbers, so the tests need a cache that starts
 * empty. Sheets range from whole ones through overlapping and damaged ones to sheets whose picture
 * or own file is absent.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

class SpriteFrameCacheTest : public testassets::AssetTest {
protected:
    // Borrowed pointer to the singleton, never released here; gtest builds a new fixture object
    // for each test, so it is fetched anew each time.
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
};

// Card(1).png has only its rect and Card(2).png adds the optional fields, so one sheet covers both
// defaults and given values. The texture name is relative to the sheet: res/Cards.json leads to
// res/Cards.png.
const char* kSheet = R"({
  "texture": "Cards.png",
  "frames": {
    "Card(1).png": {"x": 0, "y": 0, "w": 20, "h": 30},
    "Card(2).png": {"x": 20, "y": 0, "w": 10, "h": 16, "rotated": true,
                    "offsetX": 2, "offsetY": -1, "sourceW": 24, "sourceH": 20}
  }
})";

TEST_F(SpriteFrameCacheTest, SheetFramesByNameShareTheSheetTexture) {
    ASSERT_TRUE(assets.writePng("res/Cards.png", 64, 32, {}));
    assets.writeText("res/Cards.json", kSheet);
    frames->addSpriteFramesWithFile("res/Cards.plist");
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("res/Cards.plist"));

    SpriteFrame* one = frames->getSpriteFrameByName("Card(1).png");
    SpriteFrame* two = frames->getSpriteFrameByName("Card(2).png");
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(one->getRect(), Rect(0, 0, 20, 30));
    // Without sourceW and sourceH the original size falls back to the frame's own 20 x 30.
    EXPECT_EQ(one->getOriginalSize(), Size(20, 30));
    EXPECT_FALSE(one->isRotated());
    EXPECT_TRUE(two->isRotated());
    EXPECT_EQ(two->getOffset(), Vec2(2, -1));
    EXPECT_EQ(two->getOriginalSize(), Size(24, 20));
    // The texture is the cache's, under the name the game later removes it by.
    EXPECT_EQ(one->getTexture(), TextureCache::getInstance()->getTextureForKey("res/Cards.png"));
    EXPECT_EQ(two->getTexture(), one->getTexture());

    EXPECT_EQ(frames->getSpriteFrameByName("Card(3).png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName(""), nullptr);
}

TEST_F(SpriteFrameCacheTest, RemovingASheetTakesBackOnlyWhatItStillOwns) {
    ASSERT_TRUE(assets.writePng("res/Cards.png", 64, 32, {}));
    assets.writeText("res/Cards.json", kSheet);
    // Its 5 x 5 rect tells this Card(2).png apart from the 10 x 16 one in the first sheet.
    assets.writeText("res/Other.json", R"({"texture": "Cards.png", "frames": {"Card(2).png": {"x": 0, "y": 0, "w": 5, "h": 5}}})");
    frames->addSpriteFramesWithFile("res/Cards.plist");
    frames->addSpriteFramesWithFile("res/Other.plist");  // takes over "Card(2).png"
    // Removal goes by owner, not by the names listed in the sheet, otherwise it would also take
    // the frame that Other now provides.
    frames->removeSpriteFramesFromFile("res/Cards.plist");
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("res/Cards.plist"));
    EXPECT_EQ(frames->getSpriteFrameByName("Card(1).png"), nullptr);
    ASSERT_NE(frames->getSpriteFrameByName("Card(2).png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("Card(2).png")->getRect(), Rect(0, 0, 5, 5));
    // Loading again after removal reads the sheet again.
    frames->addSpriteFramesWithFile("res/Cards.plist");
    EXPECT_NE(frames->getSpriteFrameByName("Card(1).png"), nullptr);
}

// One table row. The name becomes the test's suffix, and the count and the loaded flag are
// separate because a sheet can load and still hold no frames, as NoFrames does.
struct DamagedSheet {
    const char* name;
    const char* text;
    std::size_t frames;
    bool loaded;
};

class DamagedSheets : public SpriteFrameCacheTest, public ::testing::WithParamInterface<DamagedSheet> {};

TEST_P(DamagedSheets, GiveAnEmptyOrPartialResult) {
    // The picture is good for each row, so only the sheet is at fault. Its width of 32 is also
    // what puts offTexture, at x 40, outside.
    ASSERT_TRUE(assets.writePng("s.png", 32, 32, {}));
    assets.writeText("s.json", GetParam().text);
    frames->addSpriteFramesWithFile("s.plist");
    EXPECT_EQ(frames->getSpriteFrameCount(), GetParam().frames);
    EXPECT_EQ(frames->isSpriteFramesWithFileLoaded("s.plist"), GetParam().loaded);
}

// A sheet that does not parse, or whose root or frames value is not an object, is refused whole:
// Truncated gives 0 although its frame "a" is complete. Otherwise bad frames are dropped singly
// and the sheet counts as loaded. In SomeBadFrames only ok and badOptional remain, hence 2,
// because wrong optional values do not cost a frame its place.
INSTANTIATE_TEST_SUITE_P(
    Sheets, DamagedSheets,
    ::testing::Values(
        DamagedSheet{"Empty", "", 0, false}, DamagedSheet{"NotJson", "frames: yes", 0, false},
        DamagedSheet{"Truncated", R"({"frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4}, "b": {"x)", 0, false},
        DamagedSheet{"RootArray", R"([{"frames": {}}])", 0, false},
        DamagedSheet{"FramesNotObject", R"({"frames": [1, 2]})", 0, false},
        DamagedSheet{"NoFrames", R"({"frames": {}})", 0, true},
        DamagedSheet{"SomeBadFrames", R"({"frames": {
            "ok": {"x": 0, "y": 0, "w": 4, "h": 4},
            "stringCoords": {"x": "0", "y": 0, "w": 4, "h": 4},
            "negative": {"x": -1, "y": 0, "w": 4, "h": 4},
            "zeroSize": {"x": 0, "y": 0, "w": 0, "h": 4},
            "missingH": {"x": 0, "y": 0, "w": 4},
            "notObject": 7,
            "": {"x": 0, "y": 0, "w": 4, "h": 4},
            "offTexture": {"x": 40, "y": 0, "w": 4, "h": 4},
            "badOptional": {"x": 1, "y": 1, "w": 4, "h": 4, "rotated": "yes", "sourceW": null, "offsetX": [1]}}})",
                     2, true},
        DamagedSheet{"TextureNotString", R"({"texture": 5, "frames": {"a": {"x": 0, "y": 0, "w": 4, "h": 4}}})", 1,
                     true}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(SpriteFrameCacheTest, FramesAreClippedToTheTexture) {
    ASSERT_TRUE(assets.writePng("s.png", 32, 16, {}));
    assets.writeText("s.json", R"({"frames": {
        "wide": {"x": 20, "y": 0, "w": 20, "h": 10},
        "rotated": {"x": 0, "y": 0, "w": 20, "h": 8, "rotated": true}}})");
    frames->addSpriteFramesWithFile("s.plist");
    ASSERT_NE(frames->getSpriteFrameByName("wide"), nullptr);
    // From x 20 a texture 32 wide has 12 columns left of the 20 asked for.
    EXPECT_EQ(frames->getSpriteFrameByName("wide")->getRect(), Rect(20, 0, 12, 10));
    // Lying on its side it covers 8 x 20 of the texture, cut to 8 x 16.
    ASSERT_NE(frames->getSpriteFrameByName("rotated"), nullptr);
    // The rect is kept upright, so the cut in the texture's height shortens the width: 20 becomes
    // 16 and the 8 stays.
    EXPECT_EQ(frames->getSpriteFrameByName("rotated")->getRect(), Rect(0, 0, 16, 8));
}

TEST_F(SpriteFrameCacheTest, SheetWithoutItsPictureStillGivesSizedFrames) {
    // No picture is written, so there is no texture size to clip against and 40 x 50 must pass
    // unchanged.
    assets.writeText("res/Lost.json", R"({"frames": {"lost.png": {"x": 0, "y": 0, "w": 40, "h": 50}}})");
    frames->addSpriteFramesWithFile("res/Lost.plist");
    SpriteFrame* f = frames->getSpriteFrameByName("lost.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getTexture(), nullptr);
    EXPECT_EQ(f->getTextureName(), "res/Lost.png");  // the default: the sheet's name with .png
    Sprite* s = Sprite::createWithSpriteFrameName("lost.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(40, 50));
    // The frame was found and its picture was not, so the sprite reports the texture's name
    // instead of lost.png.
    EXPECT_EQ(s->getMissingName(), "res/Lost.png");
}

TEST_F(SpriteFrameCacheTest, MissingSheetLoadsNothingAndCanBeRetried) {
    // A failed load must leave no loaded mark, so that the same call works once the sheet exists.
    frames->addSpriteFramesWithFile("res/Nowhere.plist");
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("res/Nowhere.plist"));
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
    assets.writeText("res/Nowhere.json", R"({"frames": {"n": {"x": 0, "y": 0, "w": 1, "h": 1}}})");
    frames->addSpriteFramesWithFile("res/Nowhere.plist");
    EXPECT_NE(frames->getSpriteFrameByName("n"), nullptr);
}

}  // namespace
