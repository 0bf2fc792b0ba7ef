#include "platform/scene/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <utility>

#include "platform/scene/Director.h"
#include "platform/scene/EventCustom.h"
#include "platform/scene/EventListenerCustom.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/scene/EventListenerTouchAllAtOnce.h"
#include "platform/scene/EventTouch.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

using LType = EventListener::Type;
using Code = EventTouch::EventCode;

constexpr unsigned bit(LType t) { return 1u << static_cast<unsigned>(t); }

bool finite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Where a listener's node is drawn on the running scene.
struct Place {
    bool reached = false;
    bool visible = false;
    std::size_t rank = 0;
};
using Places = std::unordered_map<const Node*, Place>;

// A node's place in drawing order, as the way down from the scene: at each
// level the child's index among its sorted siblings and whether it is drawn
// before its parent (negative local z).
struct Step {
    std::size_t index;
    bool beforeParent;
};
using Path = std::vector<Step>;

// False when the node is not on the running scene.
bool pathFromScene(const Node* node, const Scene* scene, Path& path, bool& visible) {
    path.clear();
    visible = true;
    const Node* n = node;
    for (; n && n != scene; n = n->getParent()) {
        visible = visible && n->isVisible();
        const Node* parent = n->getParent();
        if (!parent) return false;
        const auto& kids = parent->getChildren();
        // Children are sorted by local z, then arrival.
        const auto it = std::lower_bound(kids.begin(), kids.end(), n, [](const Node* a, const Node* b) {
            if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
            return a->getOrderOfArrival() < b->getOrderOfArrival();
        });
        if (it == kids.end() || *it != n) return false;
        path.push_back({static_cast<std::size_t>(it - kids.begin()), n->getLocalZOrder() < 0});
    }
    if (n != scene) return false;
    visible = visible && scene->isVisible();
    std::reverse(path.begin(), path.end());
    return true;
}

// Drawing order: children of negative local z, the node, the other children.
bool drawnBefore(const Path& a, const Path& b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a[i].index != b[i].index) return a[i].index < b[i].index;
    if (a.size() == b.size()) return false;
    // One is an ancestor of the other: the descendant's branch decides.
    if (a.size() < b.size()) return !b[a.size()].beforeParent;
    return a[b.size()].beforeParent;
}

// Only the listeners' own nodes are placed: the cost follows the number of
// listeners and the depth of the tree, not the size of the scene.
void rankNodes(Places& places) {
    const Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    struct Seen {
        const Node* node;
        float globalZ;
        Path path;
    };
    std::vector<Seen> seen;
    seen.reserve(places.size());
    for (auto& [node, place] : places) {
        bool visible = false;
        Path path;
        if (!pathFromScene(node, scene, path, visible)) continue;
        place.reached = true;
        place.visible = visible;
        // A z that is not a number would break the sort's ordering: it counts as zero.
        const float z = node->getGlobalZOrder();
        seen.push_back({node, std::isnan(z) ? 0.0f : z, std::move(path)});
    }
    // Global z decides first; the drawing order breaks ties.
    std::sort(seen.begin(), seen.end(), [](const Seen& a, const Seen& b) {
        if (a.globalZ != b.globalZ) return a.globalZ < b.globalZ;
        return drawnBefore(a.path, b.path);
    });
    for (std::size_t i = 0; i < seen.size(); ++i) places[seen[i].node].rank = i;
}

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
    if (!listener || listener->_registered) return;
    listener->_node = node;
    listener->_fixedPriority = node ? 0 : priority;
    listener->_registered = true;
    listener->_paused = false;
    listener->_arrival = ++_arrival;
    _listeners.emplace_back(listener);
    if (node) _byNode[node].push_back(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& name,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* l = EventListenerCustom::create(name, std::move(callback));
    addEventListenerWithFixedPriority(l, 1);
    return l;
}

