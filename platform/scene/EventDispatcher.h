#pragma once

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene/EventKeyboard.h"
#include "platform/scene/EventListener.h"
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
// and above. Equal places keep registration order. The order is worked out
// at every dispatch, so z-order and visibility changes count at once.
//
// A scene-graph listener gets nothing while its node is off the running
// scene, not running, paused, or (for touches and keys) hidden by itself or
// an ancestor. The listener and its node are retained through each callback;
// listeners may be added or removed from inside callbacks: one removed
// during a dispatch gets nothing more from it, one added (or removed and
// added again) joins the next.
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
    struct ActiveTouch {
        RefPtr<Touch> touch;
        // One-by-one listeners that claimed it, in claim order.
        std::vector<RefPtr<EventListenerTouchOneByOne>> claimers;
        // A swallowing claimer took it at began: all-at-once listeners never see it.
        bool swallowed = false;
    };
    using Listeners = std::vector<RefPtr<EventListener>>;

    void addListener(EventListener* listener, Node* node, int priority);
    void unregister(EventListener* listener);
    // Registered, enabled, unpaused listeners of the given types that have a
    // place now, in dispatch order.
    Listeners ordered(unsigned typeMask, const std::string* customName, bool needVisible) const;
    // Also false for a listener registered (or registered again) after the
    // running dispatch began.
    bool canReceive(const EventListener* listener, bool needVisible) const;
    template <class F>
    void invoke(EventListener* listener, Event* event, F&& call);

    void deliverTouch(EventTouch* event);
    bool offerNewTouch(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event);
    bool sendToClaimers(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event);
    void deliverKeyboard(EventKeyboard* event);
    void deliverCustom(EventCustom* event);

    void touchPhase(int id, const Vec2& location, EventTouch::EventCode phase);
    ActiveTouch* record(const Touch* touch);
    void forget(std::map<int, ActiveTouch>::iterator it);

    Listeners _listeners;  // registration order
    std::unordered_map<const Node*, std::vector<EventListener*>> _byNode;
    unsigned long long _arrival = 0;
    std::map<int, ActiveTouch> _touches;
    // Touches let go while a dispatch is running are released when it ends,
    // so the callbacks never see one die under them.
    std::vector<RefPtr<Touch>> _releaseLater;
    int _depth = 0;
    // The last registration the running dispatch may deliver to.
    unsigned long long _horizon = 0;
};

} // namespace engine
