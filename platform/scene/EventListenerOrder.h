#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class EventListener;
class Node;
class Scene;

// The listeners of one kind of event (touches, keys, or custom events of one
// name) in dispatch order, kept between dispatches: fixed priorities below
// zero (ascending), then scene-graph listeners top-most node first, then fixed
// priorities of zero and above; equal places keep registration order.
//
// The order is worked out again only when a member joins or leaves, or when
// the scene graph changed (the director's scene generation) in a way that
// moves a member's node: its way up to the root, a local z or arrival on it,
// its global z, or the running scene. A change elsewhere in the tree costs a
// walk up from each member's node, not a sort.
class EventListenerOrder {
public:
    // Members are kept in registration order; a listener joins once.
    void add(EventListener* listener);
    void remove(EventListener* listener);
    bool empty() const { return _members.empty(); }

    // Members with a place now (scene-graph ones only while their node is on
    // the running scene), in dispatch order. Whether each one may receive is
    // left to the dispatcher. Valid until the next add, remove or current.
    const std::vector<EventListener*>& current();

private:
    // One step of a node's way up: the node and what orders it among its siblings.
    struct Link {
        const Node* node;
        unsigned long long arrival;
        int localZ;
    };
    // A scene-graph member's node and its way up to its root, node first.
    struct Chain {
        std::uint32_t first;
        std::uint32_t length;
        float globalZ;
    };
    struct Item {
        EventListener* listener;
        int group;  // 0: fixed below zero, 1: scene graph, 2: fixed zero and above
        int priority;
        float globalZ;
        std::uint32_t chain;
    };

    bool unchanged(const Scene* scene) const;
    void rebuild(const Scene* scene);
    bool before(const Item& a, const Item& b) const;
    // Whether the node of chain a is drawn before the node of chain b.
    bool drawnBefore(const Chain& a, const Chain& b) const;

    std::vector<EventListener*> _members;
    std::vector<EventListener*> _order;
    std::vector<Link> _links;
    std::vector<Chain> _chains;  // every scene-graph member's, placed or not
    std::vector<Item> _items;    // scratch of the last rebuild
    bool _stale = true;
    unsigned long long _generation = 0;
    const Scene* _scene = nullptr;
};

} // namespace engine
