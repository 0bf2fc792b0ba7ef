// Touch rules of the platform that the game relies on (platform/CONTRACT.md).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "tests/support/TouchProbe.h"

using namespace engine;
using namespace tt_test;

namespace {

// Listeners on nodes are offered touches only while their node is in the scene the director runs,
// so the tests build their trees under the scene returned here. Callers do not release it.
Scene* runScene() {
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    return scene;
}

// Tells when it is destroyed.
class Mortal : public Node {
public:
    ENGINE_CREATE_FUNC(Mortal)
    ~Mortal() override {
        if (destroyed) *destroyed = true;
    }
    // Borrowed and null until a test sets it. The flag must outlive the node, because the
    // destructor writes through it.
    bool* destroyed = nullptr;
};

class TouchContract : public ::testing::Test {
protected:
    // The director is shared by the whole process, so a scene or listener left behind would reach
    // into the next test.
    void TearDown() override { Director::getInstance()->reset(); }
};

}  // namespace

// Higher global z is asked first. Within one global z the order is the reverse of drawing, which
// visits children of negative z, then the node itself, then its other children, with siblings of
// equal z in order of arrival. No listener here claims the touch, so each one is offered it and
// the log shows the complete order.
TEST_F(TouchContract, TouchListenersRunInReverseDrawingOrder) {
    struct Case {
        const char* what;
        std::function<void(Scene*, Log&)> build;
        Log expected;  // the order the listeners are offered a touch
    };
    const std::vector<Case> cases = {
        {"siblings by local z, then arrival",
         [](Scene* s, Log& log) {
             // a and c share z 1; c arrived later, is drawn over a and is asked first. b at z 0
             // comes last although it arrived before c.
             for (auto [name, z] : {std::pair{"a", 1}, {"b", 0}, {"c", 1}}) {
                 Node* n = named(name);
                 s->addChild(n, z);
                 listen(n, log);
             }
         },
         {"c:began1", "a:began1", "b:began1"}},
        {"a child above its parent",
         [](Scene* s, Log& log) {
             Node* p = named("parent");
             Node* c = named("child");
             s->addChild(p);
             p->addChild(c);
             listen(p, log);
             listen(c, log);
         },
         {"child:began1", "parent:began1"}},
        {"a negative z child below its parent, the rest above",
         [](Scene* s, Log& log) {
             Node* p = named("parent");
             s->addChild(p);
             Node* under = named("under");
             Node* over = named("over");
             p->addChild(over, 0);
             p->addChild(under, -1);
             // Registration runs parent, under, over, which is neither the drawing order (under,
             // parent, over) nor its reverse, so the expected list can come only from the tree.
             for (Node* n : {p, under, over}) listen(n, log);
         },
         {"over:began1", "parent:began1", "under:began1"}},
        {"the subtree of a negative z child stays below the parent",
         [](Scene* s, Log& log) {
             Node* p = named("parent");
             Node* under = named("under");
             Node* grand = named("grand");
             s->addChild(p);
             p->addChild(under, -1);
             // The z of 3 counts only among the children of under. Drawing goes under, grand,
             // parent, so grand cannot rise above the parent.
             under->addChild(grand, 3);
             for (Node* n : {grand, under, p}) listen(n, log);
         },
         {"parent:began1", "grand:began1", "under:began1"}},
        {"global z over the whole tree",
         [](Scene* s, Log& log) {
             Node* low = named("low");
             Node* deep = named("deep");
             Node* high = named("high");
             Node* sunk = named("sunk");
             s->addChild(low, 0);
             low->addChild(deep);
             // Global z outranks the tree: deep at 1 passes high, whose branch has local z 5, and
             // sunk at -1 falls below low in spite of its high parent. high and low, both at 0,
             // keep their tree order.
             deep->setGlobalZOrder(1);
             s->addChild(high, 5);
             high->addChild(sunk);
             sunk->setGlobalZOrder(-1);
             for (Node* n : {low, deep, high, sunk}) listen(n, log);
         },
         {"deep:began1", "high:began1", "low:began1", "sunk:began1"}},
        {"fixed priorities below zero first, above zero last",
         [](Scene* s, Log& log) {
             Node* n = named("node");
             s->addChild(n);
             listen(n, log);
             // Lower numbers run earlier and node listeners stand at zero between them, giving -9,
             // -1, node, 1, whatever the order of registration.
             dispatcher()->addEventListenerWithFixedPriority(oneByOne(log, "after", false, false), 1);
             dispatcher()->addEventListenerWithFixedPriority(oneByOne(log, "before", false, false), -1);
             dispatcher()->addEventListenerWithFixedPriority(oneByOne(log, "first", false, false), -9);
         },
         {"first:began1", "before:began1", "node:began1", "after:began1"}},
        {"listeners of one node in registration order",
         [](Scene* s, Log& log) {
             Node* n = named("node");
             s->addChild(n);
             // On a single node the earlier listener goes first, the opposite of siblings, where
             // the later arrival wins.
             dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne(log, "one", false, false), n);
             dispatcher()->addEventListenerWithSceneGraphPriority(oneByOne(log, "two", false, false), n);
         },
         {"one:began1", "two:began1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        c.build(runScene(), log);
        tap();
        EXPECT_EQ(log, c.expected);
        // Fixed-priority listeners belong to no node, so they must be cleared here as well, or
        // they would write into a later case.
        Director::getInstance()->reset();
    }
}

TEST_F(TouchContract, TouchOrderFollowsChangesMadeAfterRegistration) {
    Scene* s = runScene();
    Log log;
    Node* a = named("a");
    Node* b = named("b");
    s->addChild(a);
    s->addChild(b);
    listen(a, log);
    listen(b, log);
    tap();
    EXPECT_EQ(log, (Log{"b:began1", "a:began1"}));
    log.clear();
    // Both nodes stood at z 0 when they registered, and a tap has already used that order, so this
    // change must count without registering again.
    a->setLocalZOrder(1);
    tap();
    EXPECT_EQ(log, (Log{"a:began1", "b:began1"}));
    log.clear();
    // A global z of 2 beats the local z of 1 that has just put a in front.
    b->setGlobalZOrder(2);
    tap();
    EXPECT_EQ(log, (Log{"b:began1", "a:began1"}));
}

TEST_F(TouchContract, TouchOrderFollowsTreeChangesBetweenTouches) {
    // Each case taps once, changes the tree, and taps again: the second tap
    // must see the tree as it is now, not as the first one found it.
    struct Case {
        const char* what;
        std::function<void(Scene*, Log&)> change;
        Log expected;  // the order of the second tap
    };
    // low(0) > a, high(0) > b, and c at z 2 with g(0) under it.
    auto find = [](Scene* s, const char* name) { return s->seekByName(name); };
    // The retain keeps the node alive between parents, when nothing else may hold it. Cleanup is
    // false so that its listeners stay registered for the second tap. Adding a node back also
    // makes it the latest arrival: low returned at z 0 is drawn after high, so a then comes ahead
    // of b.
    auto move = [](Node* n, Node* to, int z) {
        n->retain();
        n->removeFromParentAndCleanup(false);
        to->addChild(n, z);
        n->release();
    };
    // The tree starts out drawn as low, a, high, b, c, g, which gives the touch order g, c, b, a.
    // Each expected list reverses the drawing order after the change. With low raised to 5,
    // drawing runs high, b, c, g, low, a, so the touch goes to a, g, c, b.
    const std::vector<Case> cases = {
        {"an ancestor's local z raised", [&](Scene* s, Log&) { find(s, "low")->setLocalZOrder(5); },
         {"a:began1", "g:began1", "c:began1", "b:began1"}},
        {"an ancestor's local z made negative",
         [&](Scene* s, Log&) { find(s, "g")->setLocalZOrder(-1); },
         {"c:began1", "g:began1", "b:began1", "a:began1"}},
        {"a node moved under a higher branch", [&](Scene* s, Log&) { move(find(s, "a"), find(s, "c"), 0); },
         {"a:began1", "g:began1", "c:began1", "b:began1"}},
        {"a node moved below its old parent", [&](Scene* s, Log&) { move(find(s, "g"), find(s, "low"), -1); },
         {"c:began1", "b:began1", "a:began1", "g:began1"}},
        {"a global z set deep in the tree", [&](Scene* s, Log&) { find(s, "a")->setGlobalZOrder(1); },
         {"a:began1", "g:began1", "c:began1", "b:began1"}},
        {"a node taken off the scene", [&](Scene* s, Log&) { find(s, "c")->removeFromParentAndCleanup(false); },
         {"b:began1", "a:began1"}},
        {"a new listener on a node that then moves",
         [&](Scene* s, Log& log) {
             Node* d = named("d");
             find(s, "low")->addChild(d);
             listen(d, log);
             // d registered while under low but ends up under c at z 1, above g at 0, so it must
             // be asked first.
             move(d, find(s, "c"), 1);
         },
         {"d:began1", "g:began1", "c:began1", "b:began1", "a:began1"}},
        {"a branch put back on its parent at the same z", [&](Scene* s, Log&) { move(find(s, "low"), s, 0); },
         {"g:began1", "c:began1", "a:began1", "b:began1"}},
        {"a branch off the scene added to it after a touch",
         [&](Scene* s, Log& log) {
             Node* branch = named("branch");
             Node* d = named("d");
             branch->addChild(d);
             listen(d, log);
             // branch is still off the scene, so this touch passes d over. d must nevertheless
             // find its proper place once the branch is added.
             tap();
             log.clear();
             s->addChild(branch, 3);
         },
         {"d:began1", "g:began1", "c:began1", "b:began1", "a:began1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene* s = runScene();
        Log log;
        Node* low = named("low");
        Node* high = named("high");
        Node* cNode = named("c");
        s->addChild(low, 0);
        s->addChild(high, 0);
        s->addChild(cNode, 2);
        low->addChild(named("a"));
        high->addChild(named("b"));
        cNode->addChild(named("g"), 0);
        // low and high get no listener and so never appear in a log; they matter only as ancestors
        // of a and b.
        for (const char* name : {"a", "b", "c", "g"}) listen(find(s, name), log);
        tap();
        EXPECT_EQ(log, (Log{"g:began1", "c:began1", "b:began1", "a:began1"}));
        log.clear();
        // The log is passed along because one change registers a new listener and another taps
        // once itself and has to clear the result.
        c.change(s, log);
        tap();
        EXPECT_EQ(log, c.expected);
        Director::getInstance()->reset();
    }
}

TEST_F(TouchContract, OrderChangedInsideATouchCountsFromTheNextOne) {
    // The top listener sends itself to the bottom while it is being offered
    // the touch: this touch keeps the order it began with.
    Scene* s = runScene();
    Log log;
    Node* top = named("top");
    Node* bottom = named("bottom");
    s->addChild(bottom, 0);
    s->addChild(top, 1);
    auto* l = listen(top, log);
    // Replaces the callback that listen installed. Returning false leaves the touch unclaimed, so
    // it goes on to bottom. Sorting again in the middle of the touch could offer it to a listener
    // twice or skip one.
    l->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top");
        top->setLocalZOrder(-1);
        return false;
    };
    listen(bottom, log);
    tap();
    EXPECT_EQ(log, (Log{"top", "bottom:began1"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"bottom:began1", "top"}));
}

TEST_F(TouchContract, TouchOrderSurvivesAnUnorderedGlobalZ) {
    // A global z that is not a number sorts as zero; the others keep their order.
    Scene* s = runScene();
    Log log;
    Log expected;
    for (int i = 0; i < 40; ++i) {
        Node* n = named(std::to_string(i));
        s->addChild(n, i);
        // NaN compares false with every number, so sorting on it directly has no consistent order.
        // Multiples of 3 get NaN, other odd numbers 1 and other even numbers -1: node 3 has NaN,
        // node 5 has 1 and node 4 has -1.
        n->setGlobalZOrder(i % 3 == 0 ? std::nanf("") : static_cast<float>(i % 2 ? 1 : -1));
        listen(n, log);
    }
    // Lists the global z groups from 1 down to -1, with NaN counted as 0, and each group from the
    // highest local z down. The list begins 37, 35, 31, since 39 and 33 are multiples of 3 and
    // belong to the middle group.
    for (int z : {1, 0, -1})
        for (int i = 39; i >= 0; --i)
            if ((i % 3 == 0 ? 0 : i % 2 ? 1 : -1) == z) expected.push_back(std::to_string(i) + ":began1");
    tap();
    EXPECT_EQ(log, expected);
}

TEST_F(TouchContract, TopMostGetsTouchFirstAndSwallows) {
    Scene* s = runScene();
    Log log;
    Node* top = named("top");
    Node* bottom = named("bottom");
    s->addChild(bottom, 0);
    s->addChild(top, 1);
    auto* topListener = listen(top, log, true, true);
    listen(bottom, log, true, false);
    Log all;
    auto* everything = EventListenerTouchAllAtOnce::create();
    everything->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { all.push_back("began"); };
    everything->onTouchesEnded = [&](const std::vector<Touch*>&, Event*) { all.push_back("ended"); };
    // Priority 1 places this listener after the nodes, so it also shows whether a touch got past
    // them.
    dispatcher()->addEventListenerWithFixedPriority(everything, 1);

    dispatcher()->touchBegan(1, {5, 5});
    // Only the listener that claimed touch 1 at its beginning is told how it goes on.
    dispatcher()->touchMoved(1, {6, 6});
    dispatcher()->touchEnded(1, {6, 6});
    EXPECT_EQ(log, (Log{"top:began1", "top:moved1", "top:ended1"}));
    EXPECT_TRUE(all.empty());

    // Claiming without swallowing shares the touch with everything below.
    log.clear();
    topListener->setSwallowTouches(false);
    // Claims are made when a touch begins, so the changed swallow setting is tried with a new
    // touch. Both nodes claim it and both follow it to the end, top first.
    dispatcher()->touchBegan(2, {5, 5});
    dispatcher()->touchEnded(2, {5, 5});
    EXPECT_EQ(log, (Log{"top:began2", "bottom:began2", "top:ended2", "bottom:ended2"}));
    EXPECT_EQ(all, (Log{"began", "ended"}));
}

TEST_F(TouchContract, InvisibleAncestorBlocksTouches) {
    // grand > parent > node, and `below` under them all.
    for (const char* hidden : {"node", "parent", "grand"}) {
        SCOPED_TRACE(hidden);
        Scene* s = runScene();
        Log log;
        Node* below = named("below");
        Node* grand = named("grand");
        Node* parent = named("parent");
        Node* node = named("node");
        s->addChild(below, 0);
        s->addChild(grand, 1);
        grand->addChild(parent);
        parent->addChild(node);
        listen(below, log);
        listen(node, log, true, true);
        // Hiding parent or grand leaves the node's own flag set, so the dispatcher has to look at
        // the ancestors too. The node would swallow the touch if it were offered it, so an entry
        // from below proves that it was skipped.
        s->seekByName(hidden)->setVisible(false);
        tap();
        EXPECT_EQ(log, (Log{"below:began1"}));
        log.clear();
        s->seekByName(hidden)->setVisible(true);
        tap();
        EXPECT_EQ(log, (Log{"node:began1", "node:ended1"}));
        Director::getInstance()->reset();
    }
}

TEST_F(TouchContract, NodeNotOnTheRunningSceneGetsNoTouch) {
    Scene* s = runScene();
    Log log;
    Node* loose = named("loose");  // never added
    listen(loose, log, true);
    Node* node = named("node");
    // Holds the node while it has no parent during the removals below; the release at the end pays
    // it back.
    node->retain();
    s->addChild(node);
    listen(node, log, true);

    node->removeFromParentAndCleanup(false);  // keeps its listener
    tap();
    EXPECT_TRUE(log.empty());
    // Putting the node back is enough, with no new registration.
    s->addChild(node);
    tap();
    EXPECT_EQ(log, (Log{"node:began1", "node:ended1"}));

    log.clear();
    // A paused node stays on the scene and keeps its listener, but is offered nothing until
    // resume.
    node->pause();
    tap();
    EXPECT_TRUE(log.empty());
    node->resume();
    tap();
    EXPECT_EQ(log, (Log{"node:began1", "node:ended1"}));

    // Even a running tree gets none unless it is the director's scene.
    log.clear();
    node->removeFromParentAndCleanup(false);
    Scene* other = Scene::create();
    other->addChild(node);
    // Called by hand so that the tree runs without being the director's scene.
    other->onEnter();
    // Without this check the empty log below could simply mean that the node was not running.
    ASSERT_TRUE(node->isRunning());
    tap();
    EXPECT_TRUE(log.empty());
    other->onExit();
    node->release();
}

TEST_F(TouchContract, NodeRemovedInItsTouchCallbackStaysAlive) {
    // The node's only owner is its parent; its own callback removes it.
    for (const char* phase : {"began", "moved", "ended"}) {
        SCOPED_TRACE(phase);
        Scene* s = runScene();
        bool destroyed = false;
        auto* node = Mortal::create();
        node->destroyed = &destroyed;
        s->addChild(node);
        Director::getInstance()->stepFrames(1);  // drains the autorelease pool
        // If the pool still held a reference, the node would survive its removal for that reason
        // alone and the test would prove nothing about the dispatcher.
        ASSERT_EQ(node->getReferenceCount(), 1);

        bool sawItAlive = false;
        // Each of the three callbacks calls this, but it acts only in the phase being tried. It
        // gives up the node's last owner while that node's callback is still running.
        auto removeSelf = [&](const std::string& now) {
            if (now != phase) return;
            node->removeFromParent();
            // Still usable here: the dispatcher holds it until we return.
            node->setPosition(1, 2);
            sawItAlive = !destroyed && node->getPositionY() == 2;
        };
        auto* l = EventListenerTouchOneByOne::create();
        // Returning true claims the touch; otherwise the moved and ended callbacks would not be
        // called.
        l->onTouchBegan = [&](Touch*, Event*) { removeSelf("began"); return true; };
        l->onTouchMoved = [&](Touch*, Event*) { removeSelf("moved"); };
        l->onTouchEnded = [&](Touch*, Event*) { removeSelf("ended"); };
        dispatcher()->addEventListenerWithSceneGraphPriority(l, node);

        dispatcher()->touchBegan(1, {0, 0});
        // When the node removed itself in began, this call and the next must cope with a touch
        // whose claimant has left.
        dispatcher()->touchMoved(1, {1, 1});
        dispatcher()->touchEnded(1, {1, 1});
        EXPECT_TRUE(sawItAlive);
        // No frame is stepped after the touches, so the node has to go when the dispatcher lets go
        // of it, not at a later pool drain.
        EXPECT_TRUE(destroyed);
        Director::getInstance()->reset();
    }
}
