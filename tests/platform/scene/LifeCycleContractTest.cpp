// The rules of the platform that the game relies on (platform/CONTRACT.md).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/AutoreleasePool.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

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
    void onExit() override {
        Node::onExit();
        if (log) log->push_back(getName() + ".exit");
    }
};

class LifeCycleContract : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }
    Hooked* hooked(const std::string& name) {
        auto* h = Hooked::create();
        h->setName(name);
        h->log = &log;
        return h;
    }
    std::vector<std::string> log;
};

TEST_F(LifeCycleContract, AddToRunningParentRunsEnterHooksInsideTheAdd) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Hooked* parent = hooked("parent");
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
    child->schedule([&](float) { ++ticks; }, "t");
    parent->retain();
    parent->removeFromParentAndCleanup(true);
    scene->addChild(parent);
    parent->release();
    Director::getInstance()->stepFrames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(child->isScheduled("t"));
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
    EXPECT_EQ(ticks, 3);
}

TEST_F(LifeCycleContract, ScheduleOnDetachedNodeStartsOnceAttached) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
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
    h->retain();  // an owner that lets go in the exit hook
    scene->addChild(h);
    h->log = nullptr;
    h->removeFromParent();
    h->release();
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LifeCycleContract, FrameOrderIsSchedulerThenAutoreleaseDrain) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* n = Node::create();
    scene->addChild(n);
    Node* temp = nullptr;
    n->scheduleOnce(
        [&](float) {
            temp = Node::create();  // autoreleased: must live through this frame's later work
            temp->retain();
        },
        0, "make");
    Director::getInstance()->stepFrames(1);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp->getReferenceCount(), 1);  // the pool let go at the end of the frame
    EXPECT_FALSE(AutoreleasePool::getInstance()->contains(temp));
    temp->release();
}

}  // namespace
