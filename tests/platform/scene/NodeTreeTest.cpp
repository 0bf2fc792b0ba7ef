/*
 * Checks how nodes sort their children, pass on enter and exit hooks, convert between coordinate
 * spaces and move between parents. Hooks are observed through a probe node that writes its name
 * and the hook to the fixture's log, and only once a test has given it that log. Tests that need
 * running nodes start a scene on the shared director, which is reset after each test.
 */
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

class Probe : public Node {
public:
    ENGINE_CREATE_FUNC(Probe)
    std::vector<std::string>* log = nullptr;
    // The base call runs before the line is logged, so children reached through it are logged
    // ahead of this node.
    void onEnter() override {
        Node::onEnter();
        if (log) log->push_back(getName() + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        if (log) log->push_back(getName() + ":finish");
    }
    void onExit() override {
        Node::onExit();
        if (log) log->push_back(getName() + ":exit");
    }
};

class NodeTree : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }
    std::vector<std::string> log;
};

TEST_F(NodeTree, ChildrenSortByLocalZThenArrival) {
    Node* root = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    root->addChild(a, 5);
    root->addChild(b, -1);
    root->addChild(c, 5);
    ASSERT_EQ(root->getChildren().size(), 3u);
    EXPECT_EQ(root->getChildren()[0], b);
    EXPECT_EQ(root->getChildren()[1], a);
    EXPECT_EQ(root->getChildren()[2], c);
    // The z value stays at 5, but the call counts as a new arrival, so the order goes from b, a, c
    // to b, c, a.
    root->reorderChild(a, 5);  // re-arrives after c
    EXPECT_EQ(root->getChildren()[2], a);
}

TEST_F(NodeTree, EnterHooksRunInsideTheAdd) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Probe* p = Probe::create();
    p->setName("p");
    p->log = &log;
    bool finished = false;
    p->setOnEnterTransitionDidFinishCallback([&] { finished = true; });
    scene->addChild(p);
    EXPECT_EQ(log, (std::vector<std::string>{"p:enter", "p:finish"}));
    EXPECT_TRUE(finished);
    EXPECT_TRUE(p->isRunning());
}

TEST_F(NodeTree, WorldAndNodeSpaceRoundTrip) {
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setRotation(90);  // clockwise
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);
    // The child's offset (10, 0) is scaled by 2 to (20, 0), turned 90 degrees clockwise to (0,
    // -20) and moved by (100, 50), which gives (100, 30).
    Vec2 w = child->convertToWorldSpace(Vec2(0, 0));
    EXPECT_NEAR(w.x, 100, 1e-3);
    EXPECT_NEAR(w.y, 30, 1e-3);  // +x turned clockwise points down
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 0, 1e-3);
    EXPECT_NEAR(back.y, 0, 1e-3);
}

}  // namespace

TEST_F(NodeTree, ReparentOnTheRunningSceneSkipsTheHooksAndKeepsActions) {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Node* from = Node::create();
    Node* to = Node::create();
    scene->addChild(from);
    scene->addChild(to);
    Node* earlier = Node::create();
    to->addChild(earlier, 4);
    Probe* p = Probe::create();
    p->setName("p");
    Probe* inner = Probe::create();
    inner->setName("inner");
    p->addChild(inner);
    from->addChild(p, 4);
    // The logs are connected only after the first add, so its enter hooks are not recorded and the
    // log has to stay empty through the reparent.
    p->log = &log;
    inner->log = &log;
    int fired = 0;
    p->scheduleOnce([&](float) { ++fired; }, 0.05f, "once");
    const int refs = p->getReferenceCount();

    p->reparent(to);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(p->getParent(), to);
    EXPECT_EQ(from->getChildrenCount(), 0u);
    EXPECT_EQ(p->getReferenceCount(), refs);
    EXPECT_EQ(p->getLocalZOrder(), 4);
    // A new arrival: after the child of equal z already there.
    EXPECT_EQ(to->getChildren().back(), p);
    EXPECT_TRUE(p->isRunning() && inner->isRunning());
    // The call was due after 0.05 s and was scheduled under the old parent. It fires exactly once
    // here, so the move neither dropped nor doubled it.
    Director::getInstance()->stepSeconds(0.1f);
    EXPECT_EQ(fired, 1);

    // Off the scene and back onto it the passes run as for a remove and an add.
    Node* off = Node::create();
    off->retain();
    // off was never added to the scene, so p stops running and the exit pass goes through inner
    // first.
    p->reparent(off);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:exit", "p:exit"}));
    EXPECT_FALSE(p->isRunning());
    log.clear();
    // The frames stepped above have drained the pool and the test holds no reference to p, so
    // reparent has to carry it across without letting it be destroyed.
    p->reparent(from);
    EXPECT_EQ(log, (std::vector<std::string>{"inner:enter", "p:enter", "inner:finish", "p:finish"}));
    EXPECT_TRUE(inner->isRunning());
    EXPECT_EQ(off->getChildrenCount(), 0u);
    off->release();
}
