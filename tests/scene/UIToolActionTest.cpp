// The UI helpers that run over time: press feedback, jelly pulses, clips,
// delayed calls and flight paths, all on the frame clock.
#include <cmath>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "platform/scene/actions/Actions.h"
#include "platform/ui/Button.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/scene/Scene.h"
#include "scene/UITool.h"

using engine::Node;
using engine::Vec2;
using engine::ui::Widget;

namespace {

// Two clips of 30 frames (half a second): "show" scales the target 0 -> 1.
constexpr const char* kPulseLayout = R"({"root": {"name": "Pulse"}, "timeline": {"clips": [
  {"name": "show", "length": 30, "nodes": {"": {"scale": [[0, 0], [30, 1]]}}},
  {"name": "idle", "length": 30, "nodes": {"": {"rotation": [[0, 0], [30, 90]]}}}
]}})";

// Runs a real scene with one plain node in it, because actions advance only on nodes that belong
// to the running scene.
class UIToolClockTest : public GameTest {
protected:
    // The layout cache outlives a test, so it is emptied before the file is written. Otherwise a
    // layout parsed earlier could be used in place of this one.
    void SetUp() override {
        engine::LayoutDocument::clearCache();
        assets.write("prefabs/Pulse.json", kPulseLayout);
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        node = Node::create();
        scene->addChild(node);
    }
    // The cached layout came from the temporary asset folder, so it must not remain for tests that
    // use other assets.
    void TearDown() override {
        engine::LayoutDocument::clearCache();
        GameTest::TearDown();
    }

    // Frames at 60 a second. An action's first frame is its start; time
    // counts from the next one.
    static void frames(int n) { engine::Director::getInstance()->stepFrames(n); }
    // The label names the moment in the timeline, since many checks in a row compare the same
    // values.
    void expectScale(float x, float y, const char* when) const {
        EXPECT_NEAR(node->getScaleX(), x, 1e-3) << when;
        EXPECT_NEAR(node->getScaleY(), y, 1e-3) << when;
    }

    TempAssetRoot assets;
    engine::Scene* scene = nullptr;
    Node* node = nullptr;
};

// The feedback uses absolute scales. A press goes to 1.0 and settles at 0.95, and a release ends
// at 1.0, not at the 0.8 the button began with.
TEST_F(UIToolClockTest, PressAndReleaseFeedbackScaleOnTheClockThroughTheDispatcher) {
    using engine::ui::Button;
    Button* button = Button::create();
    button->setAnchorPoint(Vec2(0, 0));
    // Turned off so that the size set next is kept. With the anchor at the corner and a scale of
    // 0.8 the button covers 0 to 80, and the touch at (50, 50) hits it.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(100, 100));
    button->setScale(0.8f);
    scene->addChild(button);
    UITool::addTouchListener(button, [](engine::Ref* sender, Widget::TouchEventType type) {
        auto* widget = dynamic_cast<Node*>(sender);
        if (type == Widget::TouchEventType::BEGAN) UITool::onTouchDown(widget);
        if (type == Widget::TouchEventType::ENDED) UITool::onTouchUp(widget);
    });
    auto* input = engine::Director::getInstance()->getEventDispatcher();

    input->touchBegan(1, {50, 50});
    frames(1);
    frames(3);  // 0.05 s: up to 1.0
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-3);
    frames(3);  // then down to 0.95
    EXPECT_NEAR(button->getScale(), 0.95f, 1e-3);
    // Half a second more shows that the pressed scale holds for as long as the finger stays down.
    frames(30);
    EXPECT_NEAR(button->getScale(), 0.95f, 1e-3);

    // Must use the same touch id as the press, or the dispatcher could not match the two.
    input->touchEnded(1, {50, 50});
    frames(1);
    frames(3);
    EXPECT_NEAR(button->getScale(), 0.95f, 1e-3);
    frames(1);  // on the way back
    EXPECT_GT(button->getScale(), 0.95f);
    EXPECT_LT(button->getScale(), 1.0f);
    frames(2);
    EXPECT_NEAR(button->getScale(), 1.0f, 1e-3);
}

