// The committed assets read the way the game reads them: sheets into the
// sprite-frame cache, font and particle descriptions by their engine names,
// armatures built by the factory and played on a running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/io/AssetReader.h"
#include "platform/scene/Director.h"
#include "platform/scene/FontDescription.h"
#include "platform/scene/ParticleDescription.h"
#include "platform/scene/Scene.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace {

using namespace engine;
using namespace engine::skeletal;

class PlatformReadsArt : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override {
        ArmatureFactory::getInstance()->clear();
        SpriteFrameCache::destroyInstance();
        TextureCache::getInstance()->removeAllTextures();
        FontDescription::clearCache();
        Director::getInstance()->reset();
    }

    // Loads "dragonbones/<name>" as the loading step does and puts the
    // armature on the scene with its events on.
    ArmatureDisplay* build(const std::string& name) {
        ArmatureFactory* f = ArmatureFactory::getInstance();
        f->loadDragonBonesData("dragonbones/" + name + "_ske.json");
        f->loadTextureAtlasData("dragonbones/" + name + "_tex.json");
        ArmatureDisplay* d = f->buildArmatureDisplay(name);
        if (!d) return nullptr;
        d->setEventDispatcherEnabled(true);
        scene->addChild(d);
        return d;
    }

    // Seconds of frame steps until `done` holds, or -1 after `limit` seconds.
    static float stepUntil(const bool& done, float limit) {
        Director* dir = Director::getInstance();
        const float dt = dir->getAnimationInterval();
        for (float t = 0; t < limit; t += dt) {
            if (done) return t;
            dir->stepFrames(1);
        }
        return done ? limit : -1;
    }

    Scene* scene = nullptr;
};

TEST_F(PlatformReadsArt, EverySheetLoadsIntoTheFrameCacheWithItsTexture) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    std::vector<std::string> sheets = {"res/common.plist", "res/main.plist", "res/game.plist", "res/map.plist", "res/theme.plist"};
    for (const std::string& s : sheets) {
        cache->addSpriteFramesWithFile(s);
        EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded(s)) << s;
    }
    for (const char* name : {"Gold.png", "HeartEndless.png", "Hint.png", "main(14).png", "taskIcon(6).png", "uiLevel(1).png", "themeIcon(5).png"}) {
        SpriteFrame* f = cache->getSpriteFrameByName(name);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_NE(f->getTexture(), nullptr) << name;
    }
    // A theme switch drops one tile sheet and adds another under the same names.
    for (int t = 0; t < 6; ++t) {
        const std::string sheet = "res/ThemeCard(" + std::to_string(t) + ").plist";
        cache->addSpriteFramesWithFile(sheet);
        for (int face = 1; face <= 25; ++face) {
            SpriteFrame* f = cache->getSpriteFrameByName("Card(" + std::to_string(face) + ").png");
            ASSERT_NE(f, nullptr) << sheet << " face " << face;
            ASSERT_NE(f->getTexture(), nullptr) << sheet;
            EXPECT_EQ(f->getTextureName().find("ThemeCard(" + std::to_string(t) + ")") != std::string::npos, true) << f->getTextureName();
        }
        ASSERT_NE(cache->getSpriteFrameByName("CardMask.png"), nullptr);
        cache->removeSpriteFramesFromFile(sheet);
        EXPECT_EQ(cache->getSpriteFrameByName("Card(1).png"), nullptr);
    }
}

TEST_F(PlatformReadsArt, FontNamesResolveToTheirDescriptions) {
    for (const char* n : {"font/lv.fnt", "font/lan.fnt", "font/hong.fnt", "font/huang.fnt", "font/zi.fnt"}) {
        const FontDescription d = FontDescription::load(n);
        EXPECT_TRUE(d.found) << n;
        EXPECT_EQ(d.face, "DejaVuSans-Bold") << n;
        EXPECT_TRUE(d.outline) << n;
        EXPECT_GT(d.size, 20) << n;
    }
}

