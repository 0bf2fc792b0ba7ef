/*
 * Plays named animations on armature displays, moves time on through the director and checks which
 * loop and completion events arrive, and in which frame. onScene() gives a display already running
 * on the scene with its events recorded, while after build() the test does the recording and
 * adding itself. Recorded events gather in the shared list for the whole test, so later checks
 * either clear it first or count on from earlier plays. The engine runs at 60 frames a second, so
 * a length in data frames must be converted: 15 at 30 fps are 30 engine frames.
 */
#include "tests/support/SkeletalFixture.h"

using namespace engine;
using namespace engine::skeletal;

namespace {

class ArmatureAnimationTest : public SkeletalFixture {};

// "fall" is 15 data frames at 30 fps: 0.5 s, 30 engine frames a play.
// "idle" is 30 data frames (60 engine frames) with 3 plays in its data.
// "open" is 6 data frames (12 engine frames) and repeats forever in its data.
struct PlayCountCase {
    const char* animation;
    // A positive number is the count of plays, 0 repeats without end and -1 takes the count from
    // the data.
    int times;
    int frames;                                // engine frames stepped
    std::vector<unsigned long long> loopAt;    // frames of the LOOP_COMPLETEs
    // Both lists are compared whole, so an extra event, a lacking one or one a frame off fails. An
    // empty list here means that no completion may come in the frames stepped.
    std::vector<unsigned long long> completeAt;
    bool playingAfter;
};

class PlayCounts : public ArmatureAnimationTest, public ::testing::WithParamInterface<PlayCountCase> {};

TEST_P(PlayCounts, EveryPlayButTheLastEndsInALoopAndTheLastCompletesOnce) {
    const PlayCountCase& c = GetParam();
    ArmatureDisplay* d = onScene("Box");
    ASSERT_TRUE(d);
    AnimationState* state = d->getAnimation()->play(c.animation, c.times);
    ASSERT_TRUE(state);
    // The finite cases step well past their end, which shows that nothing more is sent after the
    // completion.
    director()->stepFrames(c.frames);
    std::vector<unsigned long long> loops, completes;
    // Whatever is not a COMPLETE counts as a loop. Three plays of "fall" give loops at 30 and 60
    // and the completion at 90: the last play sends no loop of its own.
    for (const Ev& e : events) {
        EXPECT_EQ(e.animation, c.animation);
        (e.type == EventObject::COMPLETE ? completes : loops).push_back(e.frame);
    }
    EXPECT_EQ(loops, c.loopAt);
    EXPECT_EQ(completes, c.completeAt);
    EXPECT_EQ(d->getAnimation()->isPlaying(), c.playingAfter);
    EXPECT_EQ(d->getAnimation()->isCompleted(), !c.playingAfter);
    // The name stays available after the play has completed.
    EXPECT_EQ(d->getAnimation()->getLastAnimationName(), c.animation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlayCounts,
    ::testing::Values(PlayCountCase{"fall", 1, 200, {}, {30}, false},
                      PlayCountCase{"fall", 3, 200, {30, 60}, {90}, false},
                      PlayCountCase{"fall", 0, 150, {30, 60, 90, 120, 150}, {}, true},
                      PlayCountCase{"idle", -1, 400, {60, 120}, {180}, false},  // the data's 3
                      PlayCountCase{"open", -1, 60, {12, 24, 36, 48, 60}, {}, true},  // the data's 0
                      PlayCountCase{"fall", -1, 100, {}, {30}, false},  // the format's default 1
                      PlayCountCase{"pose", 2, 5, {1}, {1}, false}));   // no length: ends at once

TEST_F(ArmatureAnimationTest, CompletesNoEarlierThanItsLength) {
    ArmatureDisplay* d = onScene("Box");
    d->getAnimation()->play("idle", 1);
    director()->stepFrames(59);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(d->getAnimation()->isPlaying());
    // Time is kept in seconds and added up frame by frame, hence the small tolerance.
    EXPECT_NEAR(d->getAnimation()->getLastAnimationState()->getCurrentTime(), 59 / 60.0, 1e-4);
    director()->stepFrames(1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventObject::COMPLETE);
}

TEST_F(ArmatureAnimationTest, ArmatureWithoutItsOwnFrameRateUsesTheFilesOne) {
    ArmatureDisplay* d = onScene("Other");  // 60 data frames at the top level's 60 fps
    d->getAnimation()->play("x", 1);
    // 60 data frames at 60 fps last one second, 60 engine frames. Read at 30 fps they would take
    // 120, and the completion below would not come.
    director()->stepFrames(59);
    EXPECT_TRUE(events.empty());
    director()->stepFrames(1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
}

TEST_F(ArmatureAnimationTest, OneLongStepReportsEveryPlayInOrder) {
    ArmatureDisplay* d = onScene("Box");
    d->getAnimation()->play("fall", 3);
    // Ten seconds in one step cover the whole 1.5 seconds of three plays. The loops passed on the
    // way are still reported one by one, before the completion.
    director()->mainLoop(10.0f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].type, EventObject::LOOP_COMPLETE);
    EXPECT_EQ(events[1].type, EventObject::LOOP_COMPLETE);
    EXPECT_EQ(events[2].type, EventObject::COMPLETE);

    // A forever play over a huge step reports a bounded number of loops.
    events.clear();
    d->getAnimation()->play("open", 0);
    // "open" lasts 0.2 seconds, so this step spans some 50 million plays. Reporting stops at 1000,
    // which keeps one long step from calling the listeners without practical end.
    director()->mainLoop(1e7f);
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 1000);
    EXPECT_TRUE(d->getAnimation()->isPlaying());
}

TEST_F(ArmatureAnimationTest, StartingAnotherAnimationEndsTheCurrentWithoutItsCompletion) {
    ArmatureDisplay* d = onScene("Box");
    AnimationState* fall = d->getAnimation()->play("fall", 1);
    director()->stepFrames(20);
    AnimationState* idle = d->getAnimation()->play("idle", 1);
    // The first state is compared by address only; the animation no longer lists it, as the lookup
    // below shows.
    EXPECT_FALSE(fall == idle);
    EXPECT_EQ(d->getAnimation()->getLastAnimationName(), "idle");
    EXPECT_EQ(d->getAnimation()->getState("fall"), nullptr);
    director()->stepFrames(60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].animation, "idle");
    // 20 frames of "fall" and 60 of "idle". A completion of "fall" would have come at frame 30.
    EXPECT_EQ(events[0].frame, 80u);

