// The rules of the platform that the game relies on (platform/CONTRACT.md).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/AutoreleasePool.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventCustom.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerCustom.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"

using namespace engine;

namespace {

// Records its life cycle hooks in a shared log. Each override calls Node first and logs
// afterwards, so the lines of children reached through the base call come before this node's own.
class Hooked : public Node {
public:
    ENGINE_CREATE_FUNC(Hooked)
    std::vector<std::string>* log = nullptr;
    void onEnter() override {
        Node::onEnter();
        if (log) log->push_back(getName() + ".enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        if (log) log->push_back(getName() + ".finish");
    }
    // The callable is moved into a local before it runs, so it outlives the node if the call drops
    // the last reference. Nothing after f() may touch a member, since the node may be gone by
    // then.
    void onExit() override {
        Node::onExit();
        if (log) log->push_back(getName() + ".exit");
        // Runs once; taken out first, as it may free this node's owner.
        if (auto f = std::exchange(inExit, nullptr)) f();
    }
    ~Hooked() override {
        if (destroyed) *destroyed = true;
    }
    std::function<void()> inExit;
    // The destructor writes through this pointer, so the bool must outlive the node.
    bool* destroyed = nullptr;
};

class LifeCycleContract : public ::testing::Test {
protected:
    // The director is one shared instance; the reset keeps a scene started in one test from
    // reaching into the next.
    void TearDown() override { Director::getInstance()->reset(); }
    Hooked* hooked(const std::string& name) {
        auto* h = Hooked::create();
        h->setName(name);
        h->log = &log;
        return h;
    }
    // Held by the fixture and not by a test body, so a node whose exit hook runs during TearDown
    // still has a vector to write to.
    std::vector<std::string> log;
};

TEST_F(LifeCycleContract, AddToRunningParentRunsEnterHooksInsideTheAdd) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Hooked* parent = hooked("parent");
    // The parent is not running yet, so this add logs nothing. The later add to the scene sends
    // enter through the whole subtree before the first finish, and the "after add" marker shows
    // that both passes ended before addChild returned.
    parent->addChild(hooked("child"));
    scene->addChild(parent);
    log.push_back("after add");
    EXPECT_EQ(log, (std::vector<std::string>{"child.enter", "parent.enter", "child.finish", "parent.finish",
                                             "after add"}));
}

TEST_F(LifeCycleContract, NodesAddedBeforeTheSceneRunsEnterWhenItStarts) {
    Scene* scene = Scene::create();
    scene->addChild(hooked("early"));
    EXPECT_TRUE(log.empty());
    Director::getInstance()->runWithScene(scene);
    EXPECT_EQ(log, (std::vector<std::string>{"early.enter", "early.finish"}));
}

TEST_F(LifeCycleContract, RemovalWithCleanupStopsSchedulesOfTheWholeSubtree) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int ticks = 0;
    // The schedule sits on the child while the parent is the node removed, so the test fails if
    // cleanup does not go down the subtree.
    child->schedule([&](float) { ++ticks; }, "t");
    // Removal gives up the tree's reference, so the test holds one of its own until the scene has
    // taken the parent back.
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    scene->addChild(parent);
    parent->release();
    Director::getInstance()->stepFrames(3);
    EXPECT_EQ(ticks, 0);
    // Zero ticks alone could also mean a paused schedule; this shows that the entry itself is
    // gone.
    EXPECT_FALSE(child->isScheduled("t"));
}

TEST_F(LifeCycleContract, RemovalWithCleanupDropsEventListenersOfTheWholeSubtree) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    EventDispatcher* events = Director::getInstance()->getEventDispatcher();
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    scene->addChild(parent);
    int heard = 0;
    std::vector<EventListener*> listeners;
    for (Node* n : {parent, child}) {
        auto* touch = EventListenerTouchOneByOne::create();
        // The comma expression counts the call and then returns false. The touch stays unclaimed,
        // so the listener of the other node hears it too.
        touch->onTouchBegan = [&](Touch*, Event*) { return ++heard, false; };
        events->addEventListenerWithSceneGraphPriority(touch, n);
        auto* custom = EventListenerCustom::create("ping", [&](EventCustom*) { ++heard; });
        events->addEventListenerWithSceneGraphPriority(custom, n);
        listeners.insert(listeners.end(), {touch, custom});
    }
    events->touchBegan(1, {0, 0});
    events->touchEnded(1, {0, 0});
    events->dispatchCustomEvent("ping");
    // Two nodes with a touch and a custom listener each give 2 + 2 = 4 calls. The test stops here
    // on any other count, because the zero expected after the removal means something only if all
    // four worked before.
    ASSERT_EQ(heard, 4);

    parent->retain();
    parent->removeFromParentAndCleanup(true);
    scene->addChild(parent);
    parent->release();
    heard = 0;
    events->touchBegan(1, {0, 0});
    events->touchEnded(1, {0, 0});
    events->dispatchCustomEvent("ping");
    EXPECT_EQ(heard, 0);
    for (EventListener* l : listeners) EXPECT_FALSE(l->isRegistered());
}

