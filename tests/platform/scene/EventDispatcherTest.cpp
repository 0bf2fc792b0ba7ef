/*
 * Feeds touches, keys and custom events into the dispatcher of a running scene and checks who is
 * called, in which order, and when a listener stops being called. Listeners append to the shared
 * log, and the tests compare the whole log, so a surplus call fails as surely as a missing one.
 * The expected order is negative fixed priorities, then nodes from the highest z down, then
 * positive fixed priorities. A listener that claims a touch in its began phase gets the later
 * phases of that touch until it ends, is cancelled or the listener drops out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/EventCustom.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventKeyboard.h"
#include "platform/scene/EventListenerCustom.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/scene/EventListenerTouchAllAtOnce.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/EventTouch.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"
#include "tests/support/TouchProbe.h"

using namespace engine;
using namespace tt_test;

namespace {

// Starts each test with a fresh director and scene, and resets the director while the log that the
// listeners write to still exists.
class Events : public ::testing::Test {
protected:
    void SetUp() override { restart(); }
    void TearDown() override { Director::getInstance()->reset(); }
    // Also called in the middle of a test. It replaces scene but leaves log as it is, so the
    // caller clears that; node pointers from before are only good if they were retained.
    void restart() {
        Director::getInstance()->reset();
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // The scene keeps the node; the caller gets a plain pointer without a reference of its own.
    Node* add(const std::string& name, int z = 0) {
        Node* n = named(name);
        scene->addChild(n, z);
        return n;
    }
    EventDispatcher* d() { return dispatcher(); }
    Scene* scene = nullptr;
    Log log;
};

class TouchDispatch : public Events {};
class KeyEvents : public Events {};
class CustomEvents : public Events {};

// Yields the phase and then each id after a space, as in "all:began 2", while the one-by-one
// entries read "button:began1".
std::string ids(const char* phase, const std::vector<Touch*>& touches) {
    std::string s = phase;
    for (const Touch* t : touches) s += " " + std::to_string(t->getId());
    return s;
}

}  // namespace

TEST_F(TouchDispatch, AllAtOnceGetsOnlyTheTouchesNoOneSwallowed) {
    // The button swallows what lands on its left half; the board below takes all at once.
    Node* button = add("button", 1);
    auto* buttonListener = oneByOne(log, "button", true, true);
    // Copied before the handler is replaced, so the wrapper can still call it: both touches get
    // logged, but only one left of x 100 is claimed.
    auto began = buttonListener->onTouchBegan;
    buttonListener->onTouchBegan = [began](Touch* t, Event* e) { return began(t, e) && t->getLocation().x < 100; };
    d()->addEventListenerWithSceneGraphPriority(buttonListener, button);
    Node* board = add("board", 0);
    auto* all = EventListenerTouchAllAtOnce::create();
    auto record = [&](const char* phase) {
        // phase is copied because it is a parameter of record, which has returned by the time the
        // handler runs.
        return [&, phase](const std::vector<Touch*>& touches, Event* e) {
            EXPECT_EQ(e->getCurrentTarget(), board);
            log.push_back(ids(phase, touches));
        };
    };
    all->onTouchesBegan = record("all:began");
    all->onTouchesMoved = record("all:moved");
    all->onTouchesEnded = record("all:ended");
    all->onTouchesCancelled = record("all:cancelled");
    d()->addEventListenerWithSceneGraphPriority(all, board);

    // Touch 1 at x 50 is swallowed by the button and touch 2 at x 150 is not. That decision holds
    // for the later phases: the board hears only of touch 2, the button only of touch 1.
    d()->touchBegan(1, {50, 0});
    d()->touchBegan(2, {150, 0});
    d()->touchMoved(1, {60, 0});
    d()->touchMoved(2, {160, 0});
    d()->touchEnded(2, {160, 0});
    d()->touchCancelled(1, {60, 0});
    EXPECT_EQ(log, (Log{"button:began1", "button:began2", "all:began 2", "button:moved1", "all:moved 2", "all:ended 2",
                        "button:cancelled1"}));

    // Several touches in one event: the list holds the unswallowed ones.
    log.clear();
    auto* left = new Touch(3, {10, 0});
    auto* right = new Touch(4, {200, 0});
    auto* event = new EventTouch(EventTouch::EventCode::BEGAN, {left, right});
    d()->dispatchEvent(event);
    EXPECT_EQ(log, (Log{"button:began3", "button:began4", "all:began 4"}));
    // Made with new, so the test owns one reference to each and has to give it back.
    for (Ref* r : std::initializer_list<Ref*>{event, left, right}) r->release();
}

TEST_F(TouchDispatch, DispatcherHoldsOneReferenceWhileTheFingerIsDown) {
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        Touch* held = nullptr;
        int countAtTheEnd = 0;
        auto* l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&](Touch* t, Event* e) {
            EXPECT_EQ(e->getCurrentTarget(), nullptr);  // fixed priority: no node
            held = t;
            // The test's own reference; without it the touch would be gone after the last phase
            // and the checks below would read freed memory.
            t->retain();
            return true;
        };
        l->onTouchEnded = l->onTouchCancelled = [&](Touch* t, Event*) { countAtTheEnd = t->getReferenceCount(); };
        d()->addEventListenerWithFixedPriority(l, -1);

        d()->touchBegan(7, {1, 2});
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(held->getReferenceCount(), 2);
        d()->touchMoved(7, {4, 6});
        EXPECT_EQ(held->getStartLocation(), Vec2(1, 2));
        EXPECT_EQ(held->getPreviousLocation(), Vec2(1, 2));
        // Delta is location minus previous location: (4, 6) - (1, 2) = (3, 4). The next move
        // shifts previous to (4, 6) and leaves the start alone.
        EXPECT_EQ(held->getDelta(), Vec2(3, 4));
        d()->touchMoved(7, {5, 6});
        EXPECT_EQ(held->getPreviousLocation(), Vec2(4, 6));
        EXPECT_EQ(held->getDelta(), Vec2(1, 0));
        if (cancel) {
            d()->touchCancelled(7, {5, 7});
        } else {
            d()->touchEnded(7, {5, 7});
        }
        EXPECT_EQ(countAtTheEnd, 2);  // still held while the last phase runs
        EXPECT_EQ(held->getReferenceCount(), 1);
        EXPECT_EQ(held->getLocation(), Vec2(5, 7));
        EXPECT_EQ(held->getStartLocation(), Vec2(1, 2));
        held->release();
        // The handlers refer to locals of this pass, so the listener must go before the next one
        // begins.
        d()->removeEventListener(l);
    }
}

TEST_F(TouchDispatch, SecondBeganOnADownIdCancelsTheStaleTouch) {
    listen(add("node"), log, true, true);
    std::vector<Touch*> seen;
    auto* watcher = EventListenerTouchOneByOne::create();
    watcher->onTouchBegan = [&](Touch* t, Event*) {
        t->retain();
        seen.push_back(t);
        // Watches without claiming, so the node behind it still gets the touch.
        return false;
    };
    d()->addEventListenerWithFixedPriority(watcher, -1);

    d()->touchBegan(1, {0, 0});
    d()->touchMoved(1, {3, 3});
    // No end came for the first touch. The stale one has to be cancelled before the new one
    // begins, or its claimer would be left waiting for an end.
    d()->touchBegan(1, {5, 5});
    EXPECT_EQ(log, (Log{"node:began1", "node:moved1", "node:cancelled1", "node:began1"}));
    ASSERT_EQ(seen.size(), 2u);
    // Both are retained, so the second cannot have been given the address of the first.
    EXPECT_NE(seen[0], seen[1]);
    EXPECT_EQ(seen[0]->getReferenceCount(), 1);  // let go by the dispatcher
    // Cancelled at its last known place, not at the new one (5, 5).
    EXPECT_EQ(seen[0]->getLocation(), Vec2(3, 3));
    EXPECT_EQ(seen[1]->getReferenceCount(), 2);
    d()->touchEnded(1, {5, 5});
    EXPECT_EQ(log.back(), "node:ended1");
    EXPECT_EQ(log.size(), 5u);
    for (Touch* t : seen) t->release();
}

TEST_F(TouchDispatch, FingersAreKeptApartWhateverTheirIds) {
    std::map<int, Log> byId;
    auto* l = EventListenerTouchOneByOne::create();
    auto note = [&](const char* phase) {
        return [&, phase](Touch* t, Event*) {
            byId[t->getId()].push_back(phase + std::to_string(static_cast<int>(t->getLocation().x)));
        };
    };
    // Written out because began has to return true to claim the touch, which note's handler does
    // not do.
    l->onTouchBegan = [&](Touch* t, Event* e) {
        note("began")(t, e);
        return true;
    };
    l->onTouchMoved = note("moved");
    l->onTouchEnded = note("ended");
    d()->addEventListenerWithSceneGraphPriority(l, add("board"));

    // Extreme, negative and zero ids, so an id cannot serve as an index or have a value reserved
    // for no touch. The x values tell the fingers apart: began i, moved 10 + i, ended 20 + i; each
    // phase goes through the fingers in another order.
    const int fingers[] = {INT_MIN, -1, 0, INT_MAX};
    for (int i = 0; i < 4; ++i) d()->touchBegan(fingers[i], {float(i), 0});
    for (int i = 3; i >= 0; --i) d()->touchMoved(fingers[i], {float(10 + i), 0});
    for (int i : {2, 0, 3, 1}) d()->touchEnded(fingers[i], {float(20 + i), 0});
    ASSERT_EQ(byId.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(fingers[i]);
        EXPECT_EQ(byId[fingers[i]], (Log{"began" + std::to_string(i), "moved" + std::to_string(10 + i),
                                         "ended" + std::to_string(20 + i)}));
    }
}

TEST_F(TouchDispatch, BadInputIsIgnored) {
    auto* l = listen(add("node"), log, true, true);
    auto ended = l->onTouchEnded;
    Vec2 endedAt;
    l->onTouchEnded = [&, ended](Touch* t, Event* e) {
        endedAt = t->getLocation();
        ended(t, e);
    };
    const float nan = std::nanf("");
    // Ids that are not down are ignored, and a touch at a position that is not finite does not
    // begin.
    d()->touchMoved(1, {1, 1});
    d()->touchEnded(2, {1, 1});
    d()->touchCancelled(3, {1, 1});
    d()->touchBegan(4, {nan, 0});
    d()->touchBegan(5, {0, INFINITY});
    EXPECT_TRUE(log.empty());

    d()->touchBegan(1, {2, 3});
    // The bad move is dropped and the position stays. The end below cannot be dropped the same
    // way, or the finger would remain down for good.
    d()->touchMoved(1, {nan, nan});
    d()->touchEnded(1, {nan, 0});  // ends where it last was
    EXPECT_EQ(log, (Log{"node:began1", "node:ended1"}));
    EXPECT_EQ(endedAt, Vec2(2, 3));
}

TEST_F(TouchDispatch, StopPropagationEndsTheDispatch) {
    Node* top = add("top", 1);
    listen(add("bottom"), log, true);
    auto* stopper = EventListenerTouchOneByOne::create();
    stopper->onTouchBegan = [&](Touch*, Event* e) {
        log.push_back("top:began");
        e->stopPropagation();
        // No claim is made, so only the stopped propagation can keep the other two silent.
        return false;
    };
    d()->addEventListenerWithSceneGraphPriority(stopper, top);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesBegan = [&](const std::vector<Touch*>&, Event*) { log.push_back("all:began"); };
    d()->addEventListenerWithFixedPriority(all, 1);
    tap();
    EXPECT_EQ(log, (Log{"top:began"}));
}

TEST_F(TouchDispatch, ClaimerThatLeavesMidTouchGetsNothingMore) {
    struct Case {
        const char* how;
        std::function<void(Node*, EventListener*)> leave;
    };
    const std::vector<Case> cases = {
        {"removed without cleanup", [](Node* n, EventListener*) { n->removeFromParentAndCleanup(false); }},
        {"removed with cleanup", [](Node* n, EventListener*) { n->removeFromParent(); }},
        {"hidden", [](Node* n, EventListener*) { n->setVisible(false); }},
        {"parent hidden", [](Node* n, EventListener*) { n->getParent()->setVisible(false); }},
        {"paused", [](Node* n, EventListener*) { n->pause(); }},
        {"listener disabled", [](Node*, EventListener* l) { l->setEnabled(false); }},
        {"listener removed", [](Node*, EventListener* l) { dispatcher()->removeEventListener(l); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Some cases hide or pause nodes, so each gets a new scene.
        restart();
        log.clear();
        Node* holder = add("holder");
        Node* node = named("node");
        // Keeps the node alive through the removals, as the retain below does for the listener, so
        // this loop tests leaving and not destruction, which follows after it.
        node->retain();
        holder->addChild(node);
        auto* l = listen(node, log, true, false);
        l->retain();
        d()->touchBegan(1, {0, 0});
        c.leave(node, l);
        d()->touchMoved(1, {1, 1});
        d()->touchEnded(1, {1, 1});
        EXPECT_EQ(log, (Log{"node:began1"}));
        node->release();
        l->release();
    }
    // Destroyed while claiming: the dispatcher must not touch it afterwards.
    restart();
    log.clear();
    Node* node = add("node");
    listen(node, log, true, true);
    // Lets go of the reference pending since create, which leaves the scene as the only owner.
    Director::getInstance()->stepFrames(1);
    d()->touchBegan(1, {0, 0});
    node->removeFromParent();  // its last owner
    d()->touchMoved(1, {1, 1});
    d()->touchCancelled(1, {1, 1});
    EXPECT_EQ(log, (Log{"node:began1"}));
}

TEST_F(TouchDispatch, TouchFinishedFromInsideACallbackGetsNothingMore) {
    // The top claimer cancels the touch from its moved handler, as a widget
    // giving up a drag would; no one holds the touch but the dispatcher.
    auto* top = listen(add("top", 2), log, true, false);
    top->onTouchMoved = [&](Touch* t, Event*) {
        log.push_back("top:moved" + std::to_string(t->getId()));
        // A nested dispatch: it runs to its end, down to the all-at-once listener, before this
        // handler goes on. The outer move then stops, so "below" gets no moved.
        d()->touchCancelled(t->getId(), t->getLocation());
        // The touch outlives the nested cancel until this dispatch is over.
        log.push_back("still at " + std::to_string(static_cast<int>(t->getLocation().x)));
    };
    listen(add("below", 1), log, true, false);
    auto* all = EventListenerTouchAllAtOnce::create();
    all->onTouchesMoved = [&](const std::vector<Touch*>& ts, Event*) { log.push_back(ids("all:moved", ts)); };
    all->onTouchesCancelled = [&](const std::vector<Touch*>& ts, Event*) { log.push_back(ids("all:cancelled", ts)); };
    d()->addEventListenerWithFixedPriority(all, 1);

    d()->touchBegan(1, {0, 0});
    d()->touchMoved(1, {4, 0});
    // The touch is already finished, so this id is unknown and the call is ignored.
    d()->touchEnded(1, {4, 0});
    EXPECT_EQ(log, (Log{"top:began1", "below:began1", "top:moved1", "top:cancelled1", "below:cancelled1",
                        "all:cancelled 1", "still at 4"}));

    // Cancelled while it is being offered: no one further down is offered it.
    log.clear();
    all->onTouchesBegan = [&](const std::vector<Touch*>& ts, Event*) { log.push_back(ids("all:began", ts)); };
    top->onTouchBegan = [&](Touch* t, Event*) {
        log.push_back("top:began" + std::to_string(t->getId()));
        // top has not claimed the touch yet, so it gets no cancelled itself; the all-at-once
        // listener is told although it was not offered the began.
        d()->touchCancelled(t->getId(), t->getLocation());
        return false;
    };
    d()->touchBegan(2, {0, 0});
    EXPECT_EQ(log, (Log{"top:began2", "all:cancelled 2"}));
}

TEST_F(TouchDispatch, ListenerRemovedInsideADispatchGetsNothingMore) {
    Node* top = add("top", 2);
    Node* self = add("self", 1);
    EventListener* bottom = listen(add("bottom"), log, true);
    auto* remover = EventListenerTouchOneByOne::create();
    remover->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("top:began");
        d()->removeEventListener(bottom);
        return false;
    };
    d()->addEventListenerWithSceneGraphPriority(remover, top);
    // Claims and removes itself in the same callback: it gets no later phase.
    auto* quitter = EventListenerTouchOneByOne::create();
    // With swallowing off, the silence of the listener below can only come from its removal.
    quitter->setSwallowTouches(false);
    quitter->onTouchBegan = [&, quitter](Touch*, Event*) {
        log.push_back("self:began");
        d()->removeEventListener(quitter);
        // Returning true no longer counts as a claim once the listener is gone.
        return true;
    };
    quitter->onTouchEnded = [&](Touch*, Event*) { log.push_back("self:ended"); };
    d()->addEventListenerWithSceneGraphPriority(quitter, self);
    tap();
    tap();
    EXPECT_EQ(log, (Log{"top:began", "self:began", "top:began"}));

    // Everything dropped from inside a callback.
    log.clear();
    auto* first = EventListenerTouchOneByOne::create();
    first->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("first");
        // Drops the running listener as well, so neither the rest of this dispatch nor the second
        // tap finds anyone.
        d()->removeAllEventListeners();
        return true;
    };
    d()->addEventListenerWithFixedPriority(first, -1);
    listen(add("later"), log, true);
    tap();
    tap();
    EXPECT_EQ(log, (Log{"first"}));
}

TEST_F(TouchDispatch, ListenerAddedInsideADispatchJoinsTheNextOne) {
    Node* base = add("base");
    auto* adder = EventListenerTouchOneByOne::create();
    adder->onTouchBegan = [&](Touch*, Event*) {
        log.push_back("base:began");
        // Added once only. The popup lies above base and swallows, so on the second tap base hears
        // nothing.
        if (!scene->getChildByName("popup")) listen(add("popup", 5), log, true, true);
        return false;
    };
    d()->addEventListenerWithSceneGraphPriority(adder, base);
    tap();
    EXPECT_EQ(log, (Log{"base:began"}));
    tap();
    EXPECT_EQ(log, (Log{"base:began", "popup:began1", "popup:ended1"}));
}

TEST_F(TouchDispatch, ListenerTakenOffAndPutBackInsideADispatchJoinsTheNextOne) {
    // The top listener takes the lower one off and registers it again in the
    // phase named by `rejoinOn`: the lower one is new and waits.
    Node* low = add("low", 1);
    EventListener* lower = listen(low, log, true);
    std::string rejoinOn;
    auto* top = oneByOne(log, "top", true, false);
    auto phase = [&](const std::string& p) {
        log.push_back("top:" + p);
        if (p != rejoinOn) return;
        // Cleared first, so the swap happens once.
        rejoinOn.clear();
        d()->removeEventListener(lower);
        d()->addEventListenerWithSceneGraphPriority(lower, low);
    };
    top->onTouchBegan = [&](Touch*, Event*) {
        phase("began");
        return true;
    };
    top->onTouchMoved = [&](Touch*, Event*) { phase("moved"); };
    d()->addEventListenerWithSceneGraphPriority(top, add("top", 2));

    rejoinOn = "began";
    tap();
    // low was new during began and could not claim, so it misses ended too, though it is
    // registered by then.
    EXPECT_EQ(log, (Log{"top:began", "top:ended1"}));
    log.clear();
    tap();
    EXPECT_EQ(log, (Log{"top:began", "low:began1", "top:ended1", "low:ended1"}));

    // Put back while it holds a claim: the claim went with the old registration.
    log.clear();
    rejoinOn = "moved";
    d()->touchBegan(1, {10, 10});
    d()->touchMoved(1, {12, 12});
    d()->touchEnded(1, {12, 12});
    // Being registered again does not bring the claim back: low gets neither moved nor ended.
    EXPECT_EQ(log, (Log{"top:began", "low:began1", "top:moved", "top:ended1"}));
}

TEST_F(Events, KeyAndCustomListenersPutBackInsideADispatchJoinTheNextOne) {
    // Each `first` takes the other listener off and puts it back once.
    auto* key = EventListenerKeyboard::create();
    key->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) { log.push_back("key"); };
    d()->addEventListenerWithFixedPriority(key, 1);
    bool keyDone = false;
    auto* firstKey = EventListenerKeyboard::create();
    firstKey->onKeyPressed = [&](EventKeyboard::KeyCode, Event*) {
        // exchange hands back the old value, so only the first call gets past this line.
        if (std::exchange(keyDone, true)) return;
        d()->removeEventListener(key);
        d()->addEventListenerWithFixedPriority(key, 1);
    };
    d()->addEventListenerWithFixedPriority(firstKey, -1);
    d()->keyPressed(EventKeyboard::KeyCode::KEY_BACK);
    d()->keyPressed(EventKeyboard::KeyCode::KEY_BACK);
    // One entry from two presses: the first passes the re-added listener by.
    EXPECT_EQ(log, Log{"key"});

    log.clear();
    EventListenerCustom* custom = d()->addCustomEventListener("tick", [&](EventCustom*) { log.push_back("tick"); });
    bool customDone = false;
    auto* firstCustom = EventListenerCustom::create("tick", [&](EventCustom*) {
        if (std::exchange(customDone, true)) return;
        d()->removeEventListener(custom);
        d()->addEventListenerWithFixedPriority(custom, 1);
    });
    d()->addEventListenerWithFixedPriority(firstCustom, -1);
    d()->dispatchCustomEvent("tick");
    d()->dispatchCustomEvent("tick");
    EXPECT_EQ(log, Log{"tick"});
}

TEST_F(KeyEvents, BackKeyReachesTheTopListenerFirst) {
    bool stopAtTop = false;
    auto keys = [&](const std::string& tag) {
        auto* l = EventListenerKeyboard::create();
        // tag is copied, since the listener outlives the call that made it.
        l->onKeyPressed = [&, tag](EventKeyboard::KeyCode code, Event* e) {
            log.push_back(tag + " down " + std::to_string(static_cast<int>(code)));
            if (stopAtTop && tag == "top") e->stopPropagation();
        };
        l->onKeyReleased = [&, tag](EventKeyboard::KeyCode code, Event* e) {
            EXPECT_FALSE(static_cast<EventKeyboard*>(e)->isPressed());
            log.push_back(tag + " up " + std::to_string(static_cast<int>(code)));
        };
        return l;
    };
    Node* top = add("top", 1);
    d()->addEventListenerWithSceneGraphPriority(keys("lower"), add("lower"));
    // Registered after lower and still called before it: z decides, not the order of registration.
    d()->addEventListenerWithSceneGraphPriority(keys("top"), top);
    d()->addEventListenerWithFixedPriority(keys("fixed"), 1);

    d()->keyPressed(static_cast<EventKeyboard::KeyCode>(6));
    d()->keyReleased(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"top down 6", "lower down 6", "fixed down 6", "top up 6", "lower up 6", "fixed up 6"}));

    log.clear();
    // Only the listener tagged top acts on this flag, so it can stay set for the hidden case
    // below.
    stopAtTop = true;
    d()->keyPressed(EventKeyboard::KeyCode::KEY_BACK);
    EXPECT_EQ(log, (Log{"top down 6"}));

    // A hidden panel does not answer the back key.
    log.clear();
    top->setVisible(false);
    d()->keyPressed(EventKeyboard::KeyCode::KEY_ESCAPE);
    EXPECT_EQ(log, (Log{"lower down 7", "fixed down 7"}));
}

TEST_F(CustomEvents, DeliveredByNameWithTheirUserData) {
    int coins = 0;
    auto note = [&](const std::string& tag) {
        return [&, tag](EventCustom* e) {
            // The pointer comes through unchanged; the number behind it is not read.
            EXPECT_EQ(e->getUserData(), &coins);
            log.push_back(tag + ":" + e->getEventName());
        };
    };
    d()->addCustomEventListener("coins", note("fixed"));
    d()->addCustomEventListener("level", note("level"));
    // Custom events carry state, not input: a hidden node still hears them,
    // a node off the scene does not.
    Node* hidden = add("hidden");
    hidden->setVisible(false);
    d()->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("coins", note("hidden")), hidden);
    Node* gone = add("gone");
    gone->retain();
    d()->addEventListenerWithSceneGraphPriority(EventListenerCustom::create("coins", note("gone")), gone);
    // Without cleanup, so the test is about being off the scene and not about cleanup.
    gone->removeFromParentAndCleanup(false);

    d()->dispatchCustomEvent("coins", &coins);
    // The node's listener comes before the one added by name alone.
    EXPECT_EQ(log, (Log{"hidden:coins", "fixed:coins"}));

    log.clear();
    // Goes by name: the node's listener is dropped along with the fixed one, and level stays.
    d()->removeCustomEventListeners("coins");
    d()->dispatchCustomEvent("coins", &coins);
    d()->dispatchCustomEvent("level", &coins);
    EXPECT_EQ(log, (Log{"level:level"}));
    gone->release();
}

TEST_F(CustomEvents, ListenerMayRemoveItselfInItsCallback) {
    // Declared before the assignment so the callback can name it; the value is set by the time an
    // event arrives.
    EventListenerCustom* once = nullptr;
    once = d()->addCustomEventListener("tick", [&](EventCustom*) {
        log.push_back("once");
        d()->removeEventListener(once);
    });
    d()->addCustomEventListener("tick", [&](EventCustom*) { log.push_back("always"); });
    d()->dispatchCustomEvent("tick");
    d()->dispatchCustomEvent("tick");
    // The first dispatch still reaches the second listener: a removal in the middle must not make
    // the dispatcher skip the next one.
    EXPECT_EQ(log, (Log{"once", "always", "always"}));
}