    // The same name again restarts it.
    events.clear();
    d->getAnimation()->play("fall", 1);
    director()->stepFrames(20);
    d->getAnimation()->play("fall", 1);
    // The second play starts at zero and needs its full 30 frames. Had it continued from frame 20,
    // the completion would fall within these 29.
    director()->stepFrames(29);
    EXPECT_TRUE(events.empty());
    director()->stepFrames(1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
}

TEST_F(ArmatureAnimationTest, UnknownAnimationLeavesTheCurrentPlaying) {
    ArmatureDisplay* d = onScene("Box");
    d->getAnimation()->play("fall", 1);
    EXPECT_EQ(d->getAnimation()->play("nope", 1), nullptr);
    EXPECT_EQ(d->getAnimation()->fadeIn("nope", 0.1f, 1), nullptr);
    EXPECT_EQ(d->getAnimation()->getLastAnimationName(), "fall");
    // The play still ends on time, so neither failed call stopped or replaced it.
    director()->stepFrames(30);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
}

TEST_F(ArmatureAnimationTest, StopHoldsThePlayWithoutCompletionAndEmptyPlayResumes) {
    ArmatureDisplay* d = onScene("Box");
    d->getAnimation()->play("fall", 1);
    director()->stepFrames(10);
    d->getAnimation()->stop("other");  // not the current one: nothing
    EXPECT_TRUE(d->getAnimation()->isPlaying());
    d->getAnimation()->stop("fall");
    EXPECT_FALSE(d->getAnimation()->isPlaying());
    // A stopped play is neither playing nor completed, so the two are not simply opposites.
    EXPECT_FALSE(d->getAnimation()->isCompleted());
    director()->stepFrames(100);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(d->getAnimation()->play(), d->getAnimation()->getState("fall"));
    // 10 of the 30 frames had passed before the stop. The remaining 20 are counted exactly, which
    // shows that the time was held and not reset.
    director()->stepFrames(19);
    EXPECT_TRUE(events.empty());
    director()->stepFrames(1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
    // Nothing to resume: the first animation starts.
    ASSERT_TRUE(d->getAnimation()->play());
    EXPECT_EQ(d->getAnimation()->getLastAnimationName(), "fall");
}

TEST_F(ArmatureAnimationTest, FadeInCrossesOverAndThenCompletes) {
    ArmatureDisplay* d = onScene("Box");
    AnimationState* idle = d->getAnimation()->play("idle", 0);
    // The test reads this state after its fade has ended, when the animation may have let it go,
    // so it holds a reference until the release at the end.
    idle->retain();
    director()->stepFrames(10);
    // A fade of 0.2 seconds is 12 engine frames. Six of them bring both states to the middle, 0.5.
    AnimationState* fall = d->getAnimation()->fadeIn("fall", 0.2f, 1, 0, "");
    ASSERT_TRUE(fall);
    EXPECT_TRUE(fall->isFadingIn());
    EXPECT_FLOAT_EQ(fall->getFadeProgress(), 0);
    EXPECT_TRUE(idle->isFadingOut());
    // The outgoing state stops playing at once, before any frame is stepped, although its fade has
    // only begun.
    EXPECT_FALSE(idle->isPlaying());
    director()->stepFrames(6);  // 0.1 s
    EXPECT_NEAR(fall->getFadeProgress(), 0.5f, 1e-3);
    EXPECT_NEAR(idle->getFadeProgress(), 0.5f, 1e-3);
    director()->stepFrames(6);
    EXPECT_FALSE(fall->isFadingIn());
    EXPECT_FLOAT_EQ(fall->getFadeProgress(), 1);
    EXPECT_FLOAT_EQ(idle->getFadeProgress(), 0);
    // 12 frames of fading and these 17 make 29, one short of the length of "fall".
    director()->stepFrames(17);
    EXPECT_TRUE(events.empty());
    director()->stepFrames(1);  // the fade does not lengthen the play
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, EventObject::COMPLETE);
    EXPECT_EQ(events[0].animation, "fall");
    idle->release();
}

// The two scales multiply, and frames is 30 divided by their product: 1.5 gives 20, while 2 and
// 0.5 cancel out to 30.
struct ScaleCase {
    float animationScale;
    float stateScale;
    int frames;  // to the COMPLETE of one "fall"
};

class TimeScales : public ArmatureAnimationTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(TimeScales, ScaleTheTimeToCompletion) {
    const ScaleCase& c = GetParam();
    ArmatureDisplay* d = onScene("Box");
    d->getAnimation()->timeScale = c.animationScale;
    AnimationState* s = d->getAnimation()->play("fall", 1);
    // Set after play(), which is what returns the state. No frame has been stepped yet, so the
    // scale covers the whole play.
    s->timeScale = c.stateScale;
    director()->stepFrames(c.frames - 1);
    EXPECT_TRUE(events.empty());
    director()->stepFrames(1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeScales,
                         ::testing::Values(ScaleCase{1, 1, 30}, ScaleCase{0.5f, 1, 60}, ScaleCase{2, 1, 15},
                                           ScaleCase{1, 0.5f, 60}, ScaleCase{1, 2, 15}, ScaleCase{2, 0.5f, 30},
                                           ScaleCase{1.5f, 1, 20}));

TEST_F(ArmatureAnimationTest, BadTimeScalesHoldThePlay) {
    ArmatureDisplay* d = onScene("Box");
    // Zero, negative, not a number and infinite: none of them moves time on. Infinity in
    // particular must not finish the play in one step.
    for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) {
        d->getAnimation()->timeScale = bad;
        d->getAnimation()->play("fall", 1);
        director()->stepFrames(100);
        EXPECT_TRUE(d->getAnimation()->isPlaying()) << bad;
        // The animation's own scale is made normal again, so that only the state's scale can hold
        // the play in the second half.
        d->getAnimation()->timeScale = 1;
        d->getAnimation()->getLastAnimationState()->timeScale = bad;
        director()->stepFrames(100);
        EXPECT_TRUE(d->getAnimation()->isPlaying()) << bad;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(ArmatureAnimationTest, TimeRunsOnlyOnARunningScene) {
    ArmatureDisplay* d = build("Box");
    record(d);
    d->setEventDispatcherEnabled(true);
    // The display spends part of the test without a parent, so the test keeps it alive with its
    // own reference and gives it back at the end.
    d->retain();
    d->getAnimation()->play("fall", 1);
    director()->stepFrames(100);  // not on the scene
    EXPECT_TRUE(d->getAnimation()->isPlaying());
    EXPECT_FLOAT_EQ(d->getAnimation()->getLastAnimationState()->getCurrentTime(), 0);

    scene->addChild(d);
    director()->stepFrames(20);
    d->removeFromParent();  // with cleanup
    director()->stepFrames(100);
    EXPECT_TRUE(events.empty());

    scene->addChild(d);
    // 20 frames ran before the removal, so 10 are left. The time survives both leaving the scene
    // and coming back.
    director()->stepFrames(9);
    EXPECT_TRUE(events.empty());
    director()->stepFrames(1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);

    // A paused display holds too.
    d->getAnimation()->play("fall", 1);
    d->pause();
    director()->stepFrames(100);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
    d->resume();
    // The pause came before any frame of this play, so the full 30 are still to run.
    director()->stepFrames(30);
    EXPECT_EQ(count(EventObject::COMPLETE), 2);
    d->release();
}

TEST_F(ArmatureAnimationTest, EventsReachListenersOnlyWhileEnabled) {
    ArmatureDisplay* d = build("Box");
    record(d);
    scene->addChild(d);
    EXPECT_FALSE(d->isEventDispatcherEnabled());
    d->getAnimation()->play("fall", 2);
    director()->stepFrames(60);
    EXPECT_TRUE(events.empty());
    // The play runs and completes as usual; only the sending of events depends on the switch.
    EXPECT_TRUE(d->getAnimation()->isCompleted());

    d->setEventDispatcherEnabled(true);
    d->getAnimation()->play("fall", 2);
    director()->stepFrames(60);
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);

    d->setEventDispatcherEnabled(false);
    d->getAnimation()->play("fall", 1);
    director()->stepFrames(30);
    // Still the loop and the completion from the enabled part; the last play added nothing.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(ArmatureAnimationTest, ListenersAreKeptPerType) {
    ArmatureDisplay* d = onScene("Box");  // two recorders: loop and complete
    int completes = 0;
    // Added beside the fixture's recorder for the same type, and both are called. The event is
    // examined inside the callback, where the play count has already reached 2.
    d->addDBEventListener(EventObject::COMPLETE, [&](EventObject* e) {
        ++completes;
        EXPECT_EQ(e->armature, d->getArmature());
        EXPECT_EQ(e->animationState->getName(), "fall");
        EXPECT_EQ(e->animationState->getCurrentPlayTimes(), 2);
    });
    d->addDBEventListener("start", [&](EventObject*) { ADD_FAILURE() << "never sent"; });
    EXPECT_TRUE(d->hasDBEventListener(EventObject::COMPLETE));
    d->getAnimation()->play("fall", 2);
    director()->stepFrames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 1);

    // Removal is by type and takes out every listener for it, the recorder included. Both
    // completion counts therefore stay at 1 after the next play, while the loop count goes on to
    // 2.
    d->removeDBEventListener(EventObject::COMPLETE);
    EXPECT_FALSE(d->hasDBEventListener(EventObject::COMPLETE));
    EXPECT_TRUE(d->hasDBEventListener(EventObject::LOOP_COMPLETE));
    d->getAnimation()->play("fall", 2);
    director()->stepFrames(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(count(EventObject::COMPLETE), 1);
    EXPECT_EQ(count(EventObject::LOOP_COMPLETE), 2);
}

} // namespace
