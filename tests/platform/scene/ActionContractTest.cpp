/*
 * Runs actions on nodes in a test scene, advances time by hand with step, and checks the resulting
 * positions, counts and call order. An action's first step only starts it at zero progress, and
 * later steps add their time, so the expected values lag one step behind the total time stepped.
 * The tests cover stopping by tag and from callbacks, detaching nodes with and without cleanup,
 * and the order in which actions are stepped. For that order, a probe action writes its id to a
 * log at each update.
 */
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "tests/support/ActionTestScene.h"

using namespace engine;
using engine_test::ActionTestScene;

namespace {

// Platform rules for actions that the game builds on: tags, stopping from
// inside a callback, and what removal from the tree does to running actions.
class ActionContract : public ActionTestScene {};

TEST_F(ActionContract, ActionsAreFoundAndStoppedByTag) {
    auto tagged = [](Action* a, int tag) {
        a->setTag(tag);
        return a;
    };
    node->runAction(tagged(MoveBy::create(1, Vec2(10, 0)), 1005));
    node->runAction(tagged(ScaleTo::create(1, 2), 1005));
    node->runAction(tagged(RotateBy::create(1, 90), 1007));
    step(0.25f);
    ASSERT_NE(node->getActionByTag(1005), nullptr);
    EXPECT_EQ(node->getActionByTag(1001), nullptr);

    // Tags need not be unique. This call removes a single match, so one of the two actions tagged
    // 1005 stays, while stopAllActionsByTag below removes the rest.
    node->stopActionByTag(1005);  // one of the two
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_NE(node->getActionByTag(1005), nullptr);
    node->runAction(tagged(FadeOut::create(1), 1005));
    node->stopAllActionsByTag(1005);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(node->getActionByTag(1005), nullptr);
    // With the earlier step these make one start and four quarters of a second, just enough to
    // finish the rotation. Opacity stays at 255 because the fade was stopped before its first
    // step.
    step(0.25f, 4);
    EXPECT_FLOAT_EQ(node->getRotation(), 90);
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(ActionContract, StopAllActionsInsideACallFuncOfTheSameNodeIsSafe) {
    int calls = 0;
    node->runAction(RepeatForever::create(MoveBy::create(0.5f, Vec2(10, 0))));
    node->runAction(Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                         ++calls;
                                         node->stopAllActions();
                                     }),
                                     MoveBy::create(0.5f, Vec2(0, 100))));
    // Both callbacks fall due in the same step, at 0.25 seconds. The first one, started earlier,
    // must also keep this one from running, although it sits inside a Spawn that is due later in
    // that step.
    node->runAction(Spawn::create(ScaleTo::create(1, 3), Sequence::create(DelayTime::create(0.25f), CallFunc::create([&] {
                                                              ++calls;
                                                              node->stopAllActions();
                                                          }))));
    step(0.25f, 2);
    EXPECT_EQ(calls, 1);  // the first callback stopped the second one too
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // The endless move may already have shifted x, so the position is recorded rather than
    // assumed. A y of 0 shows that the move queued after the first callback never began.
    const Vec2 at = node->getPosition();
    step(0.25f, 8);
    EXPECT_EQ(node->getPosition(), at);
    EXPECT_FLOAT_EQ(node->getPositionY(), 0);
}

TEST_F(ActionContract, ActionOnADetachedNodeStartsOnceItIsAttached) {
    // No parent owns this node yet, so the RefPtr keeps it alive through the steps before it is
    // attached.
    RefPtr<Node> loose = Node::create();
    loose->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    step(0.25f, 4);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    EXPECT_EQ(loose->getNumberOfRunningActions(), 1u);
    scene->addChild(loose.get());
    step(0.25f);  // the start
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0);
    step(0.25f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 50);
    step(0.25f);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 100);
}

