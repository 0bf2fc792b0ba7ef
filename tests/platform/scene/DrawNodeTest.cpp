#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/Director.h"
#include "platform/scene/DrawNode.h"

namespace {

class DrawNodeTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

bool near(const engine::Vec2& a, const engine::Vec2& b) {
    return std::fabs(a.x - b.x) < 1e-3f && std::fabs(a.y - b.y) < 1e-3f;
}

} // namespace

TEST_F(DrawNodeTest, CurvesAreSampledFromEndToEndWithAtLeastOnePiece) {
    auto* draw = engine::DrawNode::create();
    const engine::Color4B white;
    // A cubic with both controls on a straight line is that line, evenly timed.
    draw->drawCubicBezier({0, 0}, {30, 0}, {60, 0}, {90, 0}, 3, white);
    draw->drawQuadBezier({0, 0}, {5, 5}, {10, 0}, 0, white);
    const auto& shapes = draw->getShapes();
    ASSERT_EQ(shapes.size(), 2u);
    ASSERT_EQ(shapes[0].points.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(near(shapes[0].points[i], {30.0f * i, 0})) << i;
    EXPECT_EQ(shapes[1].points, (std::vector<engine::Vec2>{{0, 0}, {10, 0}}));

    // The S-curve's middle lies halfway between its controls' middle and its ends'.
    draw->clear();
    draw->drawCubicBezier({0, 0}, {0, 100}, {100, 100}, {100, 0}, 2, white);
    ASSERT_EQ(draw->getShapes().size(), 1u);
    EXPECT_TRUE(near(draw->getShapes()[0].points[1], {50, 75}));
}