void EventDispatcher::unregister(EventListener* listener) {
    RefGuard keep(listener);
    listener->_registered = false;
    if (Node* node = listener->_node) {
        if (auto it = _byNode.find(node); it != _byNode.end()) {
            std::erase(it->second, listener);
            if (it->second.empty()) _byNode.erase(it);
        }
        listener->_node = nullptr;
    }
    if (listener->_type == LType::TOUCH_ONE_BY_ONE) {
        for (auto& [id, active] : _touches)
            std::erase_if(active.claimers, [&](const auto& c) { return c.get() == listener; });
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
        const Listeners mine(it->second.begin(), it->second.end());
        for (const auto& l : mine)
            if (l->_registered) unregister(l.get());
    }
    if (recursive)
        for (Node* c : target->getChildren()) removeEventListenersForTarget(c, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& name) {
    Listeners doomed;
    for (const auto& p : _listeners)
        if (p->_type == LType::CUSTOM && static_cast<EventListenerCustom*>(p.get())->_name == name) doomed.push_back(p);
    for (const auto& l : doomed)
        if (l->_registered) unregister(l.get());
}

void EventDispatcher::removeAllEventListeners() {
    const Listeners all = _listeners;
    for (const auto& l : all)
        if (l->_registered) unregister(l.get());
}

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

EventDispatcher::Listeners EventDispatcher::ordered(unsigned typeMask, const std::string* customName,
                                                    bool needVisible) const {
    std::vector<EventListener*> candidates;
    candidates.reserve(_listeners.size());
    Places places;
    places.reserve(_byNode.size());
    for (const auto& p : _listeners) {
        EventListener* l = p.get();
        if (!(typeMask & bit(l->_type)) || !l->_enabled || l->_paused) continue;
        if (customName && l->_type == LType::CUSTOM && static_cast<EventListenerCustom*>(l)->_name != *customName)
            continue;
        if (l->_node) places.emplace(l->_node, Place{});
        candidates.push_back(l);
    }
    if (!places.empty()) rankNodes(places);

    struct Item {
        EventListener* listener;
        int group;  // 0: fixed below zero, 1: scene graph, 2: fixed zero and above
        long long key;
        unsigned long long arrival;
    };
    std::vector<Item> items;
    items.reserve(candidates.size());
    for (EventListener* l : candidates) {
        if (Node* node = l->_node) {
            const Place& place = places[node];
            if (!place.reached || !node->isRunning() || (needVisible && !place.visible)) continue;
            // Top-most first: the last drawn comes first.
            items.push_back({l, 1, -static_cast<long long>(place.rank), l->_arrival});
        } else {
            items.push_back({l, l->_fixedPriority < 0 ? 0 : 2, l->_fixedPriority, l->_arrival});
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.key != b.key) return a.key < b.key;
        return a.arrival < b.arrival;
    });
    Listeners out;
    out.reserve(items.size());
    for (const Item& it : items) out.emplace_back(it.listener);
    return out;
}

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
    // A nested dispatch has its own horizon; this one's comes back after it.
    const unsigned long long outer = std::exchange(_horizon, _arrival);
    switch (event->getType()) {
    case Event::Type::TOUCH: deliverTouch(static_cast<EventTouch*>(event)); break;
    case Event::Type::KEYBOARD: deliverKeyboard(static_cast<EventKeyboard*>(event)); break;
    case Event::Type::CUSTOM: deliverCustom(static_cast<EventCustom*>(event)); break;
    }
    _horizon = outer;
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
    event->release();
}

void EventDispatcher::deliverTouch(EventTouch* event) {
    // After began only claimers hear of a touch: skip ordering one-by-one
    // listeners when there are none.
    bool anyClaim = event->getEventCode() == Code::BEGAN;
    for (const Touch* touch : event->getTouches()) {
        const ActiveTouch* active = touch ? record(touch) : nullptr;
        if (active && !active->claimers.empty()) anyClaim = true;
    }
    const unsigned mask = bit(LType::TOUCH_ALL_AT_ONCE) | (anyClaim ? bit(LType::TOUCH_ONE_BY_ONE) : 0u);
    const Listeners listeners = ordered(mask, nullptr, true);
    // Touches from the input calls are tracked; one that a callback ends or
    // cancels (or begins anew) gets nothing more from this dispatch.
    struct Open {
        Touch* touch;
        bool tracked;
    };
    std::vector<Open> open;
    for (Touch* touch : event->getTouches()) {
        if (!touch) continue;
        const bool tracked = record(touch) != nullptr;
        const bool swallowed = event->getEventCode() == Code::BEGAN ? offerNewTouch(touch, tracked, listeners, event)
                                                                    : sendToClaimers(touch, tracked, listeners, event);
        if (event->isStopped()) return;
        if (!swallowed) open.push_back({touch, tracked});
    }
    std::vector<Touch*> live;
    for (const auto& p : listeners) {
        if (event->isStopped()) return;
        if (p->_type != LType::TOUCH_ALL_AT_ONCE || !canReceive(p.get(), true)) continue;
        live.clear();
        for (const Open& o : open)
            if (!o.tracked || record(o.touch)) live.push_back(o.touch);
        if (live.empty()) return;
        auto* l = static_cast<EventListenerTouchAllAtOnce*>(p.get());
        std::function<void(const std::vector<Touch*>&, Event*)> fn;
        switch (event->getEventCode()) {
        case Code::BEGAN: fn = l->onTouchesBegan; break;
        case Code::MOVED: fn = l->onTouchesMoved; break;
        case Code::ENDED: fn = l->onTouchesEnded; break;
        case Code::CANCELLED: fn = l->onTouchesCancelled; break;
        }
        if (fn) invoke(l, event, [&] { fn(live, event); });
    }
}

