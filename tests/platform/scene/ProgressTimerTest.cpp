/*
 * Checks the shape a progress timer shows for a percentage, both as a radial sweep and as a bar,
 * and the actions that animate that percentage. The sprite is 100 by 100, so the full area is
 * 10000 and p percent of it is p * 100. Shapes come back as polygons with y pointing up and are
 * judged by area, by single corners or by the full list of corners.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/actions/ProgressFromTo.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/actions/ProgressTo.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"
#include "tests/support/TempAssets.h"

using namespace engine;

namespace {

// Shoelace formula: half the absolute sum of the cross products along the edges, with the modulo
// joining the last corner to the first. The absolute value makes the winding irrelevant, and an
// empty polygon gives 0. For the full 100 by 100 square the sum is 20000 and the area 10000.
float area(const std::vector<Vec2>& poly) {
    float a = 0;
    for (std::size_t i = 0; i < poly.size(); ++i) {
        const Vec2& p = poly[i];
        const Vec2& q = poly[(i + 1) % poly.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) * 0.5f;
}

// Looks for a corner of the polygon at v, within a small tolerance. A point inside the shape that
// is not a corner gives false.
bool contains(const std::vector<Vec2>& poly, Vec2 v) {
    for (const Vec2& p : poly)
        if (p.distance(v) < 1e-3f) return true;
    return false;
}

// Corners must match in order and from the same starting corner. The size check returns from this
// helper on a mismatch, so the loop does not index past the end of want.
void expectShape(const std::vector<Vec2>& got, const std::vector<Vec2>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i].x, 1e-3) << i;
        EXPECT_NEAR(got[i].y, want[i].y, 1e-3) << i;
    }
}

class ProgressTimerTest : public testassets::AssetTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(assets.writePng("ring.png", 100, 100, {}));
        timer = ProgressTimer::create(Sprite::create("ring.png"));
        ASSERT_NE(timer, nullptr);
    }
    ProgressTimer* timer = nullptr;
};

TEST_F(ProgressTimerTest, TakesTheSpritesSizeAndClampsPercentage) {
    EXPECT_EQ(timer->getContentSize(), Size(100, 100));
    EXPECT_EQ(timer->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::RADIAL);
    // NaN passes neither a lower nor an upper bound test, so clamping has to treat it on its own;
    // here it becomes 0. The last case shows that a valid value still works after it.
    const std::pair<float, float> cases[] = {
        {42, 42}, {-5, 0}, {150, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}, {100, 100}};
    for (auto [in, out] : cases) {
        timer->setPercentage(in);
        EXPECT_EQ(timer->getPercentage(), out) << in;
    }
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelve) {
    timer->setPercentage(0);
    EXPECT_TRUE(timer->getVisibleShape().empty());
    // From the centre of a square, each eighth of a turn covers an eighth of it.
    for (float pct : {12.5f, 25.0f, 37.5f, 50.0f, 62.5f, 75.0f, 87.5f, 100.0f}) {
        timer->setPercentage(pct);
        // At 12.5 percent the shape is a triangle with two sides of 50, so its area is 1250, which
        // is 12.5 * 100.
        EXPECT_NEAR(area(timer->getVisibleShape()), pct * 100, 1) << pct;
    }
    timer->setPercentage(25);
    auto cw = timer->getVisibleShape();
    EXPECT_TRUE(contains(cw, {100, 100}));  // top right
    EXPECT_TRUE(contains(cw, {100, 50}));   // three o'clock
    EXPECT_FALSE(contains(cw, {0, 100}));
    timer->setReverseDirection(true);
    auto ccw = timer->getVisibleShape();
    EXPECT_TRUE(contains(ccw, {0, 100}));
    EXPECT_TRUE(contains(ccw, {0, 50}));
    EXPECT_FALSE(contains(ccw, {100, 100}));
}

// Away from the centre, equal angles no longer cut equal areas, so half the percentage is only
// required to lie strictly between nothing and the whole box.
TEST_F(ProgressTimerTest, RadialAroundAnOffCentreMidpointCoversTheBox) {
    timer->setMidpoint({0.2f, 0.7f});
    timer->setPercentage(100);
    EXPECT_NEAR(area(timer->getVisibleShape()), 10000, 1);
    timer->setPercentage(50);
    const float half = area(timer->getVisibleShape());
    EXPECT_GT(half, 0);
    EXPECT_LT(half, 10000);
}

TEST_F(ProgressTimerTest, BarGrowsFromTheMidpointAlongTheChangeRate) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint({0, 0.5f});
    // Only x changes with the percentage, so the bar has full height at any value above 0. At 30
    // percent it spans x from 0 to 30, and in reverse from 70 to 100.
    timer->setBarChangeRate({1, 0});
    timer->setPercentage(30);
    expectShape(timer->getVisibleShape(), {{0, 0}, {30, 0}, {30, 100}, {0, 100}});
    timer->setReverseDirection(true);  // fills from the right edge
    expectShape(timer->getVisibleShape(), {{70, 0}, {100, 0}, {100, 100}, {70, 100}});
    timer->setPercentage(0);
    EXPECT_TRUE(timer->getVisibleShape().empty());
    timer->setBarChangeRate({0, 0});  // nothing changes: always whole
    EXPECT_NEAR(area(timer->getVisibleShape()), 10000, 1e-3);
}

TEST_F(ProgressTimerTest, ProgressActionsAnimateThePercentageWithTheClock) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    scene->addChild(timer);
    timer->setPercentage(20);
    timer->runAction(ProgressTo::create(1.0f, 80));
    // The first step only starts the action and takes the current 20 as its origin. Thirty more
    // frames are half of the 1 s, giving 20 + 60 * 0.5 = 50, and another forty run past the end,
    // where the value must be exactly 80.
    Director::getInstance()->stepFrames(1);  // the start
    EXPECT_FLOAT_EQ(timer->getPercentage(), 20);
    Director::getInstance()->stepFrames(30);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.5);
    Director::getInstance()->stepFrames(40);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 80);
    EXPECT_EQ(timer->getNumberOfRunningActions(), 0u);

    auto* down = ProgressFromTo::create(0.5f, 100, 0);
    // The reversed action sets its own start value, so the first step moves the timer from 80 to
    // 0.
    timer->runAction(down->reverse());  // 0 -> 100
    Director::getInstance()->stepFrames(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    Director::getInstance()->stepFrames(40);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);

    // On a node that is no progress timer the actions do nothing.
    Node* plain = Node::create();
    scene->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    plain->runAction(ProgressFromTo::create(0.1f, 0, 50));
    // Ten frames outlast the 0.1 s of both actions, so they still finish and are dropped although
    // they change nothing.
    Director::getInstance()->stepFrames(10);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
