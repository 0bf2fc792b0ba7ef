/*
 * Covers loading skeleton and atlas files into the factory's caches, building displays from them
 * by armature name, and removing them again. Loads go through a cache keyed by data name, and
 * builds search that cache in load order unless a data name is given. The fixture supplies the
 * "Fx" files and the shared factory, while other files are written by the tests that need them.
 * What is loaded first therefore decides what later loads and builds return.
 */
#include "tests/support/SkeletalFixture.h"

#include "platform/base/AutoreleasePool.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

class ArmatureFactoryTest : public SkeletalFixture {};

TEST_F(ArmatureFactoryTest, BuildsArmaturesByNameFromLoadedFiles) {
    const SkeletonData* data = factory()->loadDragonBonesData("fx/Fx_ske.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->name, "Fx");
    EXPECT_EQ(factory()->getDragonBonesData("Fx"), data);

    // Empty strings for the optional names put no limit on the search, just like leaving them out.
    ArmatureDisplay* box = factory()->buildArmatureDisplay("Box", "", "", "");
    ASSERT_TRUE(box);
    // The pool holds the new display, so a caller who wants to keep it must retain it or give it a
    // parent.
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(box));
    EXPECT_EQ(box->getArmature()->getName(), "Box");
    EXPECT_EQ(box->getArmature()->getDisplay(), box);
    EXPECT_EQ(box->getAnimation()->getAnimationNames(), (std::vector<std::string>{"fall", "idle", "open", "pose"}));
    // Two builds are two armatures.
    EXPECT_NE(factory()->buildArmatureDisplay("Box"), box);

    EXPECT_FALSE(factory()->buildArmatureDisplay("Bee"));
    EXPECT_FALSE(factory()->buildArmatureDisplay(""));
    // A data name narrows the search to that data; an unknown one gives null and does not fall
    // back to the other skeletons.
    EXPECT_FALSE(factory()->buildArmatureDisplay("Box", "NoSuchData"));
    EXPECT_TRUE(factory()->buildArmatureDisplay("Box", "Fx"));
}

TEST_F(ArmatureFactoryTest, LoadsTextureAtlas) {
    const TextureAtlasData* atlas = factory()->loadTextureAtlasData("fx/Fx_tex.json", "", 1.0f);
    ASSERT_TRUE(atlas);
    EXPECT_EQ(atlas->imagePath, "Fx_tex.png");
    EXPECT_EQ(factory()->getTextureAtlasData("Fx"), atlas);
    ASSERT_TRUE(atlas->findSubTexture("box_body"));
    EXPECT_FLOAT_EQ(atlas->findSubTexture("box_body")->width, 100);
    factory()->removeTextureAtlasData("Fx");
    EXPECT_FALSE(factory()->getTextureAtlasData("Fx"));
}

TEST_F(ArmatureFactoryTest, CachesByNameAndKeepsTheFirst) {
    const SkeletonData* first = factory()->loadDragonBonesData("fx/Fx_ske.json");
    write("other/Fx_ske.json", R"({"name": "Fx", "armature": [{"name": "Late"}]})");
    // The name "Fx" is already cached, so the first data comes back and nothing from the second
    // file is merged in, which is why "Late" can't be built.
    EXPECT_EQ(factory()->loadDragonBonesData("other/Fx_ske.json"), first);
    EXPECT_FALSE(factory()->buildArmatureDisplay("Late"));

    // A name given to the load wins over the file's own.
    const SkeletonData* renamed = factory()->loadDragonBonesData("other/Fx_ske.json", "Second");
    ASSERT_TRUE(renamed);
    // The same file under a new key is a separate entry, and its armatures now join the
    // unrestricted search.
    EXPECT_NE(renamed, first);
    EXPECT_TRUE(factory()->buildArmatureDisplay("Late"));
}

TEST_F(ArmatureFactoryTest, UnnamedFilesAreCachedUnderTheirFileName) {
    write("fx/StarBomb_ske.json", R"({"armature": [{"name": "StarBomb"}]})");
    write("fx/StarBomb_tex.json", R"({"imagePath": "StarBomb_tex.png"})");
    ASSERT_TRUE(factory()->loadDragonBonesData("fx/StarBomb_ske.json"));
    ASSERT_TRUE(factory()->loadTextureAtlasData("fx/StarBomb_tex.json"));
    // The key is the file name without folder, extension and the "_ske" or "_tex" ending, so
    // skeleton and atlas share one name.
    EXPECT_TRUE(factory()->getDragonBonesData("StarBomb"));
    EXPECT_TRUE(factory()->getTextureAtlasData("StarBomb"));
}