// Eighteen frames are 0.3 seconds and twelve are 0.2. The first lap squeezes the width, then the
// height, does both again and is at rest by 1.2 seconds. A pause of 0.5 leads to 1.7, and 0.3 into
// the next lap gives the check at 2.0.
TEST_F(UIToolClockTest, JellyLapSqueezesBothWaysRestsAndStartsOver) {
    UITool::playJellyEffect(node, 0.5f, 0.1f);
    frames(1);
    frames(18);  // 0.3 s
    expectScale(0.9f, 1.0f, "0.3 s");
    frames(12);  // 0.5 s
    expectScale(1.0f, 0.9f, "0.5 s");
    frames(18);
    expectScale(0.9f, 1.0f, "0.8 s");
    frames(12);
    expectScale(1.0f, 0.9f, "1.0 s");
    frames(12);  // 1.2 s: back to rest
    expectScale(1.0f, 1.0f, "1.2 s");
    frames(30);  // the pause
    expectScale(1.0f, 1.0f, "1.7 s");
    frames(18);  // the next lap
    expectScale(0.9f, 1.0f, "2.0 s");

    UITool::playJellyEffectA(node, 1.0f, 0.05f);
    // Both loops write the node's scale, so the first has to stop before the second can be
    // measured. It stops in mid-squeeze, which is why the scale is then set back to 1.
    node->stopActionByTag(UITool::kJellyTag);
    node->setScale(1.0f);
    frames(1);
    frames(12);  // 0.2 s: stretched
    expectScale(1.05f, 0.95f, "A 0.2 s");
    frames(6);
    expectScale(1.0f, 1.0f, "A 0.3 s");
    frames(12);
    expectScale(1.05f, 0.95f, "A 0.5 s");
    // Six frames finish the second stretch and sixty are the pause: 0.5 + 0.1 + 1.0 = 1.6 seconds.
    frames(6 + 60);  // rest for a second
    expectScale(1.0f, 1.0f, "A 1.6 s");
    frames(12);
    expectScale(1.05f, 0.95f, "A 1.8 s");
}

