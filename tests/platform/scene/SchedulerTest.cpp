/*
 * Checks when scheduled callbacks run, with what time step and how often. Each test puts a node on
 * a running scene, registers callbacks on it and drives the director by frames, by seconds or by
 * explicit time steps. The results are read from counters or a log that the callbacks fill by
 * reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"

using namespace engine;

namespace {

class Ticker : public Node {
public:
    ENGINE_CREATE_FUNC(Ticker)
    std::vector<std::string>* log = nullptr;
    // log is used without a check, so it must be set before scheduleUpdate() takes effect.
    void update(float) override { log->push_back("update"); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    Scene* scene = nullptr;
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, OrderInsideAStepIsUpdatesThenRepeatingThenOneShots) {
    auto* n = Ticker::create();
    n->log = &log;
    scene->addChild(n);
    // Registered in the reverse of the expected order, so the log shows that the kind of callback
    // decides and not the time of registration.
    n->scheduleOnce([&](float) { log.push_back("once"); }, 0, "once");
    n->schedule([&](float) { log.push_back("every"); }, "every");
    n->scheduleUpdate();
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "every", "once"}));
}

TEST_F(SchedulerTest, IntervalCallbacksGetTheRealTimeSinceTheyLastRan) {
    Node* n = Node::create();
    scene->addChild(n);
    std::vector<float> got;
    n->schedule([&](float dt) { got.push_back(dt); }, 0.1f, "tick");
    // The sum reaches 0.12 on the second step and fires, then starts again from zero. 0.03 is too
    // little, and 0.03 + 0.2 = 0.23 fires once, although two intervals fit into it.
    for (float dt : {0.06f, 0.06f, 0.03f, 0.2f}) Director::getInstance()->mainLoop(dt);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_NEAR(got[0], 0.12f, 1e-5);
    EXPECT_NEAR(got[1], 0.23f, 1e-5);
}

TEST_F(SchedulerTest, SchedulingAgainUnderTheSameKeyReplacesThePendingCall) {
    Node* n = Node::create();
    scene->addChild(n);
    n->scheduleOnce([&](float) { log.push_back("first"); }, 0.5f, "k");
    Director::getInstance()->stepSeconds(0.3f);
    // Replaced at 0.3 s, the first call misses its time of 0.5 s. The second is due at 0.3 + 0.5 =
    // 0.8 s, so the log is empty at 0.6 s and filled at 0.9 s.
    n->scheduleOnce([&](float) { log.push_back("second"); }, 0.5f, "k");
    Director::getInstance()->stepSeconds(0.3f);
    EXPECT_TRUE(log.empty());  // the first would have fired by now
    Director::getInstance()->stepSeconds(0.3f);
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    EXPECT_FALSE(n->isScheduled("k"));
}

TEST_F(SchedulerTest, OneShotRunsOnceAndRepeatCountsAreExact) {
    Node* n = Node::create();
    scene->addChild(n);
    int once = 0, thrice = 0;
    n->scheduleOnce([&](float) { ++once; }, 0.1f, "once");
    // The 2 counts repeats after the first run, so there are three runs in all. Two seconds leave
    // room for many more, which would show up in the count.
    n->schedule([&](float) { ++thrice; }, 0.1f, 2, 0, "thrice");
    Director::getInstance()->stepSeconds(2);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(thrice, 3);
}

TEST_F(SchedulerTest, CallbackAddedDuringAStepRunsFromTheNextStep) {
    Node* n = Node::create();
    scene->addChild(n);
    int inner = 0;
    // The outer callback adds the inner one in the middle of a step. It must not run in that same
    // step, so one frame gives 0 and the two after it give 2.
    n->scheduleOnce(
        [&](float) { n->schedule([&](float) { ++inner; }, "inner"); }, 0, "outer");
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(inner, 0);
    Director::getInstance()->stepFrames(2);
    EXPECT_EQ(inner, 2);
}

TEST_F(SchedulerTest, UnscheduleInsideItsOwnCallbackIsSafe) {
    Node* n = Node::create();
    scene->addChild(n);
    int runs = 0;
    // The callback removes its own entry while it is being run, so the scheduler has to finish the
    // call and then skip the entry in the next two frames.
    n->schedule(
        [&](float) {
            ++runs;
            n->unschedule("self");
        },
        "self");
    Director::getInstance()->stepFrames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(SchedulerTest, StoppedFrameLoopRunsNoSteps) {
    Node* n = Node::create();
    scene->addChild(n);
    int runs = 0;
    n->schedule([&](float) { ++runs; }, "t");
    Director::getInstance()->stopAnimation();
    Director::getInstance()->stepFrames(5);
    EXPECT_EQ(runs, 0);
    Director::getInstance()->startAnimation();
    // The five frames asked for while stopped are not saved up, so the count ends at 5 and not at
    // 10.
    Director::getInstance()->stepFrames(5);
    EXPECT_EQ(runs, 5);
}

}  // namespace
