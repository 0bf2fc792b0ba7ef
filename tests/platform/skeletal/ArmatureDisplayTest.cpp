/*
 * Runs armature displays inside a live scene and checks what their events, slots and bones do when
 * listeners, or the data itself, misbehave. A test takes a display from the fixture, adds
 * listeners, plays a clip, and lets the director advance in small frames or in one long step.
 * Results are read from the fixture's shared event list, from local counters or from the node
 * tree. The fixture's recorder is registered before a test's own listeners, so an event is on
 * record before a listener disposes the display or changes its animation.
 */
#include "tests/support/SkeletalFixture.h"

#include <cmath>

#include "platform/scene/Node.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

// Adds a probe for a display's destruction: call watch() while the display is alive and
// destroyedWith() once after it should be gone.
class ArmatureDisplayTest : public SkeletalFixture {
protected:
    // A node the test owns, put on the display: once the display is
    // destroyed it is parentless and the test's reference is its last.
    Node* watch(ArmatureDisplay* d) {
        Node* probe = Node::create();
        probe->retain();
        d->getArmature()->getSlot("light")->getDisplay()->addChild(probe);
        return probe;
    }
    // Both conditions matter: a display merely taken off the scene would still be the probe's
    // parent and hold a reference to it. The call also gives up the test's reference, so the probe
    // must not be used afterwards.
    static bool destroyedWith(Node* probe) {
        const bool gone = probe->getParent() == nullptr && probe->getReferenceCount() == 1;
        probe->release();
        return gone;
    }
};

TEST_F(ArmatureDisplayTest, RemoveAndDisposeInsideTheCompletion) {
    // The way the game clears its effects: off the parent, disposed.
    ArmatureDisplay* d = onScene("Box");
    Node* probe = watch(d);
    int calls = 0;
    d->addDBEventListener(EventObject::COMPLETE, [&calls](EventObject* e) {
        ++calls;
        auto* display = e->armature->getDisplay();
        display->removeFromParent();
        display->dispose();
        // The second call checks that disposing twice is the same as disposing once, even while
        // the event is still being delivered.
        display->dispose();
    });
    d->getAnimation()->play("fall", 1);
    // One play of "fall" lasts 30 engine frames, so the event comes within this run.
    director()->stepFrames(30);
    EXPECT_EQ(calls, 1);
    // The extra frames leave time for references that outlast the event to be dropped. From here
    // on only the probe is read, since the display may be gone.
    director()->stepFrames(2);
    EXPECT_TRUE(destroyedWith(probe));
}

TEST_F(ArmatureDisplayTest, ReleaseTheLastReferenceInsideTheCompletion) {
    ArmatureDisplay* d = build("Box");
    d->retain();  // the game's own list
    d->setEventDispatcherEnabled(true);
    scene->addChild(d);
    Node* probe = watch(d);
    d->addDBEventListener(EventObject::COMPLETE, [](EventObject* e) {
        ArmatureDisplay* display = e->armature->getDisplay();
        // This gives up the scene's reference and the next line the list's. The reads that follow
        // therefore depend on the display being kept alive for the length of the call.
        display->removeFromParent();
        display->release();
        // Still usable until the listener returns.
        EXPECT_EQ(e->armature->getName(), "Box");
        EXPECT_EQ(e->animationState->getName(), "fall");
        display->dispose();
    });
    d->getAnimation()->play("fall", 1);
    // 30 frames finish the clip, and one more lets the display go.
    director()->stepFrames(31);
    EXPECT_TRUE(destroyedWith(probe));
}

