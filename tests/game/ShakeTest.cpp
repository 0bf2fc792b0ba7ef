/*
 * Runs shake actions on a node in a live scene and checks the offset they give it, during the run
 * and after it ends or is stopped. The random generator is shared state: a helper predicts the
 * next two draws and rewinds it, so the following frame must use those same numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/FallOffShake.h"
#include "game/Shake.h"
#include "platform/base/Random.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/support/GameTest.h"

namespace {

class ShakeTest : public GameTest {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = engine::Node::create();
        // A start away from the origin tells a node put back in place from one reset to zero.
        node->setPosition(100, 200);
        scene->addChild(node);
    }
    // The offsets the next two draws give at full strength.
    static engine::Vec2 draws(unsigned seed, float sx, float sy) {
        // Seeding again after the two draws makes the shake repeat them, x first and then y. A
        // draw of 0.75 at strength 40 gives (1.5 - 1) * 40 = 20.
        engine::Random::srand(seed);
        const double r1 = engine::Random::rand() / 2147483648.0;
        const double r2 = engine::Random::rand() / 2147483648.0;
        engine::Random::srand(seed);
        return {static_cast<float>((2 * r1 - 1) * sx), static_cast<float>((2 * r2 - 1) * sy)};
    }
    engine::Scene* scene = nullptr;
    engine::Node* node = nullptr;
};

// A quarter into the shake the jitter of a growing shake is a quarter of
// its strength, of a fading one three quarters; both end where they started.
TEST_F(ShakeTest, FactorGrowsOrFadesWithTheTimeAndTheNodeComesBack) {
    for (bool fading : {false, true}) {
        SCOPED_TRACE(fading ? "fades" : "grows");
        Shake* shake = fading ? FallOffShake::createWithStrength(2, 40, 10) : Shake::createWithStrength(2, 40, 10);
        node->runAction(shake);
        engine::Director::getInstance()->stepSeconds(0.5f);
        // Must come right before the single frame, as any draw in between would shift the
        // sequence.
        const engine::Vec2 full = draws(77, 40, 10);
        engine::Director::getInstance()->stepFrames(1);
        const float progress = shake->getElapsed() / 2;
        ASSERT_GT(progress, 0.2f);
        ASSERT_LT(progress, 0.3f);
        const float factor = fading ? 1 - progress : progress;
        EXPECT_NEAR(node->getPositionX() - 100, full.x * factor, 1e-3f);
        EXPECT_NEAR(node->getPositionY() - 200, full.y * factor, 1e-3f);
        engine::Director::getInstance()->stepSeconds(2);
        EXPECT_FLOAT_EQ(node->getPositionX(), 100);
        EXPECT_FLOAT_EQ(node->getPositionY(), 200);
    }
}

TEST_F(ShakeTest, OneStrengthShakesBothAxesAndStopPutsTheNodeBack) {
    Shake* shake = Shake::create(2, 30);
    node->runAction(shake);
    engine::Director::getInstance()->stepSeconds(1.5f);
    const engine::Vec2 off = node->getPosition() - engine::Vec2(100, 200);
    // At 1.5 of 2 seconds the factor is about 0.75; 0.76 leaves room for frame rounding, so the
    // limit is 22.8.
    EXPECT_LE(std::fabs(off.x), 30 * 0.76f);
    EXPECT_LE(std::fabs(off.y), 30 * 0.76f);
    EXPECT_TRUE(off.x != 0 || off.y != 0);
    node->stopAction(shake);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 200);
}

} // namespace