// Each kind of loop has its own tag. Starting one removes only a loop with the same tag, so two
// loops of one kind cannot fight over the scale.
TEST_F(UIToolClockTest, JellyLoopsReplaceTheirOwnTagAndLeaveTheOther) {
    UITool::playJellyEffect(node, 2.0f, 0.05f);
    frames(10);
    UITool::playJellyEffect(node, 0.0f, 0.2f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    ASSERT_NE(node->getActionByTag(UITool::kJellyTag), nullptr);
    // The new loop runs: its amplitude shows.
    node->setScale(1.0f);
    // One starting frame plus 0.3 seconds reaches the narrowest point, 1 - 0.2 = 0.8. The replaced
    // loop had an amplitude of 0.05 and could not get there.
    frames(1 + 18);
    expectScale(0.8f, 1.0f, "replaced");

    UITool::playJellyEffectA(node, 1.0f, 0.05f);
    UITool::playJellyEffectA(node, 1.0f, 0.05f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_NE(node->getActionByTag(UITool::kJellyTag), nullptr);
    EXPECT_NE(node->getActionByTag(UITool::kJellyTagA), nullptr);
}

// A caller may wait for the callback before going on, so it must come even when nothing can play:
// an unknown clip, an unknown layout or a null node. In those cases it comes before the call
// returns.
TEST_F(UIToolClockTest, PlayAnimationCallsBackAtTheClipEndOrAtOnceWithoutTheClip) {
    int calls = 0;
    auto count = [&calls] { ++calls; };

    UITool::playAnimation("prefabs/Pulse.csb", "missing", node, count);
    EXPECT_EQ(calls, 1);
    UITool::playAnimation("prefabs/Nothing.csb", "show", node, count);
    EXPECT_EQ(calls, 2);
    UITool::playAnimation("prefabs/Pulse.csb", "show", nullptr, count);
    EXPECT_EQ(calls, 3);
    UITool::playAnimation("prefabs/Pulse.csb", "missing", node);  // no callback: nothing
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    calls = 0;
    // An unrelated long action, there to show that starting a clip does not stop what the node is
    // already doing.
    node->runAction(engine::DelayTime::create(10));
    UITool::playAnimation("prefabs/Pulse.csb", "show", node, count);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);  // other actions go on
    // One starting frame and fifteen more are half of the 30-frame clip, so the scale is about
    // 0.5.
    frames(16);
    EXPECT_EQ(calls, 0);
    EXPECT_NEAR(node->getScale(), 0.5f, 0.02f);
    frames(16);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(node->getScale(), 1.0f, 1e-3);
    // A clip that does not loop must call back once only, however long the node lives on.
    frames(60);
    EXPECT_EQ(calls, 1);

    // Looping: a callback at every lap; each call makes a timeline of its own.
    calls = 0;
    Node* other = Node::create();
    scene->addChild(other);
    UITool::playAnimation("prefabs/Pulse.csb", "idle", other, count, true);
    UITool::playAnimation("prefabs/Pulse.csb", "show", other, nullptr, true);
    EXPECT_EQ(other->getNumberOfRunningActions(), 2u);
    // One starting frame and 90 more make three laps of 30. The second looping clip has no
    // callback and adds nothing to the count.
    frames(1 + 3 * 30);
    EXPECT_EQ(calls, 3);
}

// Covers the three forms: a function, an action, and an action followed by a function. In the
// last, the delay comes before the action and the function after it: 0.5 + 0.5 = 1 second.
TEST_F(UIToolClockTest, DelayedCallsRunAfterTheirDelayAndDieWithTheNodesActions) {
    int plain = 0, action = 0, after = 0;
    UITool::doCallFunc(node, [&plain] { ++plain; }, 0.5f);
    UITool::doCallFunc(node, engine::CallFunc::create([&action] { ++action; }), 0.25f);
    UITool::doCallFunc(node, engine::ScaleTo::create(0.5f, 2.0f), [&after] { ++after; }, 0.5f);
    // Twelve counted frames are 0.2 seconds, just short of the shortest delay of 0.25.
    frames(1 + 12);
    EXPECT_EQ(action, 0);
    frames(6);  // 0.3 s
    EXPECT_EQ(action, 1);
    EXPECT_EQ(plain, 0);
    frames(12);  // 0.5 s
    EXPECT_EQ(plain, 1);
    EXPECT_EQ(after, 0);
    frames(15);  // 0.75 s: halfway through the scale
    // The scale starts at 0.5 seconds and takes another 0.5, so at 0.75 it is halfway from 1 to 2.
    EXPECT_NEAR(node->getScale(), 1.5f, 0.02f);
    EXPECT_EQ(after, 0);
    frames(16);
    EXPECT_EQ(after, 1);
    EXPECT_NEAR(node->getScale(), 2.0f, 1e-3);
    frames(60);
    EXPECT_EQ(plain + action + after, 3);

    // Stopped with the node's actions, or taken off with cleanup: never called.
    int cancelled = 0;
    UITool::doCallFunc(node, [&cancelled] { ++cancelled; }, 0.2f);
    // Five frames are under 0.1 seconds, so the delay is still running when the actions are
    // stopped.
    frames(5);
    node->stopAllActions();
    Node* leaving = Node::create();
    scene->addChild(leaving);
    UITool::doCallFunc(leaving, [&cancelled] { ++cancelled; }, 0.2f);
    UITool::doCallFunc(leaving, engine::FadeTo::create(0.1f, 0), [&cancelled] { ++cancelled; }, 0.1f);
    frames(5);
    leaving->removeFromParent();
    frames(60);
    EXPECT_EQ(cancelled, 0);
}

// The control point lies half the distance to the target away from the start, turned by the bend
// angle. For 200 pixels and 90 degrees that is (0, 100). The duration is the length of the two
// straight legs through that point over 1000: (100 + 223.6) / 1000 = 0.324 seconds.
TEST_F(UIToolClockTest, FlyBezierBendsAboutTheStartAndFliesAThousandPixelsASecond) {
    const float slant = std::sqrt(200.0f * 200.0f + 100.0f * 100.0f);  // from C to `to` for a half turn of 90
    // A scale or distance of -1 stands for the default. A scale of 2 doubles the time, and a
    // distance of 50 replaces the half-way length. With flip set, the sign of the bend follows the
    // direction of travel, so both flights bow downwards.
    const struct {
        Vec2 from, to;
        float bend, scale, distance;
        bool flip;
        Vec2 control;
        float duration;
    } cases[] = {
        {{0, 0}, {200, 0}, 90, -1, -1, false, {0, 100}, (100 + slant) / 1000},
        {{0, 0}, {200, 0}, 90, 2, -1, false, {0, 100}, 2 * (100 + slant) / 1000},
        {{0, 0}, {200, 0}, 0, -1, -1, false, {100, 0}, 0.2f},
        {{0, 0}, {200, 0}, 90, -1, 50, false, {0, 50}, (50 + std::sqrt(200.0f * 200 + 50 * 50)) / 1000},
        {{0, 0}, {200, 0}, 90, -1, -1, true, {0, -100}, (100 + slant) / 1000},   // to the right: -|bend|
        {{0, 0}, {-200, 0}, -90, -1, -1, true, {0, -100}, (100 + slant) / 1000}, // to the left: |bend|
        {{100, 100}, {100, 300}, 90, -1, -1, false, {0, 100}, (100 + std::sqrt(100.0f * 100 + 200 * 200)) / 1000},
    };
    for (const auto& c : cases) {
        engine::BezierTo* fly = UITool::createFlyBezier(c.from, c.to, c.bend, c.scale, c.distance, c.flip);
        ASSERT_NE(fly, nullptr);
        const engine::BezierConfig& config = fly->getAbsoluteConfig();
        EXPECT_NEAR(config.controlPoint1.x, c.control.x, 1e-3) << c.bend << " " << c.distance;
        EXPECT_NEAR(config.controlPoint1.y, c.control.y, 1e-3) << c.bend << " " << c.distance;
        // Both control points are the same, so one angle and one distance describe the whole
        // curve.
        EXPECT_EQ(config.controlPoint2, config.controlPoint1);
        EXPECT_EQ(config.endPosition, c.to);
        EXPECT_NEAR(fly->getDuration(), c.duration, 1e-4) << c.bend << " " << c.distance;
    }

    // Flown: the node lands on the target when the time is up.
    node->setPosition(0, 0);
    node->runAction(UITool::createFlyBezier({0, 0}, {200, 0}, 90));
    frames(1 + 10);  // about halfway through the 0.32 s
    // At t = 0.515 the height is 100 * 3t(1 - t), about 75, well off the straight line.
    EXPECT_GT(node->getPositionY(), 50);  // on the bend
    // Twenty counted frames are 0.333 seconds, just past the flight time, so the node must be
    // exactly on the target.
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 200, 1e-2);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-2);
}

// Start and target are at the same height, so the whole vertical movement is the hop. It is
// deepest at half time, 0.25 seconds, when the node is also halfway across.
TEST_F(UIToolClockTest, FlyToHopsFiveHundredDownOnTheWay) {
    node->setPosition(0, 0);
    node->runAction(UITool::flyTo({100, 0}, 0.5f));
    frames(1 + 15);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-2);
    EXPECT_NEAR(node->getPositionY(), -500, 1e-1);
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-2);
    EXPECT_NEAR(node->getPositionY(), 0, 1e-2);
}

} // namespace
