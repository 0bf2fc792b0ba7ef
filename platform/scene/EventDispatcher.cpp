/*
 * Registers event listeners and runs their callbacks for touches, keys and custom events. A
 * listener is filed in the main list, under its node if it has one, and in an order chosen by its
 * type. The input calls and dispatchCustomEvent build an event for dispatchEvent, which copies the
 * eligible listeners and runs them in order. Callbacks may add or remove listeners, end touches or
 * dispatch again, so eligibility is tested again before each call and ended touches are released
 * only after the outermost dispatch. Listeners that claim a touch when it begins are the
 * one-by-one listeners that hear its later phases.
 */
#include "platform/scene/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/scene/EventCustom.h"
#include "platform/scene/EventListenerCustom.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/scene/EventListenerTouchAllAtOnce.h"
#include "platform/scene/EventTouch.h"
#include "platform/scene/Node.h"

namespace engine {

namespace {

using LType = EventListener::Type;
using Code = EventTouch::EventCode;

// One bit per listener type, so take() can select several types in one pass.
constexpr unsigned bit(LType t) { return 1u << static_cast<unsigned>(t); }

bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

// ---------------------------------------------------------------- registration

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!node) return;
    addListener(listener, node, 0);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    addListener(listener, nullptr, priority);
}

void EventDispatcher::addListener(EventListener* listener, Node* node, int priority) {
    // A registered listener is left as it is: to change its node or priority, remove it first and
    // add it again.
    if (!listener || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = node ? 0 : priority;
    listener->_registered = true;
    listener->_paused = false;
    // Arrival numbers only grow, and each dispatch takes the latest as its horizon. With a horizon
    // of 7, a listener added by a callback gets 8 and is passed over until a later dispatch.
    listener->_arrival = ++_arrival;
    _listeners.emplace_back(listener);
    if (node) _byNode[node].push_back(listener);
    orderOf(listener, true)->add(listener);
}

// Both touch types share one order, so they are sorted together; custom listeners get an order per
// event name. Without create, a name that has no order gives null.
EventListenerOrder* EventDispatcher::orderOf(const EventListener* listener, bool create) {
    switch (listener->_type) {
    case LType::TOUCH_ONE_BY_ONE:
    case LType::TOUCH_ALL_AT_ONCE: return &_touchOrder;
    case LType::KEYBOARD: return &_keyOrder;
    case LType::CUSTOM: break;
    }
    const std::string& name = static_cast<const EventListenerCustom*>(listener)->_name;
    if (create) return &_customOrders[name];
    auto it = _customOrders.find(name);
    return it != _customOrders.end() ? &it->second : nullptr;
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(callback));
    // The listener has no node, so it is not tied to a node's pausing, running state or removal;
    // the returned pointer is what removeEventListener needs.
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

// Undoes addListener in each place it filed the listener. The guard keeps the object alive while
// those places let go of it.
void EventDispatcher::unregister(EventListener* listener) {
    RefGuard keep(listener);
    // Cleared first: a dispatch still walking a copied list sees this in canReceive() and skips
    // the listener.
    listener->_registered = false;
    if (Node* node = listener->_node) {
        if (auto it = _byNode.find(node); it != _byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) _byNode.erase(it);
        }
        listener->_node = nullptr;
    }
    // Claims go too, so the later phases of a touch no longer look for this listener.
    if (listener->_type == LType::TOUCH_ONE_BY_ONE) {
        for (auto& [id, active] : _touches)
            std::erase_if(active.claimers, [&](const Claim& c) { return c.listener.get() == listener; });
    }
    if (EventListenerOrder* order = orderOf(listener, false)) {
        order->remove(listener);
        // Nothing holds on to an order across a callback: an empty one can go.
        if (order->empty() && listener->_type == LType::CUSTOM)
            _customOrders.erase(static_cast<EventListenerCustom*>(listener)->_name);
    }
    auto it = std::find_if(_listeners.begin(), _listeners.end(), [&](const auto& p) { return p.get() == listener; });
    if (it != _listeners.end()) _listeners.erase(it);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener && listener->_registered) unregister(listener);
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (auto it = _byNode.find(target); it != _byNode.end()) {
        // A copy, because unregister() shrinks the node's list and erases its map entry with the
        // last listener.
        const Listeners mine(it->second.begin(), it->second.end());
        for (const auto& l : mine)
            if (l->_registered) unregister(l.get());
    }
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    // Collected first, since unregister() erases from the list being searched.
    Listeners doomed;
    for (const auto& p : _listeners)
        if (p->_type == LType::CUSTOM && static_cast<EventListenerCustom*>(p.get())->_name == name) doomed.push_back(p);
    for (const auto& l : doomed)
        if (l->_registered) unregister(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    // Copied for the same reason: each unregister() shortens _listeners.
    const Listeners all = _listeners;
    for (const auto& l : all)
        if (l->_registered) unregister(l.get());
}