TEST_F(ArmatureDisplayTest, DisposeInALoopListenerDropsTheRestOfTheStep) {
    ArmatureDisplay* d = onScene("Box");
    // Disposal does not take the display off the scene, so d remains valid for the checks after
    // the step.
    d->addDBEventListener(EventObject::LOOP_COMPLETE, [d](EventObject*) { d->dispose(); });
    d->getAnimation()->play("fall", 5);
    // Left alone, five plays would report four loops and one completion. Disposal at the first
    // loop must cut off the other four events.
    director()->mainLoop(10.0f);  // all five plays end in this step
    ASSERT_EQ(events.size(), 1u);  // the recorder ran first, then the dispose
    EXPECT_EQ(events[0].type, EventObject::LOOP_COMPLETE);
    EXPECT_TRUE(d->isDisposed());
}

TEST_F(ArmatureDisplayTest, DisposedDisplayIsInert) {
    ArmatureDisplay* d = onScene("Box");
    // Zero plays means looping without end, so it is the disposal that stops this clip.
    d->getAnimation()->play("open", 0);
    // Long enough for "open" to loop once but not twice, which the count of one further down
    // relies on.
    director()->stepFrames(20);
    d->dispose();
    EXPECT_FALSE(d->getAnimation()->isPlaying());
    EXPECT_EQ(d->getAnimation()->play("fall", 1), nullptr);
    EXPECT_EQ(d->getAnimation()->fadeIn("fall", 0.1f, 1), nullptr);
    // Disposal drops the listeners too, the recorder's among them.
    EXPECT_FALSE(d->hasDBEventListener(EventObject::LOOP_COMPLETE));
    // Adding a listener to a disposed display is allowed, but it must not be called; a call would
    // fail the test.
    d->addDBEventListener(EventObject::COMPLETE, [](EventObject*) { ADD_FAILURE(); });
    director()->stepFrames(100);
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 1);  // the one before dispose
    EXPECT_EQ(d->getParent(), scene);  // removal is the caller's
    EXPECT_TRUE(d->getArmature()->getSlot("light"));
    // Leaving and entering the scene again wakes nothing.
    d->retain();
    // The retain above carries the display across the gap in which no parent holds it. Without it,
    // this removal could destroy the display before it is added again.
    d->removeFromParent();
    scene->addChild(d);
    d->release();
    director()->stepFrames(100);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ArmatureDisplayTest, ListenerMayPlayTheNextAnimation) {
    // The win banner: "show", then "idle" three times, then "hide".
    ArmatureDisplay* d = onScene("Box");
    std::vector<std::string> chain;
    // The next clip is started from inside the completion of the last one. The event is not read
    // again after play(), so the listener doesn't depend on its fields surviving the switch.
    d->addDBEventListener(EventObject::COMPLETE, [&chain](EventObject* e) {
        chain.push_back(e->animationName);
        Animation* anim = e->armature->getAnimation();
        if (e->animationName == "fall") anim->play("idle", 3);
        else if (e->animationName == "idle") anim->play("pose", 1);
    });
    d->getAnimation()->timeScale = 2;
    d->getAnimation()->play("fall", 1);
    // At double speed "fall" takes 15 frames instead of 30, three plays of "idle" take 3 x 30 =
    // 90, and "pose" ends within the one frame left.
    director()->stepFrames(15 + 90 + 1);
    EXPECT_EQ(chain, (std::vector<std::string>{"fall", "idle", "pose"}));
    // Three plays of "idle" make two loops and a completion; clips played once report no loop.
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 2);
}

TEST_F(ArmatureDisplayTest, StartingAnotherAnimationInALoopListenerDropsTheOldCompletion) {
    ArmatureDisplay* d = onScene("Box");
    d->addDBEventListener(EventObject::LOOP_COMPLETE, [](EventObject* e) {
        if (e->animationName == "fall") e->armature->getAnimation()->play("idle", 1);
    });
    d->getAnimation()->play("fall", 2);
    // "fall" needs one second for both plays and "idle" one more, so two seconds would cover them
    // all. That "idle" is still playing afterwards shows that the rest of the step is not spent on
    // the new clip.
    director()->mainLoop(2.0f);  // "fall" loops and completes in one step
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventObject::LOOP_COMPLETE);
    EXPECT_EQ(d->getAnimation()->getLastAnimationName(), "idle");
    EXPECT_TRUE(d->getAnimation()->isPlaying());
}

