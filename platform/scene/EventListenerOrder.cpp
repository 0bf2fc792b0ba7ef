#include "platform/scene/EventListenerOrder.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Director.h"
#include "platform/scene/EventListener.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {

// A z that is not a number would break the sort's ordering: it counts as zero.
float zKey(float z) { return std::isnan(z) ? 0.0f : z; }

}  // namespace

void EventListenerOrder::add(EventListener* listener) {
    _members.push_back(listener);
    _stale = true;
}

void EventListenerOrder::remove(EventListener* listener) {
    if (auto it = std::find(_members.begin(), _members.end(), listener); it != _members.end()) _members.erase(it);
    _stale = true;
}

const std::vector<EventListener*>& EventListenerOrder::current() {
    const Director* director = Director::getInstance();
    const Scene* scene = director->getRunningScene();
    if (!unchanged(scene)) rebuild(scene);
    _generation = director->getSceneGeneration();
    _scene = scene;
    return _order;
}

bool EventListenerOrder::unchanged(const Scene* scene) const {
    if (_stale || scene != _scene) return false;
    if (_generation == Director::getInstance()->getSceneGeneration()) return true;
    // Something moved in the tree: the order holds while no member's node moved.
    // Only live nodes are followed: every member is registered, so its node is
    // alive, and so is each parent on its way up.
    for (const Chain& c : _chains) {
        const Node* n = _links[c.first].node;
        if (n->getGlobalZOrder() != c.globalZ) return false;
        for (std::uint32_t i = 0; i < c.length; ++i, n = n->getParent()) {
            const Link& l = _links[c.first + i];
            // A node's arrival is renewed whenever its local z is set.
            if (n != l.node || n->getOrderOfArrival() != l.arrival) return false;
        }
        if (n) return false;  // the node went under a new root
    }
    return true;
}

void EventListenerOrder::rebuild(const Scene* scene) {
    _stale = false;
    _links.clear();
    _chains.clear();
    _items.clear();
    for (EventListener* l : _members) {
        const Node* node = l->_node;
        if (!node) {
            const int p = l->_fixedPriority;
            _items.push_back({l, p < 0 ? 0 : 2, p, 0.0f, 0});
            continue;
        }
        Chain chain{static_cast<std::uint32_t>(_links.size()), 0, node->getGlobalZOrder()};
        const Node* root = node;
        for (const Node* n = node; n; n = n->getParent()) {
            _links.push_back({n, n->getOrderOfArrival(), n->getLocalZOrder()});
            root = n;
        }
        chain.length = static_cast<std::uint32_t>(_links.size()) - chain.first;
        _chains.push_back(chain);
        if (scene && root == scene)
            _items.push_back({l, 1, 0, zKey(chain.globalZ), static_cast<std::uint32_t>(_chains.size() - 1)});
    }
    std::sort(_items.begin(), _items.end(), [this](const Item& a, const Item& b) { return before(a, b); });
    _order.clear();
    for (const Item& it : _items) _order.push_back(it.listener);
    _items.clear();
}

bool EventListenerOrder::before(const Item& a, const Item& b) const {
    if (a.group != b.group) return a.group < b.group;
    if (a.group == 1) {
        // Top-most first: the higher global z, then the one drawn later.
        if (a.globalZ != b.globalZ) return a.globalZ > b.globalZ;
        const Chain& ca = _chains[a.chain];
        const Chain& cb = _chains[b.chain];
        if (_links[ca.first].node != _links[cb.first].node) return drawnBefore(cb, ca);
    } else if (a.priority != b.priority) {
        return a.priority < b.priority;
    }
    return a.listener->_arrival < b.listener->_arrival;
}

// Drawing order: children of negative local z, the node, the other children;
// siblings by local z, then arrival. Both chains end at the same root.
bool EventListenerOrder::drawnBefore(const Chain& a, const Chain& b) const {
    // Level i down from the root of a chain.
    auto at = [this](const Chain& c, std::uint32_t i) -> const Link& { return _links[c.first + c.length - 1 - i]; };
    const std::uint32_t common = std::min(a.length, b.length);
    for (std::uint32_t i = 0; i < common; ++i) {
        const Link& la = at(a, i);
        const Link& lb = at(b, i);
        if (la.node == lb.node) continue;
        // Siblings: the first place the ways down part.
        if (la.localZ != lb.localZ) return la.localZ < lb.localZ;
        return la.arrival < lb.arrival;
    }
    if (a.length == b.length) return false;
    // One is an ancestor of the other: the descendant's branch decides.
    if (a.length < b.length) return at(b, common).localZ >= 0;
    return at(a, common).localZ < 0;
}

} // namespace engine