// Marks only the listeners attached now; one added to the node later starts unpaused. The mark is
// a flag, not a count, so one resume undoes several pauses.
void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (auto it = _byNode.find(target); it != _byNode.end())
        for (EventListener* l : it->second) l->_paused = true;
    if (recursive)
        for (Node* c : target->getChildren()) pauseEventListenersForTarget(c, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive) {
    if (!target) return;
    if (auto it = _byNode.find(target); it != _byNode.end())
        for (EventListener* l : it->second) l->_paused = false;
    if (recursive)
        for (Node* c : target->getChildren()) resumeEventListenersForTarget(c, true);
}

void EventDispatcher::reset() {
    removeAllEventListeners();
    while (!_touches.empty()) forget(_touches.begin());
}

// ---------------------------------------------------------------- ordering

void EventDispatcher::take(EventListenerOrder& order, unsigned typeMask, bool needVisible, Listeners& out) const {
    // The result is a snapshot: callbacks can change the order afterwards without disturbing the
    // dispatch that walks it.
    for (EventListener* l : order.current())
        if ((typeMask & bit(l->_type)) && canReceive(l, needVisible)) out.emplace_back(l);
}

// Asked when the snapshot is taken and again before each callback, since an earlier callback may
// have disabled, paused or removed the listener or hidden its node. Listeners without a node skip
// the node tests.
bool EventDispatcher::canReceive(const EventListener* l, bool needVisible) const {
    if (!l->_registered || !l->_enabled || l->_paused || l->_arrival > _horizon) return false;
    if (const Node* node = l->_node) return node->isRunning() && (!needVisible || node->isVisibleInTree());
    return true;
}

template <class F>
void EventDispatcher::invoke(EventListener* listener, Event* event, F&& call) {
    // Both stay alive through the callback, even if it removes and releases them.
    RefGuard keepListener(listener);
    RefGuard keepNode(listener->_node);
    // Put back afterwards because a callback may dispatch this same event again, and the outer
    // callback must find its own target when that returns.
    Node* previous = event->_currentTarget;
    event->_currentTarget = listener->_node;
    call();
    event->_currentTarget = previous;
}

// ---------------------------------------------------------------- dispatch

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    RefGuard keep(event);
    ++_depth;
    // Each nesting level has its own working lists, so a dispatch made inside a callback does not
    // overwrite those its caller is walking. The reference below is held while deeper levels
    // append, so the container must keep its elements in place as it grows.
    if (_scratch.size() < static_cast<std::size_t>(_depth)) _scratch.emplace_back();
    Scratch& scratch = _scratch[static_cast<std::size_t>(_depth - 1)];
    // A nested dispatch has its own horizon; this one's comes back after it.
    const unsigned long long outer = std::exchange(_horizon, _arrival);
    switch (event->getType()) {
    case Event::Type::TOUCH: deliverTouch(static_cast<EventTouch*>(event), scratch); break;
    case Event::Type::KEYBOARD: deliverKeyboard(static_cast<EventKeyboard*>(event), scratch); break;
    case Event::Type::CUSTOM: deliverCustom(static_cast<EventCustom*>(event), scratch); break;
    }
    scratch.listeners.clear();
    scratch.open.clear();
    scratch.live.clear();
    _horizon = outer;
    // Outer levels may still hold plain pointers to touches that ended, so these wait for depth 0.
    // The list is moved to a local first, leaving the member empty while the references are
    // dropped.
    if (--_depth == 0 && !_releaseLater.empty()) {
        auto doomed = std::move(_releaseLater);
        _releaseLater.clear();
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& name, void* userData) {
    auto* event = new (std::nothrow) EventCustom(name);
    if (!event) return;
    event->setUserData(userData);
    dispatchEvent(event);
    // Gives up the creating reference; a callback that wants the event for longer must retain it.
    event->release();
}

