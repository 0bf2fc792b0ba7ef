/*
 * Runs sequences, spawns and repeats on a node and checks when each child runs, how often, and
 * where the leftover of a step goes. The fixture supplies the node, its scene, the director and
 * step(), which drives the frame loop; probes note the progress they are given and their starts
 * and stops. An action's first step only starts it at time 0, so a test needs one step more than
 * the durations add up to. Callbacks write into locals of the test by reference and must not run
 * after it has returned.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/ActionTestScene.h"

using namespace engine;
using engine_test::ActionTestScene;
using engine_test::Probe;

namespace {

class CompositeActions : public ActionTestScene {};

TEST_F(CompositeActions, SequenceHandsLeftoverTimeToTheNextActionInTheSameStep) {
    struct Case {
        float dt;
        unsigned long long fireFrame;  // frame step in which the callback runs
        // Both moves together last 0.2 s: the start plus 12 steps of 1/60 makes 13, the start plus
        // 3 steps of 0.07 (0.21) makes 4.
        unsigned long long endFrame;   // frame step in which the sequence ends
    };
    // The first step is the start; 0.1 s is reached after 6 steps of 1/60 and
    // after 2 of 0.07 (0.14: 0.04 goes on into the second move).
    const Case cases[] = {{1.0f / 60, 7, 13}, {0.07f, 3, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "dt " << c.dt);
        // The moves are relative and the cases share one node, so each case must begin at the
        // origin.
        node->setPosition(0, 0);
        int fired = 0;
        unsigned long long firedAt = 0;
        Vec2 firedPos;
        const unsigned long long base = director->getTotalFrames();
        node->runAction(Sequence::create(MoveBy::create(0.1f, Vec2(10, 0)), CallFunc::create([&] {
                                             ++fired;
                                             // While a step is running the counter does not
                                             // include it yet, hence the + 1; the end is read
                                             // after step() has returned and needs none.
                                             firedAt = director->getTotalFrames() - base + 1;
                                             // Shows the first move settled at x 10 and the second
                                             // not begun, even when the step reaches 0.04 s past
                                             // the boundary.
                                             firedPos = node->getPosition();
                                         }),
                                         MoveBy::create(0.1f, Vec2(0, 10))));
        unsigned long long endedAt = 0;
        for (int i = 0; i < 40 && !endedAt; ++i) {
            step(c.dt);
            if (node->getNumberOfRunningActions() == 0) endedAt = director->getTotalFrames() - base;
        }
        EXPECT_EQ(fired, 1);
        EXPECT_EQ(firedAt, c.fireFrame);
        EXPECT_FLOAT_EQ(firedPos.x, 10);
        EXPECT_FLOAT_EQ(firedPos.y, 0);
        EXPECT_EQ(endedAt, c.endFrame);
        EXPECT_FLOAT_EQ(node->getPositionX(), 10);
        EXPECT_FLOAT_EQ(node->getPositionY(), 10);
        step(c.dt, 10);
        EXPECT_EQ(fired, 1);
    }
}

TEST_F(CompositeActions, EndingActionGetsOneUpdateOfOneAndTheNextTheLeftover) {
    // Held here: the probes are read after the sequence has let them go.
    RefPtr<Probe> first = Probe::create(0.1f);
    RefPtr<Probe> second = Probe::create(0.1f);
    node->runAction(Sequence::create(first.get(), second.get()));
    step(0.07f, 3);
    ASSERT_EQ(first->progress.size(), 3u);
    EXPECT_FLOAT_EQ(first->progress[0], 0);
    // 0.07 / 0.1 is 0.7. The next step reaches 0.14, so the first probe gets exactly 1 and the
    // second the 0.04 s left, which is 0.4 of its length.
    EXPECT_NEAR(first->progress[1], 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(first->progress[2], 1);
    ASSERT_EQ(second->progress.size(), 1u);
    EXPECT_NEAR(second->progress[0], 0.4f, 1e-5f);
    EXPECT_NEAR(second->elapsed[0], 0.04f, 1e-5f);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->starts, 1);
    step(0.07f, 2);
    EXPECT_EQ(std::count(first->progress.begin(), first->progress.end(), 1.0f), 1);
    EXPECT_EQ(std::count(second->progress.begin(), second->progress.end(), 1.0f), 1);
    EXPECT_EQ(first->stops, 1);
    EXPECT_EQ(second->stops, 1);
}

TEST_F(CompositeActions, LongStepFiresEveryInstantOnceInOrder) {
    std::vector<std::string> log;
    auto say = [&](const char* s) { return CallFunc::create([&log, s] { log.push_back(s); }); };
    node->runAction(Sequence::create(say("start"), DelayTime::create(0.1f), say("a"), say("b"), Hide::create(),
                                     DelayTime::create(0.1f), say("c"), MoveBy::create(0.1f, Vec2(10, 0)), say("end")));
    step(1.0f / 60);  // the start: only what lies at time 0 runs
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(node->isVisible());
    // Far beyond the 0.3 s of the two delays and the move, so this one step has to pass through
    // every remaining child, the hide included.
    step(5.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "a", "b", "c", "end"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_FLOAT_EQ(node->getPositionX(), 10);
    step(1.0f, 3);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(CompositeActions, SequenceListForms) {
    std::vector<FiniteTimeAction*> list{MoveBy::create(0.25f, Vec2(1, 0)), nullptr, MoveBy::create(0.25f, Vec2(2, 0))};
    auto* fromVector = Sequence::create(list);
    ASSERT_NE(fromVector, nullptr);
    EXPECT_EQ(fromVector->getActionCount(), 2u);  // the failed create is left out
    EXPECT_FLOAT_EQ(fromVector->getDuration(), 0.5f);
    auto* braced = Sequence::create({DelayTime::create(1), Show::create()});
    EXPECT_FLOAT_EQ(braced->getDuration(), 1);
    // Sequences nest: 0.5 s, an instant and 1 s make 1.5 s, within the 1.75 s that follow the
    // start step.
    node->runAction(Sequence::create(fromVector, Show::create(), braced));
    step(0.25f, 8);
    EXPECT_FLOAT_EQ(node->getPositionX(), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActions, SpawnRunsSideBySideAndLastsAsLongAsTheLongest) {
    RefPtr<Probe> shortOne = Probe::create(0.5f);
    bool fired = false;
    node->runAction(Spawn::create(MoveBy::create(0.5f, Vec2(100, 0)), ScaleTo::create(1.0f, 2), shortOne.get(),
                                  CallFunc::create([&] { fired = true; })));
    step(0.25f);
    EXPECT_TRUE(fired);  // an instant runs at the start
    // 0.5 s in: the move is at its end, the scale halfway from 1 to 2, and the spawn still runs
    // for its 1 s child.
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getScale(), 1.5f);
    EXPECT_EQ(shortOne->stops, 1);  // ended at its own time
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getScale(), 2);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shortOne->stops, 1);
    EXPECT_EQ(std::count(shortOne->progress.begin(), shortOne->progress.end(), 1.0f), 1);
}

TEST_F(CompositeActions, RepeatRestartsItsActionAndCarriesTimeOver) {
    int rounds = 0;
    auto* rep = Repeat::create(Sequence::create(MoveBy::create(0.2f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; })), 3);
    EXPECT_NEAR(rep->getDuration(), 0.6f, 1e-6f);
    node->runAction(rep);
    step(0.25f, 2);  // 0.25 s: one round and 0.05 s of the next
    EXPECT_EQ(rounds, 1);
    // 10 from the full round plus 10 * 0.05 / 0.2 = 2.5 from the next.
    EXPECT_NEAR(node->getPositionX(), 12.5f, 1e-3f);
    step(0.25f);
    EXPECT_EQ(rounds, 2);
    EXPECT_NEAR(node->getPositionX(), 25, 1e-3f);
    // 0.75 s is past the 0.6 s total; the surplus must not begin a fourth round, so x stops at 30.
    step(0.25f);
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // One huge step still runs every round once; instants repeat at once.
    rounds = 0;
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.2f), CallFunc::create([&] { ++rounds; })), 4));
    node->runAction(Repeat::create(CallFunc::create([&] { rounds += 10; }), 2));
    step(0.25f);
    // Both calls of the instant repeat, worth 10 each, fall into the start step; the delayed one
    // has finished no round yet.
    EXPECT_EQ(rounds, 20);
    step(30.0f);
    EXPECT_EQ(rounds, 24);
}

TEST_F(CompositeActions, RepeatForeverKeepsGoingWithoutLosingTime) {
    int rounds = 0;
    auto* loop = RepeatForever::create(Sequence::create(MoveBy::create(0.25f, Vec2(10, 0)),
                                                        MoveBy::create(0.25f, Vec2(-10, 0)),
                                                        CallFunc::create([&] { ++rounds; })));
    node->runAction(loop);
    step(0.125f);
    for (int i = 1; i <= 200; ++i) {
        step(0.125f, 4);
        // Four steps of 0.125 s are exactly one round, and these values are exact in binary, so a
        // drift would come from time dropped between rounds.
        ASSERT_EQ(rounds, i);
        ASSERT_NEAR(node->getPositionX(), 0, 1e-3f);
    }
    EXPECT_FALSE(loop->isDone());
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // Uneven steps that straddle the rounds: 0.375 s steps, 0.5 s rounds.
    rounds = 0;
    // The endless loop would otherwise go on moving the node and counting rounds.
    node->stopAllActions();
    node->setPosition(0, 0);
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), CallFunc::create([&] { ++rounds; }))));
    step(0.375f);
    step(0.375f, 4);  // 1.5 s
    EXPECT_EQ(rounds, 3);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    step(0.375f);  // 1.875 s: three quarters into the fourth round
    EXPECT_NEAR(node->getPositionX(), 37.5f, 1e-3f);
}

// A round of length 0 uses up no time, so handing leftover time on would loop without end inside
// one step. The rule is one round per step, the start step included.
TEST_F(CompositeActions, RepeatForeverOfNoLengthRunsOncePerStep) {
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(CallFunc::create([&] { ++calls; }))));
    step(1.0f / 60, 5);
    EXPECT_EQ(calls, 5);
}

// Counts its destruction, so a test can see when the node really goes.
class Mortal : public Node {
public:
    ENGINE_CREATE_FUNC(Mortal)
    ~Mortal() override {
        if (gone) *gone = true;
    }
    // Set by the test that wants to know; null means no one does. The flag must outlive the node.
    bool* gone = nullptr;
};

TEST_F(CompositeActions, RemoveSelfInsideASequenceRemovesTheNodeAfterTheStep) {
    bool gone = false;
    std::vector<std::string> log;
    auto* m = Mortal::create();
    m->gone = &gone;
    scene->addChild(m);
    // A second action on the same node runs after the sequence in the step.
    m->runAction(MoveBy::create(1, Vec2(10, 0)));
    m->runAction(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { log.push_back("before"); }),
                                  RemoveSelf::create(), CallFunc::create([&] { log.push_back("after"); })));
    m->runAction(Spawn::create(DelayTime::create(0.5f), Sequence::create(DelayTime::create(0.1f), RemoveSelf::create())));
    step(0.25f);
    EXPECT_EQ(m->getParent(), scene);
    step(0.25f);
    // Removal with cleanup stopped the rest of the sequence and every other
    // action of the node; the node itself went when the step returned.
    EXPECT_EQ(log, (std::vector<std::string>{"before"}));
    EXPECT_TRUE(gone);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // The node is destroyed by now, so the manager is asked instead of m.
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 0u);
    step(0.25f, 4);
}

} // namespace