bool EventDispatcher::offerNewTouch(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event) {
    for (const auto& p : listeners) {
        if (event->isStopped() || (tracked && !record(touch))) return false;
        if (p->_type != LType::TOUCH_ONE_BY_ONE || !canReceive(p.get(), true)) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(p.get());
        auto fn = l->onTouchBegan;
        if (!fn) continue;
        bool claimed = false;
        invoke(l, event, [&] { claimed = fn(touch, event); });
        // A listener removed inside its own began has nothing left to claim with.
        if (!claimed || !l->_registered) continue;
        ActiveTouch* active = record(touch);
        if (active) active->claimers.emplace_back(l);
        if (l->isSwallowTouches()) {
            if (active) active->swallowed = true;
            return true;
        }
    }
    return false;
}

bool EventDispatcher::sendToClaimers(Touch* touch, bool tracked, const Listeners& listeners, EventTouch* event) {
    // Only the input calls record claims: an untracked touch has no claimers.
    ActiveTouch* active = tracked ? record(touch) : nullptr;
    if (!active) return false;
    const bool swallowed = active->swallowed;
    const auto claimers = active->claimers;
    const Code code = event->getEventCode();
    for (const auto& p : listeners) {
        if (event->isStopped() || !record(touch)) break;
        if (p->_type != LType::TOUCH_ONE_BY_ONE || !canReceive(p.get(), true)) continue;
        if (std::none_of(claimers.begin(), claimers.end(), [&](const auto& c) { return c.get() == p.get(); })) continue;
        auto* l = static_cast<EventListenerTouchOneByOne*>(p.get());
        std::function<void(Touch*, Event*)> fn =
            code == Code::MOVED ? l->onTouchMoved : code == Code::ENDED ? l->onTouchEnded : l->onTouchCancelled;
        if (fn) invoke(l, event, [&] { fn(touch, event); });
    }
    return swallowed;
}

void EventDispatcher::deliverKeyboard(EventKeyboard* event) {
    const Listeners listeners = ordered(bit(LType::KEYBOARD), nullptr, true);
    for (const auto& p : listeners) {
        if (event->isStopped()) return;
        if (!canReceive(p.get(), true)) continue;
        auto* l = static_cast<EventListenerKeyboard*>(p.get());
        auto fn = event->isPressed() ? l->onKeyPressed : l->onKeyReleased;
        if (fn) invoke(l, event, [&] { fn(event->getKeyCode(), event); });
    }
}

void EventDispatcher::deliverCustom(EventCustom* event) {
    // Custom events carry game state, not input: hidden nodes still hear them.
    const Listeners listeners = ordered(bit(LType::CUSTOM), &event->getEventName(), false);
    for (const auto& p : listeners) {
        if (event->isStopped()) return;
        if (!canReceive(p.get(), false)) continue;
        auto* l = static_cast<EventListenerCustom*>(p.get());
        auto fn = l->_callback;
        if (fn) invoke(l, event, [&] { fn(event); });
    }
}

// ---------------------------------------------------------------- input

EventDispatcher::ActiveTouch* EventDispatcher::record(const Touch* touch) {
    auto it = _touches.find(touch->getId());
    return it != _touches.end() && it->second.touch.get() == touch ? &it->second : nullptr;
}

void EventDispatcher::forget(std::map<int, ActiveTouch>::iterator it) {
    if (_depth > 0) _releaseLater.push_back(std::move(it->second.touch));
    _touches.erase(it);
}

void EventDispatcher::touchPhase(int id, const Vec2& location, Code phase) {
    auto it = _touches.find(id);
    if (it == _touches.end()) return;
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
    if (phase == Code::ENDED || phase == Code::CANCELLED) {
        // A callback may already have ended it, or begun a new touch on the id.
        it = _touches.find(id);
        if (it != _touches.end() && it->second.touch.get() == touch) forget(it);
    }
}

void EventDispatcher::touchBegan(int id, const Vec2& location) {
    if (!finite(location)) return;
    if (auto it = _touches.find(id); it != _touches.end()) {
        touchCancelled(id, it->second.touch->getLocation());
        // Its cancel callbacks began the id again: keep that one.
        if (_touches.count(id)) return;
    }
    auto* touch = new (std::nothrow) Touch(id, location);
    if (!touch) return;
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