void EventDispatcher::deliverTouch(EventTouch* event, Scratch& scratch) {
    // After began only claimers hear of a touch: skip one-by-one listeners
    // when there are none.
    bool anyClaim = event->getEventCode() == Code::BEGAN;
    // Began always includes the one-by-one listeners, since that is when claims are made.
    for (const Touch* touch : event->getTouches()) {
        const ActiveTouch* active = touch ? record(touch) : nullptr;
        if (active && !active->claimers.empty()) anyClaim = true;
    }
    const unsigned mask = bit(LType::TOUCH_ALL_AT_ONCE) | (anyClaim ? bit(LType::TOUCH_ONE_BY_ONE) : 0u);
    const Listeners& listeners = scratch.listeners;
    take(_touchOrder, mask, true, scratch.listeners);
    // Touches from the input calls are tracked; one that a callback ends or
    // cancels (or begins anew) gets nothing more from this dispatch.
    std::vector<Open>& open = scratch.open;
    for (Touch* touch : event->getTouches()) {
        if (!touch) continue;
        // Noted before any callback runs, to tell a touch that never had a record from one whose
        // record a callback removed.
        const bool tracked = record(touch) != nullptr;
        // One-by-one listeners are served for each touch first; only touches not swallowed there
        // go on to the all-at-once listeners.
        const bool swallowed = event->getEventCode() == Code::BEGAN ? offerNewTouch(touch, tracked, listeners, event)
                                                                    : sendToClaimers(touch, tracked, listeners, event);
        if (event->isStopped()) return;
        if (!swallowed) open.push_back({touch, tracked});
    }
    std::vector<Touch*>& live = scratch.live;
    for (const auto& p : listeners) {
        if (event->isStopped()) return;
        if (p->_type != LType::TOUCH_ALL_AT_ONCE || !canReceive(p.get(), true)) continue;
        // Rebuilt for each listener: with touches 1 and 2 open, if the first listener's callback
        // ends 2, the next one is given only 1.
        live.clear();
        for (const Open& o : open)
            if (!o.tracked || record(o.touch)) live.push_back(o.touch);
        // A touch that lost its record does not get it back, so later listeners would have nothing
        // to receive either.
        if (live.empty()) return;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(p.get());
        const std::function<void(const std::vector<Touch*>&, Event*)>* fn = nullptr;
        switch (event->getEventCode()) {
        case Code::BEGAN: fn = &l->onTouchesBegan; break;
        case Code::MOVED: fn = &l->onTouchesMoved; break;
        case Code::ENDED: fn = &l->onTouchesEnded; break;
        case Code::CANCELLED: fn = &l->onTouchesCancelled; break;
        }
        if (fn && *fn) invoke(l, event, [&] { (*fn)(live, event); });
    }
}

// Offers a new touch to the one-by-one listeners in order and returns true once a claiming
// listener swallows it. A false after a stop or a lost record is not a pass: the caller tests for
// both itself.
bool EventDispatcher::offerNewTouch(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event) {
    for (const auto& p : listeners) {
        if (event->isStopped() || (tracked && !record(touch))) return false;
        if (p->_type != LType::TOUCH_ONE_BY_ONE || !canReceive(p.get(), true)) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(p.get());
        if (!l->onTouchBegan) continue;
        bool claimed = false;
        invoke(l, event, [&] { claimed = l->onTouchBegan(touch, event); });
        // A listener removed inside its own began has nothing left to claim with.
        if (!claimed || !l->_registered) continue;
        // Looked up after the callback, which may have ended the touch. Then no claim is stored,
        // but a swallowing listener still ends the offer.
        ActiveTouch* active = record(touch);
        if (active) active->claimers.push_back({l, ++_claims});
        if (l->isSwallowTouches()) {
            // Remembered for the later phases. If A claims, then B claims and swallows, C is not
            // offered the touch; A and B hear it move, and the all-at-once listeners do not.
            if (active) active->swallowed = true;
            return true;
        }
    }
    return false;
}

// Delivers a move, end or cancel to the listeners that claimed the touch and tells the caller
// whether it was swallowed at began.
bool EventDispatcher::sendToClaimers(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event) {
    // Only the input calls record claims: an untracked touch has no claimers.
    const ActiveTouch* active = tracked ? record(touch) : nullptr;
    if (!active) return false;
    // Read now because the record may be gone by the time the callbacks are done.
    const bool swallowed = active->swallowed;
    // If _claims is 5 here, a claim made from a callback gets serial 6 and fails the test below.
    const unsigned long long claimedBefore = _claims;
    const Code code = event->getEventCode();
    for (const auto& p : listeners) {
        if (event->isStopped()) break;
        // Callbacks may end the touch or begin a new one on its id.
        active = record(touch);
        if (!active) break;
        if (p->_type != LType::TOUCH_ONE_BY_ONE || !canReceive(p.get(), true)) continue;
        // Only those that claimed it before we got here: one claiming from a
        // nested dispatch waits for the next phase.
        if (std::none_of(active->claimers.begin(), active->claimers.end(), [&](const Claim& c) {
                return c.listener.get() == p.get() && c.serial <= claimedBefore;
            }))
            continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(p.get());
        const std::function<void(Touch*, Event*)>& fn =
            code == Code::MOVED ? l->onTouchMoved : code == Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
        if (fn) invoke(l, event, [&] { fn(touch, event); });
    }
    // Stays true even if the listener that swallowed the touch has since been removed.
    return swallowed;
}