TEST_F(LifeCycleContract, RemovalWithoutCleanupKeepsSchedulesForTheNextAdd) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    n->retain();
    n->removeFromParentAndCleanup(false);
    Director::getInstance()->stepFrames(3);
    EXPECT_EQ(ticks, 0);  // detached: waits
    scene->addChild(n);
    n->release();
    Director::getInstance()->stepFrames(3);
    // Three frames passed while detached and three after the add. The count is 3 and not 6, so
    // missed frames are not made up for.
    EXPECT_EQ(ticks, 3);
}

TEST_F(LifeCycleContract, ScheduleOnDetachedNodeStartsOnceAttached) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    // No parent holds n yet, and the frames stepped below drain the autorelease pool, so without
    // this reference n could be destroyed before it is added.
    n->retain();
    int ticks = 0;
    n->schedule([&](float) { ++ticks; }, "t");
    Director::getInstance()->stepFrames(2);
    EXPECT_EQ(ticks, 0);
    scene->addChild(n);
    n->release();
    Director::getInstance()->stepFrames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(LifeCycleContract, NodeRemovedInItsOwnScheduleStaysAliveUntilItReturns) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    bool ranAfter = false;
    // With a delay of 0 the callback fires in the next step. The position is written and read back
    // after the removal, so ranAfter turns true only if the callback got to its end with a usable
    // node.
    n->scheduleOnce(
        [&, n](float) {
            n->removeFromParent();  // drops the last reference held by the tree
            n->setPosition(1, 1);   // still alive here (ASan would catch a use after free)
            ranAfter = n->getPosition().x == 1;
        },
        0, "drop");
    Director::getInstance()->stepFrames(1);
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LifeCycleContract, NodeReleasedInItsOwnExitHookSurvivesTheHook) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Hooked* h = hooked("h");
    bool destroyed = false;
    h->destroyed = &destroyed;
    h->retain();  // its owner's reference
    scene->addChild(h);
    AutoreleasePool::getInstance()->clear();  // the owner's and the tree's are all it has
    // The owner hears of the exit and lets go of the node entirely: takes it
    // off the tree and drops its own reference, all inside the hook.
    bool aliveAtEndOfHook = false;
    // This hook runs inside the outer removeFromParent() below, and its own removeFromParent() is
    // a nested call on the same node. Both known references are dropped here, so the outer call
    // has to keep the node alive until it returns. The flag is read after the release to prove
    // that.
    h->inExit = [&, h] {
        h->removeFromParent();
        h->release();
        aliveAtEndOfHook = !destroyed;
    };
    h->removeFromParent();
    EXPECT_TRUE(aliveAtEndOfHook);
    EXPECT_TRUE(destroyed);  // and gone once the removal returned
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LifeCycleContract, FrameOrderIsSchedulerThenActionsThenAutoreleaseDrain) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    // Both wait for the next step; only the frame order decides who goes first.
    Node* temp = nullptr;
    n->scheduleOnce(
        [&](float) {
            log.push_back("scheduler");
            temp = Node::create();  // autoreleased: must live through this frame's later work
        },
        0, "make");
    n->runAction(CallFunc::create([&] {
        log.push_back("actions");
        // If the action ran first, temp would still be null. Returning here lets the log
        // comparison below report the wrong order instead of a crash on a null pointer.
        if (!temp) return;
        EXPECT_TRUE(AutoreleasePool::getInstance()->contains(temp));
        temp->retain();
    }));
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"scheduler", "actions"}));
    ASSERT_NE(temp, nullptr);
    // The node starts with the one reference owned by the pool, the action's retain makes it 2,
    // and the drain at the end of the frame takes it back to 1. That last one belongs to the test,
    // which releases it below.
    EXPECT_EQ(temp->getReferenceCount(), 1);  // the pool let go at the end of the frame
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(temp));
    temp->release();
}

}  // namespace
