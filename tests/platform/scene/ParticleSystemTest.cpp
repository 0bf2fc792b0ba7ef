/*
 * Checks particle systems from the reading of their description up to their removal from the
 * scene. Descriptions come either from JSON written into temporary assets or from values set in
 * code, and the director is then stepped by a fixed number of frames. The expected numbers follow
 * from 60 frames per second, so thirty frames are half a second. Systems advance only while on the
 * running scene, and a test that steps frames with a system off it must hold its own reference.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/ParticleDescription.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/Scene.h"
#include "platform/scene/TextureCache.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

// Tells when it is destroyed.
class ProbeSystem : public ParticleSystemQuad {
public:
    // The flag pointer is set after initialisation and before the system is handed to the
    // autorelease pool. The bool must outlive the system, because the destructor writes to it.
    static ProbeSystem* create(const ParticleDescription& d, bool* destroyed) {
        auto* p = new (std::nothrow) ProbeSystem();
        p->initWithDescription(d);
        p->_destroyed = destroyed;
        p->autorelease();
        return p;
    }
    ~ProbeSystem() override {
        if (_destroyed) *_destroyed = true;
    }

private:
    bool* _destroyed = nullptr;
};

class ParticleSystemTest : public testassets::AssetTest {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    static void step(int frames) { Director::getInstance()->stepFrames(frames); }

    // Emits about 20 * 0.5 = 10 particles in all, far below the limit of 100, so the limit plays
    // no part. A particle lives 0.2 to 0.3 s, so the system is empty at the latest 0.8 s after its
    // start, which is 48 frames.
    static ParticleDescription burst() {
        ParticleDescription d;
        d.found = true;
        d.duration = 0.5f;
        d.emissionRate = 20;
        d.maxParticles = 100;
        d.life = 0.25f;
        d.lifeVar = 0.05f;
        d.speed = 100;
        d.speedVar = 30;
        d.angleVar = 180;
        d.posVar = {10, 10};
        return d;
    }

    Scene* scene = nullptr;
};

TEST_F(ParticleSystemTest, DescriptionDocumentIsReadWithDefaultsForDamage) {
    assets.writeText("fx/fx_ribbon.json", R"({
        "duration": 1.5, "emissionRate": 40, "maxParticles": 60, "life": 1.2, "lifeVar": 0.3,
        "speed": 200, "angle": 45, "angleVar": 30, "gravity": [0, -300], "posVar": [40, 0],
        "startSize": 24, "endSize": 4, "startColor": [255, 200, 0, 255], "endColor": [255, 0, 0, 0],
        "texture": "spark.png", "additive": true})");
    ASSERT_TRUE(assets.writePng("fx/spark.png", 4, 4, {}));
    // The name asked for ends in .plist while the document written above ends in .json, so the
    // loader has to swap the extension. The texture name is resolved against the folder of the
    // document, which turns spark.png into fx/spark.png.
    ParticleSystemQuad* p = ParticleSystemQuad::create("fx/fx_ribbon.plist");
    ASSERT_NE(p, nullptr);
    const ParticleDescription& d = p->getDescription();
    EXPECT_TRUE(d.found);
    EXPECT_FLOAT_EQ(d.duration, 1.5f);
    EXPECT_EQ(d.maxParticles, 60);
    EXPECT_EQ(d.gravity, Vec2(0, -300));
    EXPECT_EQ(d.texture, "fx/spark.png");
    EXPECT_EQ(p->getTexture(), TextureCache::getInstance()->getTextureForKey("fx/spark.png"));
    EXPECT_TRUE(p->isBlendAdditive());
    EXPECT_TRUE(p->isActive());
    EXPECT_TRUE(p->getMissingName().empty());

    ParticleDescription bad;
    // Each field is damaged in its own way, yet parsing succeeds because the root is an object.
    // The wrong type for duration gives -1, the huge particle count is cut to the limit, the
    // negative life becomes 0 and the one-element gravity becomes (0, 0).
    ASSERT_TRUE(ParticleDescription::parse(R"({"duration": "long", "maxParticles": 1e9, "life": -2,
        "gravity": [1], "startColor": [1, 2, 3], "emissionRate": null, "texture": 3})", "fx/x.plist", bad));
    EXPECT_EQ(bad.duration, -1);
    EXPECT_EQ(bad.maxParticles, ParticleDescription::kMaxParticles);
    EXPECT_EQ(bad.life, 0);
    EXPECT_EQ(bad.gravity, Vec2(0, 0));
    EXPECT_EQ(bad.startColor[3], 255);
    EXPECT_TRUE(bad.texture.empty());
    // A root that is no object fails as a whole, and found ends up false even in a description
    // that was filled before.
    EXPECT_FALSE(ParticleDescription::parse("[]", "fx/x.plist", bad));
    EXPECT_FALSE(bad.found);
}

TEST_F(ParticleSystemTest, FiniteSystemStopsThenRemovesItselfWhenItsLastParticleDies) {
    bool destroyed = false;
    ProbeSystem* p = ProbeSystem::create(burst(), &destroyed);
    Node* holder = Node::create();
    scene->addChild(holder);
    holder->addChild(p);
    p->setAutoRemoveOnFinish(true);

    // Fifteen frames are 0.25 s, half of the emission time. The next sixteen bring it to 31
    // frames, just past 0.5 s, when emission has stopped but young particles still keep the system
    // on its holder. Twenty more make 51 frames, beyond the 48 the last particle can need.
    step(15);
    EXPECT_TRUE(p->isActive());
    EXPECT_GT(p->getParticleCount(), 0u);
    step(16);  // past 0.5 s: no more emission
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(holder->getChildrenCount(), 1u);
    // The last particles live at most 0.3 s; the system then takes itself
    // off inside its own update and is released once that update returns.
    step(20);
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    EXPECT_TRUE(destroyed);
}

TEST_F(ParticleSystemTest, WithoutAutoRemoveAFinishedSystemStaysAndCanRestart) {
    ParticleSystemQuad* p = ParticleSystemQuad::createWithDescription(burst());
    scene->addChild(p);
    // A full second is past the 0.8 s the burst can last, so the system is finished and not just
    // between two particles.
    step(60);
    EXPECT_TRUE(p->isFinished());
    EXPECT_EQ(p->getParent(), scene);
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    step(3);
    EXPECT_GT(p->getParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ResetReplaysTheSameParticles) {
    ParticleDescription d = burst();
    // With -1 the system goes on emitting, so its end cannot interfere with the comparison.
    d.duration = -1;
    ParticleSystemQuad* p = ParticleSystemQuad::createWithDescription(d);
    scene->addChild(p);
    auto snapshot = [&] {
        std::vector<float> v;
        for (const auto& q : p->getParticles()) v.insert(v.end(), {q.position.x, q.position.y, q.size});
        return v;
    };
    step(12);
    const auto first = snapshot();
    ASSERT_FALSE(first.empty());
    p->resetSystem();
    EXPECT_EQ(p->getParticleCount(), 0u);
    EXPECT_EQ(p->getElapsed(), 0);
    step(12);
    // The floats are compared exactly, so the reset has to restart the random sequence as well as
    // the clock and the particles.
    EXPECT_EQ(snapshot(), first);

    // A system of its own with another seed draws other particles.
    ParticleSystemQuad* other = ParticleSystemQuad::createWithDescription(d);
    other->setRandomSeed(7);
    other->resetSystem();
    scene->addChild(other);
    // Restarting p as well lets both systems run the same twelve frames from zero. That is 0.2 s,
    // no longer than the shortest life, so the counts match whatever lifetimes are drawn and only
    // the positions can differ.
    p->resetSystem();
    step(12);
    ASSERT_EQ(other->getParticleCount(), p->getParticleCount());
    EXPECT_NE(other->getParticles()[0].position, p->getParticles()[0].position);
}

TEST_F(ParticleSystemTest, ParticlesFollowSpeedGravitySizeAndColour) {
    ParticleDescription d;
    d.maxParticles = 1;
    // At 1000 per second about 16 particles are due in each frame, so the single slot is filled at
    // once and the particle's age stays close to the time stepped.
    d.emissionRate = 1000;
    d.life = 1;
    d.speed = 100;
    d.angle = 0;
    d.gravity = {0, -100};
    d.startSize = 20;
    d.endSize = 0;
    d.startColor[3] = 255;
    d.endColor[3] = 0;
    ParticleSystemQuad* p = ParticleSystemQuad::createWithDescription(d);
    scene->addChild(p);
    step(30);  // half a second
    // After 0.5 s of a life of 1 s, x is 100 * 0.5 = 50 and y is -100 * 0.25 / 2 = -12.5. Size is
    // halfway from 20 to 0, and alpha halfway from 255 to 0.
    ASSERT_EQ(p->getParticleCount(), 1u);
    const auto& q = p->getParticles()[0];
    EXPECT_NEAR(q.position.x, 50, 1);
    EXPECT_NEAR(q.position.y, -12.5, 1);  // -g t^2 / 2
    EXPECT_NEAR(q.size, 10, 0.5);
    EXPECT_NEAR(q.getColor().a, 128, 3);
    // At most maxParticles at once, however fast it emits.
    step(200);
    EXPECT_EQ(p->getParticleCount(), 1u);
}

TEST_F(ParticleSystemTest, MissingFileGivesAFinishedSystemThatStillRemovesItself) {
    ParticleSystemQuad* p = ParticleSystemQuad::create("fx/none.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->getMissingName(), "fx/none.plist");
    EXPECT_FALSE(p->isActive());
    p->resetSystem();
    EXPECT_FALSE(p->isActive());
    // The text breaks off after the colon, so the file exists but cannot be parsed. It is reported
    // in the same way as an absent one, under the name that was asked for.
    assets.writeText("fx/broken.json", "{\"duration\": ");
    ParticleSystemQuad* broken = ParticleSystemQuad::create("fx/broken.plist");
    EXPECT_EQ(broken->getMissingName(), "fx/broken.plist");
    for (ParticleSystemQuad* s : {p, broken}) {
        s->setAutoRemoveOnFinish(true);
        scene->addChild(s);
    }
    // One step is enough, as there are no particles to wait for. Both systems leave the scene
    // during the same step, so the stepping has to cope with children that vanish under it.
    step(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ParticleSystemTest, SystemOffTheSceneDoesNotAdvance) {
    ParticleSystemQuad* p = ParticleSystemQuad::createWithDescription(burst());
    // Twenty frames are stepped before the system has a parent, and each drains the autorelease
    // pool, so the test needs its own reference.
    p->retain();
    step(20);
    EXPECT_EQ(p->getParticleCount(), 0u);
    scene->addChild(p);
    step(5);
    EXPECT_GT(p->getParticleCount(), 0u);
    // Taken off with cleanup and put back, it runs again.
    p->removeFromParent();
    // The reset empties the system, so the particles counted below must have been emitted after it
    // was put back.
    p->resetSystem();
    scene->addChild(p);
    step(5);
    EXPECT_GT(p->getParticleCount(), 0u);
    p->release();
}

}  // namespace
