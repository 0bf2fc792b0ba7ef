/*
 * Runs actions on nodes in fixed time steps and compares position, rotation, scale, opacity and
 * colour with values worked out by hand. An action's first step only applies its start, at time 0,
 * so a 0.5 s action stepped by 0.25 s shows its start, middle and end on steps one, two and three;
 * the step counts below rest on this. The fixture's node keeps its state within a test, so a later
 * action starts where the earlier one left the node. Two local classes stand for game code: a node
 * that records its moves and an interval action with its own start, update and stop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tests/support/ActionTestScene.h"

using namespace engine;
using engine_test::ActionTestScene;
using engine_test::Probe;

namespace {

// A node that sees every position change, the way a game node overriding
// setPosition would.
class TrackedNode : public Node {
public:
    ENGINE_CREATE_FUNC(TrackedNode)
    void setPosition(const Vec2& p) override {
        // Recorded even when the position is unchanged, so an action's write at time 0 shows up
        // too.
        seen.push_back(p);
        Node::setPosition(p);
    }
    using Node::setPosition;
    std::vector<Vec2> seen;
};

// The game's kind of interval action: it remembers where the node stood,
// nudges it by a strength that dies away with the elapsed time, and puts it
// back when it stops.
class FallOffNudge : public ActionInterval {
public:
    // Returns null when allocation or initialisation fails. The result is autoreleased, so a
    // caller that reads it after its action has ended must hold a reference.
    static FallOffNudge* create(float duration, float strength) {
        auto* a = new (std::nothrow) FallOffNudge();
        if (a && a->initWithDuration(duration)) {
            a->_strength = strength;
            a->autorelease();
            return a;
        }
        delete a;
        return nullptr;
    }
    void startWithTarget(Node* target) override {
        ActionInterval::startWithTarget(target);
        // Read at the start and not in create, so a nudge that waits in a sequence returns the
        // node to where it stood when its turn came.
        _origin = target->getPosition();
    }
    // Ignores the progress passed in and works from the elapsed time, so an ease around it does
    // not bend the fall-off. With strength 40 and 0.25 s of 1 s gone, the factor is 0.75 and the
    // offset 30. The max keeps the offset from changing sign past the end.
    void update(float) override {
        const float factor = std::max(0.0f, (getDuration() - getElapsed()) / getDuration());
        _target->setPosition(_origin + Vec2(_strength * factor, 0));
    }
    void stop() override {
        ++stops;
        // Put back while _target is still in use, before the base class ends the action.
        _target->setPosition(_origin);
        ActionInterval::stop();
    }
    int stops = 0;

private:
    FallOffNudge() = default;
    float _strength = 0;
    Vec2 _origin;
};

void expectVec(const Vec2& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-3f);
    EXPECT_NEAR(v.y, y, 1e-3f);
}

class IntervalActions : public ActionTestScene {};

TEST_F(IntervalActions, MoveGoesThroughTheVirtualSetterAndTimeStartsOnTheNextFrame) {
    auto* n = TrackedNode::create();
    scene->addChild(n);
    // The two-number overload is visible only through the class's using-declaration; the override
    // alone would hide it.
    n->setPosition(10, 0);
    // Drops the set-up move, so the final count of 3 is the action's own writes: start, middle and
    // end.
    n->seen.clear();
    n->runAction(MoveTo::create(0.5f, Vec2(110, 40)));
    step(0.25f);  // the start: no time has passed yet
    ASSERT_EQ(n->seen.size(), 1u);
    expectVec(n->seen.back(), 10, 0);
    step(0.25f);
    expectVec(n->getPosition(), 60, 20);
    step(0.25f);
    expectVec(n->getPosition(), 110, 40);
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(n->seen.size(), 3u);
}

TEST_F(IntervalActions, MovesOnOneNodeAddUpAndFollowOutsideChanges) {
    node->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
    node->runAction(MoveBy::create(0.5f, Vec2(0, 20)));
    step(0.25f, 2);
    expectVec(node->getPosition(), 5, 10);
    // The game moves the node mid-way: the rest of both paths shifts with it.
    node->setPosition(node->getPosition() + Vec2(100, 0));
    step(0.25f);
    // The node stood at (105, 10) after the shift, and the second half adds (5, 10). A path kept
    // in absolute points would have lost the 100.
    expectVec(node->getPosition(), 110, 20);
}

TEST_F(IntervalActions, JumpPeaksInTheMiddleOfEachHop) {
    // Two hops in 1 s take 0.5 s each, so the peaks fall at 0.25 s and 0.75 s. Step i stands at i
    // * 0.25 s, as the first step takes no time.
    node->runAction(JumpBy::create(1.0f, Vec2(100, 0), 40, 2));
    const float expectedY[] = {0, 40, 0, 40, 0};
    for (int i = 0; i < 5; ++i) {
        step(0.25f);
        SCOPED_TRACE(i);
        expectVec(node->getPosition(), 25.0f * i, expectedY[i]);
    }
}

TEST_F(IntervalActions, JumpToWithNegativeHeightDipsAndLands) {
    node->setPosition(0, 100);
    node->runAction(JumpTo::create(0.5f, Vec2(50, 150), -20, 1));
    step(0.25f, 2);
    // Half way the straight line from 100 to 150 is at 125, and the negative height takes 20 off
    // it.
    expectVec(node->getPosition(), 25, 125 - 20);
    step(0.25f);
    expectVec(node->getPosition(), 50, 150);
}

TEST_F(IntervalActions, BezierFollowsTheCubicPath) {
    // Offsets: control points (0, 100) and (100, 100), end (100, 0).
    node->setPosition(10, 10);
    // The end point comes first in the braces, then the two control points. At half time the
    // weights are 3/8 for each control point and 1/8 for the end: x is 37.5 + 12.5 = 50 and y is
    // 37.5 + 37.5 = 75, added to the start (10, 10).
    node->runAction(BezierBy::create(0.5f, BezierConfig{{100, 0}, {0, 100}, {100, 100}}));
    step(0.25f, 2);
    expectVec(node->getPosition(), 60, 85);
    step(0.25f);
    expectVec(node->getPosition(), 110, 10);

    // The same path in absolute points from the same start.
    node->setPosition(10, 10);
    node->runAction(BezierTo::create(0.5f, BezierConfig{{110, 10}, {10, 110}, {110, 110}}));
    step(0.25f, 2);
    expectVec(node->getPosition(), 60, 85);
    step(0.25f);
    expectVec(node->getPosition(), 110, 10);
}

TEST_F(IntervalActions, RotateToTakesTheStartModuloAFullTurnAndFoldsOnce) {
    struct Case {
        float start, target, mid, end;
    };
    // The start is reduced modulo 360 with its sign kept, so -700 becomes -340. A difference above
    // 180 then loses 360 and one below -180 gains 360, a single time. From -700 to 720 the
    // difference is 1060, folded to 700, which ends at 360 after passing 10. A difference of
    // exactly 180 is not folded.
    const Case cases[] = {
        {-700, 0, -350, -360},   {-700, 90, -305, -270},   {-700, 180, -260, -180}, {-700, 270, -215, -90},
        {-700, 720, 10, 360},    {-700, -90, -395, -450},  {0, 0, 0, 0},            {0, 90, 45, 90},
        {0, 180, 90, 180},       {0, 270, -45, -90},       {0, 720, 180, 360},      {0, -90, -45, -90},
        {359, 0, 359.5f, 360},   {359, 90, 404.5f, 450},   {359, 180, 269.5f, 180}, {359, 270, 314.5f, 270},
        {359, 720, 359.5f, 360}, {359, -90, 314.5f, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.start << " to " << c.target);
        node->setRotation(c.start);
        node->runAction(RotateTo::create(0.5f, c.target));
        step(0.25f, 2);
        EXPECT_NEAR(node->getRotation(), c.mid, 1e-3f);
        step(0.25f);
        EXPECT_NEAR(node->getRotation(), c.end, 1e-3f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(IntervalActions, RotateByTurnsFromWhereItStands) {
    node->setRotation(30);
    node->runAction(RotateBy::create(0.5f, -400));
    step(0.25f, 2);
    // Nothing is folded here: 30 - 200 = -170 half way, then 30 - 400 = -370.
    EXPECT_NEAR(node->getRotation(), -170, 1e-3f);
    step(0.25f);
    EXPECT_NEAR(node->getRotation(), -370, 1e-3f);
}

TEST_F(IntervalActions, ScaleToAndScaleByUniformAndPerAxis) {
    node->runAction(ScaleTo::create(0.5f, 2));
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.5f);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 2);

    node->runAction(ScaleTo::create(0.5f, 3, 0.5f));
    step(0.25f, 3);
    EXPECT_FLOAT_EQ(node->getScaleX(), 3);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);

    // Multiplies the current scale: 3 * 2 = 6 and 0.5 * 4 = 2, with 4.5 and 1.25 half way.
    node->runAction(ScaleBy::create(0.5f, 2, 4));
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getScaleX(), 4.5f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 1.25f);
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getScaleX(), 6);
    EXPECT_FLOAT_EQ(node->getScaleY(), 2);
}

TEST_F(IntervalActions, FadeAndTintReachTheirValues) {
    node->runAction(FadeOut::create(0.5f));
    step(0.25f, 2);
    // Half of 255 is 127.5 and comes out as 128, so the value is rounded and not cut. The tint
    // below does the same with 191.5, giving 192.
    EXPECT_EQ(node->getOpacity(), 128);
    step(0.25f);
    EXPECT_EQ(node->getOpacity(), 0);

    node->runAction(FadeTo::create(0.5f, 100));
    step(0.25f, 3);
    EXPECT_EQ(node->getOpacity(), 100);
    node->runAction(FadeIn::create(0.5f));
    step(0.25f, 3);
    EXPECT_EQ(node->getOpacity(), 255);

    node->runAction(TintTo::create(0.5f, 0, 128, 255));
    step(0.25f, 2);
    EXPECT_EQ(node->getColor(), (Color3B{128, 192, 255}));
    step(0.25f);
    EXPECT_EQ(node->getColor(), (Color3B{0, 128, 255}));
}

TEST_F(IntervalActions, OvershootingCurveDoesNotWrapOpacity) {
    // Back-in runs below 0 first: the opacity would pass 255.
    node->runAction(EaseBackIn::create(FadeOut::create(1.0f)));
    // At a quarter of the time the usual back-in curve is near -0.064, which would put the opacity
    // at about 271; kept in a byte, that would wrap to 15.
    step(0.25f, 2);
    EXPECT_EQ(node->getOpacity(), 255);
    step(0.25f, 3);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(IntervalActions, OrbitCameraFlipsATileAboutItsVerticalAxis) {
    // The tile flip: a quarter turn to edge-on, the face changes, a quarter
    // turn back; the tile keeps its scale of 0.8.
    node->setScale(0.8f);
    bool faceChanged = false;
    float widthWhenChanged = -1;
    // The first orbit turns from 0 to -90 degrees and the second from 90 back to 0. The horizontal
    // scale follows the cosine of the angle, so it shrinks to 0 and grows again.
    node->runAction(Sequence::create(OrbitCamera::create(0.5f, 1, 0, 0, -90, 0, 0), CallFunc::create([&] {
                                         faceChanged = true;
                                         widthWhenChanged = node->getScaleX();
                                     }),
                                     OrbitCamera::create(0.5f, 1, 0, 90, -90, 0, 0)));
    step(0.25f, 2);
    EXPECT_NEAR(node->getScaleX(), 0.8f * std::cos(45 * 3.14159265f / 180), 1e-4f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.8f);
    step(0.25f);
    EXPECT_TRUE(faceChanged);
    // Compared exactly: a float cosine of 90 degrees is about -4e-8, so edge-on has to be brought
    // to a true zero.
    EXPECT_EQ(widthWhenChanged, 0.0f);
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getScaleX(), 0.8f);

    // Past edge-on the picture is mirrored.
    node->runAction(OrbitCamera::create(0.5f, 0, 180));
    // The cosine of 180 degrees is -1, hence the negative scale.
    step(0.25f, 3);
    EXPECT_FLOAT_EQ(node->getScaleX(), -0.8f);
}

TEST_F(IntervalActions, GameSubclassReadsElapsedAndDurationWherever) {
    node->setPosition(100, 0);
    // Held here: read after the action manager has let them go.
    RefPtr<FallOffNudge> nudge = FallOffNudge::create(1.0f, 40);
    node->runAction(nudge.get());
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 140);
    // At 0.5 s half the strength is left: 100 + 40 * 0.5 = 120.
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 120);
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(nudge->stops, 1);

    // Inside a sequence and under an ease its elapsed time still runs with
    // the clock, and an early stop puts the node back once.
    RefPtr<FallOffNudge> inner = FallOffNudge::create(1.0f, 40);
    auto* seq = Sequence::create(DelayTime::create(0.5f), EaseSineIn::create(inner.get()));
    node->runAction(seq);
    step(0.25f, 4);  // 0.25 s into the nudge
    // The four steps cover 0.75 s, of which the delay takes 0.5. Linear fall-off gives 100 + 40 *
    // 0.75 = 130, whereas eased progress would give about 137.
    EXPECT_FLOAT_EQ(node->getPositionX(), 130);
    // Stopping the sequence has to reach the nudge through the ease, or the node would stay at
    // 130.
    node->stopAction(seq);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(inner->stops, 1);
}

TEST_F(IntervalActions, ZeroAndNegativeDurationsEndInTheFirstStep) {
    node->runAction(MoveBy::create(0, Vec2(5, 0)));
    node->runAction(RotateBy::create(-1, 30));
    // An action with a real duration would only have started by now; these two must already have
    // applied their full change, and the negative duration must not reverse the turn.
    step(1.0f / 60);
    expectVec(node->getPosition(), 5, 0);
    EXPECT_FLOAT_EQ(node->getRotation(), 30);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

} // namespace