TEST_F(ArmatureDisplayTest, ListenersMayRemoveListenersWhileBeingCalled) {
    ArmatureDisplay* d = onScene("Box");
    int first = 0, second = 0;
    // With the recorder gone, count() would miss completions, so this test keeps its own counters.
    d->removeDBEventListener(EventObject::COMPLETE);  // the recorder's
    d->addDBEventListener(EventObject::COMPLETE, [&, d](EventObject*) {
        ++first;
        // This removes the running listener as well as the one still waiting its turn. The
        // captures are used again on the next line, so the dispatcher has to keep the running
        // function alive until it returns.
        d->removeDBEventListener(EventObject::COMPLETE);
        d->addDBEventListener(EventObject::COMPLETE, [&](EventObject*) { ++second; });
    });
    d->addDBEventListener(EventObject::COMPLETE, [&](EventObject*) { ADD_FAILURE() << "removed before its turn"; });
    d->getAnimation()->play("fall", 1);
    director()->stepFrames(30);
    EXPECT_EQ(first, 1);
    // A listener added during delivery waits for the next event, which the second play supplies.
    EXPECT_EQ(second, 0);
    d->getAnimation()->play("fall", 1);
    director()->stepFrames(30);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(ArmatureDisplayTest, SlotsSitOnTheirBonesAndFollowTheirTurns) {
    ArmatureDisplay* d = onScene("Box");
    Armature* arm = d->getArmature();
    Slot* light = arm->getSlot("light");
    ASSERT_TRUE(light);
    EXPECT_EQ(light->getName(), "light");
    EXPECT_FALSE(arm->getSlot("nope"));
    EXPECT_FALSE(arm->getBone("nope"));
    ASSERT_EQ(arm->getSlots().size(), 2u);
    ASSERT_EQ(arm->getBones().size(), 3u);

    Bone* hand = arm->getBone("hand");
    Bone* armBone = arm->getBone("arm");
    ASSERT_TRUE(hand && armBone);
    EXPECT_EQ(hand->getParent(), armBone);
    EXPECT_EQ(light->getParent(), hand);

    // Slot displays are children of the display in slot order.
    Node* lightNode = light->getDisplay();
    ASSERT_TRUE(lightNode);
    EXPECT_EQ(lightNode->getParent(), d);
    EXPECT_EQ(lightNode->getName(), "light");
    EXPECT_EQ(d->getChildren().back(), lightNode);
    EXPECT_EQ(d->getChildren().front(), arm->getSlot("body")->getDisplay());

    // "arm" at (10, -20) in the file's y-down space; "hand" 5 along it, turned 90.
    EXPECT_NEAR(lightNode->getPositionX(), 15, 1e-4);
    EXPECT_NEAR(lightNode->getPositionY(), 20, 1e-4);
    EXPECT_NEAR(lightNode->getRotation(), 90, 1e-3);

    // Turning "arm" clockwise swings "hand" below it.
    armBone->setOffsetRotation(90);
    EXPECT_FLOAT_EQ(armBone->getOffsetRotation(), 90);
    // No frame is stepped in between: the new offset reaches the slot's node at once. "arm" stays
    // at (10, 20) while the 5 along it now points down, giving (10, 15).
    EXPECT_NEAR(lightNode->getPositionX(), 10, 1e-4);
    EXPECT_NEAR(lightNode->getPositionY(), 15, 1e-4);
    // The remainder accepts any equal angle, such as -180 for 180.
    EXPECT_NEAR(std::remainder(lightNode->getRotation() - 180, 360.0f), 0, 1e-3);
    armBone->setOffsetRotation(NAN);  // ignored
    EXPECT_FLOAT_EQ(armBone->getOffsetRotation(), 90);

    // What the game hangs on a slot moves with it.
    Node* fx = Node::create();
    fx->setPosition(40, -45);
    lightNode->addChild(fx);
    const Vec2 before = fx->convertToWorldSpace(Vec2::ZERO);
    armBone->setOffsetRotation(0);
    EXPECT_NE(fx->convertToWorldSpace(Vec2::ZERO), before);
}

TEST_F(ArmatureDisplayTest, SlotDisplayCanBeReplaced) {
    ArmatureDisplay* d = onScene("Box");
    Slot* light = d->getArmature()->getSlot("light");
    Node* old = light->getDisplay();
    // Replacing the node takes it off the display, which may hold its last reference; this one
    // keeps it readable for the parent check.
    old->retain();
    Node* mine = Node::create();
    Node* elsewhere = Node::create();
    scene->addChild(elsewhere);
    elsewhere->addChild(mine);
    // The node still has another parent here, so the slot must detach it before adopting it. It
    // then takes over the slot's pose and its place in the child order without a frame being
    // stepped.
    light->setDisplay(mine);
    EXPECT_EQ(light->getDisplay(), mine);
    EXPECT_EQ(mine->getParent(), d);
    EXPECT_EQ(old->getParent(), nullptr);
    EXPECT_NEAR(mine->getRotation(), 90, 1e-3);
    EXPECT_EQ(d->getChildren().back(), mine);

    // Cycles are refused.
    light->setDisplay(d);
    // The display itself and its ancestor are both turned down, as either would end up inside its
    // own subtree.
    light->setDisplay(scene);
    EXPECT_EQ(light->getDisplay(), mine);
    light->setDisplay(nullptr);
    EXPECT_EQ(light->getDisplay(), nullptr);
    EXPECT_EQ(mine->getParent(), nullptr);
    old->release();
}

TEST_F(ArmatureDisplayTest, DamagedDataBuildsAndPlaysWithoutHarm) {
    // Valid JSON with unusable values: a bone that is its own parent, a position beyond float
    // range, zero scale, two slots of one name, a negative frame rate, and lengths and play counts
    // far out of range.
    write("odd_ske.json", R"({"name": "Odd", "frameRate": -5, "armature": [{"name": "Odd",
        "bone": [{"name": "b", "parent": "b", "transform": {"x": 1e300, "scX": 0, "scY": 0}}],
        "slot": [{"name": "s", "parent": "b"}, {"name": "s"}],
        "animation": [{"name": "long", "duration": 1e300, "playTimes": 1e20},
                      {"name": "none", "duration": -1}]}]})");
    ASSERT_TRUE(factory()->loadDragonBonesData("odd_ske.json"));
    ArmatureDisplay* d = factory()->buildArmatureDisplay("Odd");
    ASSERT_TRUE(d);
    record(d);
    d->setEventDispatcherEnabled(true);
    scene->addChild(d);
    EXPECT_EQ(d->getArmature()->getSlots().size(), 2u);
    d->getArmature()->getBone("b")->setOffsetRotation(45);
    // Clamped to 1e9 frames at 24 fps, with INT_MAX plays.
    AnimationState* longest = d->getAnimation()->play("long", -1);
    ASSERT_TRUE(longest);
    // Passing -1 asks for the clip's own play count.
    EXPECT_EQ(longest->getPlayTimes(), 2147483647);
    director()->stepFrames(10);
    EXPECT_TRUE(events.empty());
    // The whole run is about 4.2e7 seconds times 2^31 plays, near 9e16, so this step passes its
    // end. Without a cap, over two billion loop events would be sent.
    director()->mainLoop(1e30f);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 1000);  // the cap per step
    events.clear();
    ASSERT_TRUE(d->getAnimation()->play("none", 0));
    director()->stepFrames(3);
    EXPECT_TRUE(events.empty());  // a still pose forever says nothing
    // With a finite count, a clip of no length completes on its first frame.
    ASSERT_TRUE(d->getAnimation()->play("none", 1));
    director()->stepFrames(1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
}

} // namespace
