#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/EventKeyboard.h"
#include "platform/scene/EventListener.h"
#include "platform/scene/EventListenerOrder.h"
#include "platform/scene/EventListenerTouchOneByOne.h"
#include "platform/scene/EventTouch.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Touch.h"

namespace engine {

class Event;
class EventCustom;
class EventListenerCustom;
class Node;

// Touch, key and custom events, dispatched to listeners in priority order:
// fixed priorities below zero first (ascending), then scene-graph listeners
// top-most node first (reverse drawing order), then fixed priorities of zero
// and above. Equal places keep registration order. The order is kept between
// dispatches and worked out again once listeners come or go or the scene
// graph changes, so z-order changes count from the next dispatch on, and
// visibility is looked at in every one.
//
// A scene-graph listener gets nothing while its node is off the running
// scene, not running, paused, or (for touches and keys) hidden by itself or
// an ancestor. The listener and its node are retained through each callback;
// listeners may be added or removed from inside callbacks: one removed
// during a dispatch gets nothing more from it, one added (or removed and
// added again) joins the next. Callbacks are called where they are stored:
// one must not assign a new function to its own slot while it runs.
class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // A listener is registered once; adding it again, or with a null node,
    // is ignored. The dispatcher retains it until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& name, std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& name);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& name, void* userData = nullptr);

    // Input from a backend or a test, in design coordinates. The dispatcher
    // holds one reference on each Touch from began to ended or cancelled.
    // A began for an id that is still down first cancels the stale touch (a
    // backend that lost a lift must not leave it stuck); phases for ids that
    // are not down, and non-finite locations, are ignored (an ended or
    // cancelled one keeps the last location).
    void touchBegan(int id, const Vec2& location);
    void touchMoved(int id, const Vec2& location);
    void touchEnded(int id, const Vec2& location);
    void touchCancelled(int id, const Vec2& location);
    void keyPressed(EventKeyboard::KeyCode code);
    void keyReleased(EventKeyboard::KeyCode code);

    // Drops every listener and forgets the touches that are down, telling
    // no one: the director calls it between tests.
    void reset();

private:
    struct Claim {
        RefPtr<EventListenerTouchOneByOne> listener;
        // Claims are numbered, so a phase goes only to those made before it is sent.
        unsigned long long serial;
    };
    struct ActiveTouch {
        RefPtr<Touch> touch;
        // One-by-one listeners that claimed it, in claim order.
        std::vector<Claim> claimers;
        // A swallowing claimer took it at began: all-at-once listeners never see it.
        bool swallowed = false;
    };
    using Listeners = std::vector<RefPtr<EventListener>>;
    struct Open {
        Touch* touch;
        bool tracked;
    };
    // What one dispatch works with; kept per nesting depth so that a dispatch
    // allocates nothing once the buffers have grown.
    struct Scratch {
        Listeners listeners;
        std::vector<Open> open;
        std::vector<Touch*> live;
    };

    void addListener(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    // The order the listener belongs to; null for a custom name no one listens to.
    EventListenerOrder* orderOf(const EventListener* listener, bool create);
    // The listeners of `order` of the given types that may receive now, in
    // dispatch order, retained: the dispatch works through these.
    void take(EventListenerOrder& order, unsigned typeMask, bool needVisible, Listeners& out) const;
    // Also false for a listener registered (or registered again) after the
    // running dispatch began.
    bool canReceive(const EventListener* listener, bool needVisible) const;
    template <class F>
    void invoke(EventListener* listener, Event* event, F&& call);

    void deliverTouch(EventTouch* event, Scratch& scratch);
    bool offerNewTouch(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event);
    bool sendToClaimers(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event);
    void deliverKeyboard(EventKeyboard* event, Scratch& scratch);
    void deliverCustom(EventCustom* event, Scratch& scratch);

    void touchPhase(int id, const Vec2& location, EventTouch::EventCode phase);
    ActiveTouch* record(const Touch* touch);
    void forget(std::map<int, ActiveTouch>::iterator it);

    Listeners _listeners;  // registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    EventListenerOrder _touchOrder;  // both kinds of touch listener
    EventListenerOrder _keyOrder;
    std::unordered_map<std::string, EventListenerOrder> _customOrders;  // by event name
    unsigned long long _arrival = 0;
    std::map<int, ActiveTouch> _touches;
    // Touches let go while a dispatch is running are released when it ends,
    // so the callbacks never see one die under them.
    std::vector<RefPtr<Touch>> _releaseLater;
    int _depth = 0;
    std::deque<Scratch> _scratch;  // [depth - 1]; a deque keeps outer ones in place
    // The last registration the running dispatch may deliver to.
    unsigned long long _horizon = 0;
    unsigned long long _claims = 0;  // claims made so far
};

} // namespace engine