TEST_F(PlatformReadsArt, ParticleFilesParseAndTheirPicturesLoad) {
    std::vector<std::string> files = {"fx/fx_ribbon.plist", "fx/fx_reward_box.plist", "fx/fx_gold.plist"};
    for (int t = 0; t < 6; ++t) files.push_back("fx/fx_bg" + std::to_string(t) + ".plist");
    for (const std::string& f : files) {
        std::string text;
        ASSERT_TRUE(AssetReader::read(f, text)) << f;
        ParticleDescription d;
        ASSERT_TRUE(ParticleDescription::parse(text, f, d)) << f;
        EXPECT_TRUE(d.found);
        EXPECT_GT(d.maxParticles, 0) << f;
        ASSERT_FALSE(d.texture.empty()) << f;
        EXPECT_NE(TextureCache::getInstance()->addImage(d.texture), nullptr) << f << ": " << d.texture;
    }
}

// A match's removal effect: "StarBomb" plays "die" once at 0.8 and removes
// itself on completion, well before the next tap lands three more.
TEST_F(PlatformReadsArt, StarBombDieCompletesWithinASecondAtItsTimeScale) {
    ArmatureDisplay* d = build("StarBomb");
    ASSERT_NE(d, nullptr);
    bool done = false;
    d->addDBEventListener(EventObject::COMPLETE, [&done](EventObject* e) { done = e->animationName == "die"; });
    d->getAnimation()->timeScale = 0.8f;
    ASSERT_NE(d->getAnimation()->play("die", 1), nullptr);
    const float t = stepUntil(done, 3.0f);
    EXPECT_GT(t, 0.3f);
    EXPECT_LT(t, 1.0f);
}

// The challenge win: "show" once, then "idle" three times, then "hide", all
// at 1.3, before the scene changes home.
TEST_F(PlatformReadsArt, ChallengeWinClipsChainToAFewSeconds) {
    ArmatureDisplay* d = build("Win");
    ASSERT_NE(d, nullptr);
    bool done = false;
    d->addDBEventListener(EventObject::COMPLETE, [d, &done](EventObject* e) {
        if (e->animationName == "show") d->getAnimation()->play("idle", 3);
        else if (e->animationName == "idle") d->getAnimation()->play("hide", 1);
        else if (e->animationName == "hide") done = true;
    });
    d->getAnimation()->timeScale = 1.3f;
    d->getAnimation()->play("show", 1);
    const float t = stepUntil(done, 10.0f);
    EXPECT_GT(t, 1.5f);
    EXPECT_LT(t, 6.0f);
}

// A reward box falls, then opens, at 1.5; the rewards come out after "open".
TEST_F(PlatformReadsArt, RewardBoxesFallThenOpen) {
    for (const char* name : {"TaskBox0", "TaskBox1", "TaskBox2", "StarBox"}) {
        ArmatureDisplay* d = build(name);
        ASSERT_NE(d, nullptr) << name;
        bool done = false;
        d->addDBEventListener(EventObject::COMPLETE, [d, &done](EventObject* e) {
            if (e->animationName == "fall") d->getAnimation()->play("open", 1);
            else if (e->animationName == "open") done = true;
        });
        d->getAnimation()->timeScale = 1.5f;
        d->getAnimation()->play("fall", 1);
        const float t = stepUntil(done, 5.0f);
        EXPECT_GT(t, 0.3f) << name;
        EXPECT_LT(t, 2.0f) << name;
        d->removeFromParent();
    }
}

// Clips started "with their own play count" while the game waits for a tap
// keep running.
TEST_F(PlatformReadsArt, WaitingClipsKeepPlaying) {
    struct Clip {
        const char* armature;
        const char* animation;
    };
    for (const Clip c : {Clip{"Finger", "idle"}, Clip{"Tutorial", "opera"}, Clip{"Tutorial", "hint"}, Clip{"Tutorial", "refresh"},
                         Clip{"Tutorial", "undo"}, Clip{"Tutorial", "challenge"}, Clip{"TaskBox1", "complete"}, Clip{"ChristmasItem", "idle"}}) {
        ArmatureDisplay* d = build(c.armature);
        ASSERT_NE(d, nullptr) << c.armature;
        ASSERT_NE(d->getAnimation()->play(c.animation), nullptr) << c.armature << " " << c.animation;
        Director::getInstance()->stepSeconds(10.0f);
        EXPECT_TRUE(d->getAnimation()->isPlaying()) << c.armature << " " << c.animation;
        d->removeFromParent();
    }
}

}  // namespace