TEST_F(ActionContract, RemovalWithoutCleanupPausesActionsUntilReAdded) {
    Node* child = Node::create();
    node->addChild(child);
    // Removal drops the scene's reference, so this one keeps the node, and through it the child,
    // alive until it is added again.
    RefPtr<Node> keep = node;
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    child->runAction(RotateBy::create(1, 100));
    step(0.25f, 2);
    node->removeFromParentAndCleanup(false);
    step(0.25f, 8);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_FLOAT_EQ(child->getRotation(), 25);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 1u);
    scene->addChild(node);
    // Resuming costs no new start step: the first step after the return moves straight on from 25
    // to 50.
    step(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    EXPECT_FLOAT_EQ(child->getRotation(), 50);
    step(0.25f, 2);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(child->getRotation(), 100);
}

TEST_F(ActionContract, RemovalWithCleanupStopsActions) {
    Node* child = Node::create();
    node->addChild(child);
    RefPtr<Node> keep = node;
    bool fired = false;
    node->runAction(MoveBy::create(1, Vec2(100, 0)));
    child->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { fired = true; })));
    step(0.25f, 2);
    // Cleanup reaches the child as well. Its callback was due at 0.5 seconds and only 0.25 had
    // counted, so it must stay silent even after the node returns.
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    scene->addChild(node);
    step(0.25f, 8);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_FALSE(fired);
}

// A probe that also writes its id to a shared log at every step.
class OrderProbe : public engine_test::Probe {
public:
    // The duration of 100 keeps a probe from finishing during the short steps here. The log is
    // borrowed and must outlive the probe's updates. If init fails, the object is deleted and null
    // is returned.
    static OrderProbe* create(std::vector<int>* log, int id) {
        auto* p = new (std::nothrow) OrderProbe();
        if (p && p->initWithDuration(100)) {
            p->_log = log;
            p->_id = id;
            p->autorelease();
            return p;
        }
        delete p;
        return nullptr;
    }
    void update(float t) override {
        Probe::update(t);
        _log->push_back(_id);
    }

private:
    std::vector<int>* _log = nullptr;
    int _id = 0;
};

TEST_F(ActionContract, ActionsStepInTheOrderStartedAcrossNodesAndRemovals) {
    Node* other = Node::create();
    scene->addChild(other);
    std::vector<int> log;
    node->runAction(OrderProbe::create(&log, 1));
    other->runAction(OrderProbe::create(&log, 2));
    Action* three = node->runAction(OrderProbe::create(&log, 3));
    other->runAction(OrderProbe::create(&log, 4));
    // A single step is enough to log new probes, because the start step already calls update.
    step(0.1f);
    EXPECT_EQ(log, (std::vector<int>{1, 2, 3, 4}));

    log.clear();
    other->stopAllActions();
    node->stopAction(three);
    other->runAction(OrderProbe::create(&log, 5));
    node->runAction(OrderProbe::create(&log, 6));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(director->getActionManager()->getNumberOfRunningActions(), 3u);
    step(0.1f);
    // Order follows the start across nodes. Grouping by node would give 1, 6, 5 instead.
    EXPECT_EQ(log, (std::vector<int>{1, 5, 6}));

    // Many starts and stops between two frames leave only the last ones running, in order.
    log.clear();
    for (int i = 0; i < 300; ++i) {
        Action* a = other->runAction(OrderProbe::create(&log, 100 + i));
        // Every third probe survives, ids 100, 103 and so on up to 397. These 100 and probe 5 make
        // the 101 expected below.
        if (i % 3 != 0) other->stopAction(a);
    }
    EXPECT_EQ(other->getNumberOfRunningActions(), 101u);
    node->stopAllActions();
    step(0.1f);
    // An assert rather than an expect, because the lines after it read log entries that exist only
    // if the size is right.
    ASSERT_EQ(log.size(), 101u);
    EXPECT_EQ(log.front(), 5);
    for (std::size_t i = 1; i < log.size(); ++i) EXPECT_EQ(log[i], 100 + 3 * static_cast<int>(i - 1));
}

} // namespace