TEST_F(ArmatureFactoryTest, SearchesSkeletonsInLoadOrder) {
    write("a_ske.json", R"({"name": "A", "armature": [{"name": "Same", "animation": [{"name": "fromA"}]}]})");
    write("b_ske.json", R"({"name": "B", "armature": [{"name": "Same", "animation": [{"name": "fromB"}]}]})");
    // "B" is loaded ahead of "A" on purpose: a search in alphabetical order would find "fromA"
    // first and fail the check below.
    factory()->loadDragonBonesData("b_ske.json");
    factory()->loadDragonBonesData("a_ske.json");
    EXPECT_TRUE(factory()->buildArmatureDisplay("Same")->getAnimation()->hasAnimation("fromB"));
    EXPECT_TRUE(factory()->buildArmatureDisplay("Same", "A")->getAnimation()->hasAnimation("fromA"));
}

TEST_F(ArmatureFactoryTest, RemovedDataBuildsNothingButBuiltDisplaysKeepWorking) {
    ArmatureDisplay* box = onScene("Box");
    ASSERT_TRUE(box);
    box->getAnimation()->play("fall", 1);
    // The clip is halfway to nowhere yet: no frame has run, so all of its playback happens after
    // the factory has let the data go.
    factory()->removeDragonBonesData("Fx");
    EXPECT_FALSE(factory()->getDragonBonesData("Fx"));
    EXPECT_FALSE(factory()->buildArmatureDisplay("Box"));
    director()->stepFrames(30);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
    // Starting a different clip needs the skeleton's data too, not just the state of the one
    // already playing.
    EXPECT_TRUE(box->getAnimation()->play("idle", 1));

    factory()->loadDragonBonesData("fx/Fx_ske.json");
    // Clearing drops every cached entry at once, but the display built earlier keeps its slots.
    factory()->clear();
    EXPECT_FALSE(factory()->buildArmatureDisplay("Box"));
    EXPECT_EQ(box->getArmature()->getSlot("light")->getName(), "light");
}

TEST_F(ArmatureFactoryTest, MissingAndDamagedFilesLoadNothing) {
    write("trunc_ske.json", R"({"name": "T", "armature": [{"name": "Trunc", "anim)");
    write("list_ske.json", "[]");
    write("empty_ske.json", "");
    // This one parses as JSON, so only its bad parts are dropped: the animation list that is a
    // string, and the 7 that is no armature. "Partial" itself remains and can be built.
    write("wrong_ske.json", R"({"name": "W", "armature": [{"name": "Partial", "animation": "idle"}, 7]})");
    EXPECT_FALSE(factory()->loadDragonBonesData("missing_ske.json"));
    EXPECT_FALSE(factory()->loadDragonBonesData(""));
    EXPECT_FALSE(factory()->loadDragonBonesData("trunc_ske.json"));
    EXPECT_FALSE(factory()->loadDragonBonesData("list_ske.json"));
    EXPECT_FALSE(factory()->loadDragonBonesData("empty_ske.json"));
    EXPECT_FALSE(factory()->loadDragonBonesData("fx"));  // a folder
    EXPECT_FALSE(factory()->loadTextureAtlasData("trunc_ske.json"));
    EXPECT_FALSE(factory()->buildArmatureDisplay("Trunc"));

    ASSERT_TRUE(factory()->loadDragonBonesData("wrong_ske.json"));
    ArmatureDisplay* partial = factory()->buildArmatureDisplay("Partial");
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->getAnimation()->play("idle"));
    // Playing without a name gives null as well, since there is no clip to choose.
    EXPECT_FALSE(partial->getAnimation()->play());
    EXPECT_FALSE(partial->getArmature()->getSlot("light"));
}

TEST_F(ArmatureFactoryTest, ReadsAbsolutePathsAsGiven) {
    // A root that doesn't exist makes relative paths fail, so the load that succeeds below cannot
    // have used it.
    factory()->setAssetRoot("/nonexistent-root");
    EXPECT_FALSE(factory()->loadDragonBonesData("fx/Fx_ske.json"));
    EXPECT_TRUE(factory()->loadDragonBonesData((dir / "fx/Fx_ske.json").string()));
}

} // namespace
