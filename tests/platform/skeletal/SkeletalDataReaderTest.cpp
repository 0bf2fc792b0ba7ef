/*
 * Feeds JSON text straight to the skeleton and atlas readers, without files or a factory, and
 * checks the plain data that comes back. Text that can't be parsed, or whose root is not an
 * object, gives an empty optional. Inside a readable document, bad entries are dropped and bad
 * values replaced by defaults or clamped. The tests keep these two outcomes apart, because callers
 * see the first as a failed load and the second as usable data.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/Director.h"
#include "platform/skeletal/SkeletalDataReader.h"

using namespace engine::skeletal;

namespace {

class SkeletalDataReaderTest : public ::testing::Test {
protected:
    // The director is shared by the whole process, so it is reset to keep one test's state from
    // reaching the next.
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

TEST_F(SkeletalDataReaderTest, ReadsArmaturesBonesSlotsAndAnimations) {
    // The sample mixes in keys that no check looks at, such as "aabb", and a slot whose parent
    // doesn't exist, to show that neither stops the reading.
    auto data = SkeletalDataReader::readSkeleton(R"({
      "name": "Fx", "frameRate": 60, "isGlobal": 0,
      "armature": [
        {"name": "Box", "frameRate": 30, "aabb": {"x": 0},
         "bone": [{"name": "root"}, {"name": "arm", "parent": "root",
                   "transform": {"x": 10, "y": -20, "skX": 45, "skY": 45, "scX": 2, "scY": 0.5}}],
         "slot": [{"name": "light", "parent": "arm", "color": {}}, {"name": "loose", "parent": "nobody"}],
         "animation": [{"name": "fall", "duration": 15, "playTimes": 2}, {"name": "idle", "duration": 30}]},
        {"name": "Inherits", "animation": [{"name": "x", "duration": 60, "playTimes": 0}]}]})",
                                                 2.0f);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "Fx");
    ASSERT_EQ(data->armatures.size(), 2u);
    const auto* box = data->findArmature("Box");
    ASSERT_TRUE(box);
    // The armature's own rate wins over the 60 at the top level.
    EXPECT_FLOAT_EQ(box->frameRate, 30);
    ASSERT_EQ(box->bones.size(), 2u);
    // Parents are stored as indices into the bone list, with -1 for none.
    EXPECT_EQ(box->bones[1].parent, 0);
    EXPECT_FLOAT_EQ(box->bones[1].transform.x, 20);  // scaled by 2
    EXPECT_FLOAT_EQ(box->bones[1].transform.y, -40);
    EXPECT_FLOAT_EQ(box->bones[1].transform.rotation, 45);
    // The scale argument applies to positions alone: the bone's own scale and rotation come
    // through as written.
    EXPECT_FLOAT_EQ(box->bones[1].transform.scaleX, 2);
    EXPECT_FLOAT_EQ(box->bones[1].transform.scaleY, 0.5f);
    ASSERT_EQ(box->slots.size(), 2u);
    EXPECT_EQ(box->slots[0].parent, 1);
    // An unknown parent name leaves the slot in place without a bone instead of dropping it.
    EXPECT_EQ(box->slots[1].parent, -1);
    ASSERT_TRUE(box->findAnimation("fall"));
    EXPECT_DOUBLE_EQ(box->findAnimation("fall")->duration, 15);
    EXPECT_EQ(box->findAnimation("fall")->playTimes, 2);
    EXPECT_EQ(box->findAnimation("idle")->playTimes, 1);  // the format's default
    const auto* inherits = data->findArmature("Inherits");
    ASSERT_TRUE(inherits);
    EXPECT_FLOAT_EQ(inherits->frameRate, 60);  // from the top level
    EXPECT_EQ(inherits->findAnimation("x")->playTimes, 0);
}

TEST_F(SkeletalDataReaderTest, FrameRateFallsBackToTheFormatDefault) {
    // Zero is not a usable rate and there is none at the top level to inherit, so the default of
    // 24 applies.
    auto data = SkeletalDataReader::readSkeleton(R"({"armature": [{"name": "A", "frameRate": 0}]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->armatures.size(), 1u);
    EXPECT_FLOAT_EQ(data->armatures[0].frameRate, 24);
}

TEST_F(SkeletalDataReaderTest, BoneParentsMustComeFirstSoNoCycleCanForm) {
    auto data = SkeletalDataReader::readSkeleton(
        R"({"armature": [{"name": "A", "bone": [{"name": "a", "parent": "b"}, {"name": "b", "parent": "a"},
                                                {"name": "c", "parent": "c"}]}]})");
    ASSERT_TRUE(data);
    const auto& bones = data->armatures[0].bones;
    ASSERT_EQ(bones.size(), 3u);
    // A parent is looked up among the bones already read. "a" names the later "b" and gets none,
    // "b" finds "a" at index 0, and "c" can't find itself. Each index is thus below the bone's
    // own, so a single pass in list order meets parents first.
    EXPECT_EQ(bones[0].parent, -1);
    EXPECT_EQ(bones[1].parent, 0);
    EXPECT_EQ(bones[2].parent, -1);
}

// Balanced brackets, so the text is valid JSON and depth is the one thing that can make it fail:
// deep(2) is "[[]]".
std::string deep(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// One damaged input and its expected outcome. The armature count is compared only when the
// document is readable.
struct DamagedCase {
    const char* label;
    std::string json;
    bool readable;       // a document comes back at all
    std::size_t armatures;
};

class DamagedSkeleton : public ::testing::TestWithParam<DamagedCase> {
protected:
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

TEST_P(DamagedSkeleton, GivesNothingOrWhatCouldBeRead) {
    const DamagedCase& c = GetParam();
    auto data = SkeletalDataReader::readSkeleton(c.json);
    // An assertion that stops the test here, so the count is not compared after a wrong outcome.
    ASSERT_EQ(data.has_value(), c.readable);
    if (data) {
        EXPECT_EQ(data->armatures.size(), c.armatures);
    }
}

// In "entries of wrong type" five entries leave one armature: 5 and null are no objects, 3 is no
// name, and an empty name doesn't count. "binary" passes its length because the text starts with a
// zero byte, which would otherwise end it at once. The deep cases must return without exhausting
// the stack; nested inside "bone", the depth costs only that value and "A" is kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedSkeleton,
    ::testing::Values(
        DamagedCase{"empty", "", false, 0},
        DamagedCase{"truncated", R"({"armature": [{"name": "A", "animation": [{"name": "x", "dur)", false, 0},
        DamagedCase{"not an object", "[1, 2, 3]", false, 0},
        DamagedCase{"trailing garbage", R"({"armature": []} x)", false, 0},
        DamagedCase{"binary", std::string("\0\xff\xfe{", 4), false, 0},
        DamagedCase{"list of wrong type", R"({"armature": 5, "frameRate": "fast"})", true, 0},
        DamagedCase{"entries of wrong type",
                    R"({"armature": [5, null, {"name": 3}, {"name": ""}, {"name": "A", "bone": {}, "slot": "s",
                         "animation": [1, {"name": null}, {"duration": 5}]}]})",
                    true, 1},
        DamagedCase{"deep nesting inside", R"({"armature": [{"name": "A", "bone": )" + deep(200000) + "}]}", true, 1},
        DamagedCase{"deep nesting alone", deep(1000000), false, 0},
        DamagedCase{"deep objects", std::string(100000, '{'), false, 0}),
    [](const ::testing::TestParamInfo<DamagedCase>& p) {
        std::string n = p.param.label;
        // Test names may hold only letters, digits and underscores, so "not an object" becomes
        // "not_an_object". Labels must still differ after this. The cast is needed because isalnum
        // is undefined for negative char values.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(SkeletalDataReaderTest, WrongValueTypesTakeDefaults) {
    auto data = SkeletalDataReader::readSkeleton(R"({"armature": [{"name": "A", "frameRate": "30",
        "bone": [{"name": "b", "parent": 7, "transform": {"x": "1", "y": null, "skY": [], "scX": {}}}],
        "slot": [{"name": "s", "parent": {"name": "b"}}],
        "animation": [{"name": "i", "duration": "10", "playTimes": -4},
                      {"name": "j", "duration": 1e300, "playTimes": 1e20},
                      {"name": "k", "duration": -3, "playTimes": 2.7}]}]})");
    ASSERT_TRUE(data);
    ASSERT_EQ(data->armatures.size(), 1u);
    const auto& a = data->armatures[0];
    // Numbers in quotes are not converted: "30" counts as missing.
    EXPECT_FLOAT_EQ(a.frameRate, 24);
    ASSERT_EQ(a.bones.size(), 1u);
    EXPECT_EQ(a.bones[0].parent, -1);
    EXPECT_FLOAT_EQ(a.bones[0].transform.x, 0);
    // Scale falls back to 1, not 0, so a bad value doesn't collapse the bone.
    EXPECT_FLOAT_EQ(a.bones[0].transform.scaleX, 1);
    ASSERT_EQ(a.slots.size(), 1u);
    EXPECT_EQ(a.slots[0].parent, -1);
    ASSERT_EQ(a.animations.size(), 3u);
    EXPECT_DOUBLE_EQ(a.animations[0].duration, 0);
    // A negative count gives the default of one play, not the endless looping that 0 stands for.
    EXPECT_EQ(a.animations[0].playTimes, 1);
    EXPECT_DOUBLE_EQ(a.animations[1].duration, 1e9);
    // Values too large for an int are clamped before conversion, which would otherwise be
    // undefined.
    EXPECT_EQ(a.animations[1].playTimes, 2147483647);
    EXPECT_DOUBLE_EQ(a.animations[2].duration, 0);
    // Fractions are cut off, not rounded: 2.7 becomes 2.
    EXPECT_EQ(a.animations[2].playTimes, 2);
}

TEST_F(SkeletalDataReaderTest, ReadsTextureAtlas) {
    auto atlas = SkeletalDataReader::readTextureAtlas(R"({"name": "Fx", "imagePath": "Fx_tex.png", "width": 256,
        "SubTexture": [{"name": "a", "x": 2, "y": 4, "width": 100, "height": 50, "frameX": -1},
                       {"x": 1}, "junk", {"name": "b", "x": "9"}]})");
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->name, "Fx");
    EXPECT_EQ(atlas->imagePath, "Fx_tex.png");
    EXPECT_FLOAT_EQ(atlas->width, 256);
    EXPECT_FLOAT_EQ(atlas->height, 0);
    // Of four entries, the one without a name and the string are dropped. "b" stays although its x
    // is unusable and reads as 0.
    ASSERT_EQ(atlas->subTextures.size(), 2u);
    const auto* a = atlas->findSubTexture("a");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->x, 2);
    EXPECT_FLOAT_EQ(a->height, 50);
    EXPECT_FLOAT_EQ(atlas->findSubTexture("b")->x, 0);
    EXPECT_FALSE(atlas->findSubTexture("c"));

    EXPECT_FALSE(SkeletalDataReader::readTextureAtlas(R"({"SubTexture": [{"name": "a")"));
    EXPECT_FALSE(SkeletalDataReader::readTextureAtlas(deep(500000)));
    auto wrong = SkeletalDataReader::readTextureAtlas(R"({"imagePath": 3, "SubTexture": {"name": "a"}})");
    // The root is an object, so a result comes back even though neither field could be used; the
    // truncated text above gives none.
    ASSERT_TRUE(wrong);
    EXPECT_EQ(wrong->imagePath, "");
    EXPECT_TRUE(wrong->subTextures.empty());
}

} // namespace