// Keys have no claims: a key event reaches each eligible listener in order until one stops it.
void EventDispatcher::deliverKeyboard(EventKeyboard* event, Scratch& scratch) {
    take(_keyOrder, bit(LType::KEYBOARD), true, scratch.listeners);
    for (const auto& p : scratch.listeners) {
        if (event->isStopped()) return;
        if (!canReceive(p.get(), true)) continue;
        auto* l = static_cast<EventListenerKeyboard*>(p.get());
        const auto& fn = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (fn) invoke(l, event, [&] { fn(event->getKeyCode(), event); });
    }
}

void EventDispatcher::deliverCustom(EventCustom* event, Scratch& scratch) {
    // An order exists only while the name has listeners. Callbacks can erase it by removing the
    // last one, so the iterator must not be used once the loop starts.
    auto it = _customOrders.find(event->getEventName());
    if (it == _customOrders.end()) return;
    // Custom events carry game state, not input: hidden nodes still hear them.
    take(it->second, bit(LType::CUSTOM), false, scratch.listeners);
    for (const auto& p : scratch.listeners) {
        if (event->isStopped()) return;
        if (!canReceive(p.get(), false)) continue;
        auto* l = static_cast<EventListenerCustom*>(p.get());
        if (l->_callback) invoke(l, event, [&] { l->_callback(event); });
    }
}

// ---------------------------------------------------------------- input

EventDispatcher::ActiveTouch* EventDispatcher::record(const Touch* touch) {
    // Matches the object as well as the id, since an id can be reused by a newer touch. Gives null
    // for touches the input calls did not create.
    auto it = _touches.find(touch->getId());
    return it != _touches.end() && it->second.touch.get() == touch ? &it->second : nullptr;
}

void EventDispatcher::forget(std::map<int, ActiveTouch>::iterator it) {
    // During a dispatch the touch is kept alive after its record goes. This also keeps its address
    // from being reused, which the pointer comparison in record() relies on.
    if (_depth > 0) _releaseLater.push_back(std::move(it->second.touch));
    _touches.erase(it);
}

// Shared path for moves, ends and cancels; an id without a record is ignored.
void EventDispatcher::touchPhase(int id, const Vec2& location, Code phase) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
    // A NaN or infinite location drops a move, but an end or cancel still goes out at the last
    // good position, so the touch does not stay recorded.
    if (finite(location)) {
        it->second.touch->moveTo(location);
    } else if (phase == Code::MOVED) {
        return;
    }
    Touch* touch = it->second.touch.get();
    auto* event = new (std::nothrow) EventTouch(phase, {touch});
    if (event) {
        dispatchEvent(event);
        event->release();
    }
    // Done even when no event could be allocated, so the id becomes free either way.
    if (phase == Code::ENDED || phase == Code::CANCELLED) {
        // A callback may already have ended it, or begun a new touch on the id.
        it = _touches.find(id);
        if (it != _touches.end() && it->second.touch.get() == touch) forget(it);
    }
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (!finite(location)) return;
    // A second began on an id still in use cancels the old touch first, so its claimers hear that
    // it is over.
    if (auto it = _touches.find(id); it != _touches.end()) {
        touchCancelled(id, it->second.touch->getLocation());
        // Its cancel callbacks began the id again: keep that one.
        if (_touches.count(id)) return;
    }
    auto* touch = new (std::nothrow) Touch(id, location);
    if (!touch) return;
    // Recorded before the dispatch, because offerNewTouch() stores claims in this record.
    ActiveTouch& active = _touches[id];
    active.touch = touch;
    touch->release();  // the record holds the one reference
    auto* event = new (std::nothrow) EventTouch(Code::BEGAN, {touch});
    if (!event) return;
    dispatchEvent(event);
    event->release();
}

void EventDispatcher::touchMoved(int id, const Vec2& location) { touchPhase(id, location, Code::MOVED); }
void EventDispatcher::touchEnded(int id, const Vec2& location) { touchPhase(id, location, Code::ENDED); }
void EventDispatcher::touchCancelled(int id, const Vec2& location) { touchPhase(id, location, Code::CANCELLED); }

void EventDispatcher::keyPressed(EventKeyboard::KeyCode code) {
    // Presses and releases are not paired or remembered here; each call sends one independent
    // event.
    auto* event = new (std::nothrow) EventKeyboard(code, true);
    if (!event) return;
    dispatchEvent(event);
    event->release();
}

void EventDispatcher::keyReleased(EventKeyboard::KeyCode code) {
    auto* event = new (std::nothrow) EventKeyboard(code, false);
    if (!event) return;
    dispatchEvent(event);
    event->release();
}

} // namespace engine
