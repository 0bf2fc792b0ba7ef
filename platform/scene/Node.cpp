/*
 * Keeps a tree of reference-counted nodes, places each one relative to its parent and hands the
 * tree out in drawing order. Adding or reordering a child only marks the order dirty; the sort
 * waits until a reader calls getChildren(). Entering and leaving the scene run down the tree as
 * onEnter and onExit, which flip _running and resume or pause the node's timers, actions and
 * listeners. Those live in the Director's scheduler, action manager and event dispatcher, which
 * know the node as their target. Hooks may change the tree in the middle of a pass, so a pass
 * holds references to the nodes it walks.
 */
#include "platform/scene/Node.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/scene/actions/Action.h"
#include "platform/scene/actions/ActionManager.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Scheduler.h"

namespace engine {

namespace {
// Raised before each use, so the first node added gets 1 and a node that was never added keeps 0.
unsigned long long g_arrival = 0;
constexpr float kPi = 3.14159265358979323846f;

// Lower z first, then earlier arrival: (z 0, arrival 5), (z 0, arrival 7) and (z -1, arrival 9)
// come out as 9, 5, 7.
bool drawnBefore(const Node* a, const Node* b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

// The children as a pass over them began, each held until it ends: hooks may
// add, remove or free nodes meanwhile. Most nodes have a few children, so a
// pass keeps them on the stack.
class HeldChildren {
public:
    explicit HeldChildren(const std::vector<Node*>& kids) : _size(kids.size()) {
        // Up to eight pointers are copied into the object itself and _heap stays empty; a ninth
        // child sends the whole list to _heap.
        if (_size <= kInline) {
            std::copy(kids.begin(), kids.end(), _inline.begin());
            _data = _inline.data();
        } else {
            _heap = kids;
            _data = _heap.data();
        }
        // Must come after _data is set, since the loop walks through begin() and end().
        for (Node* c : *this) c->retain();
    }
    ~HeldChildren() {
        for (Node* c : *this) c->release();
    }
    // A copy would point into the other object's _inline and release every child a second time.
    HeldChildren(const HeldChildren&) = delete;
    HeldChildren& operator=(const HeldChildren&) = delete;
    Node* const* begin() const { return _data; }
    Node* const* end() const { return _data + _size; }

private:
    static constexpr std::size_t kInline = 8;
    std::size_t _size;
    std::array<Node*, kInline> _inline{};
    std::vector<Node*> _heap;
    Node* const* _data = nullptr;
};
}  // namespace

Node::Node() = default;

Node::~Node() {
    // Children outlive nothing: detach them without running their exit hooks
    // (a node is only destroyed once it is off the scene).
    for (Node* child : _children) {
        // Someone else may still hold the child, so it can survive the release and must not keep a
        // pointer to a destroyed parent.
        child->_parent = nullptr;
        child->release();
    }
    if (!_children.empty()) {
        _children.clear();
        Director::getInstance()->noteSceneChange();
    }
    // The shared managers know this node by its address; entries left there would point at freed
    // memory.
    Director* d = Director::getInstance();
    d->getActionManager()->removeAllActionsFromTarget(this);
    d->getScheduler()->unscheduleAllForTarget(this);
    d->getEventDispatcher()->removeEventListenersForTarget(this);
}

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

// Null, the node itself and a child that already has a parent are refused without a word, so a
// move needs a removal first, or reparent().
void Node::addChild(Node* child, int localZOrder) {
    if (!child || child->_parent || child == this) return;
    insertChild(child, localZOrder);
    // On a running node the child enters at once, with both hooks in turn. Otherwise it waits
    // until this node's own onEnter walks its children.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // Set before the attach, so that the child's onEnter can already read the tag. It stays set
    // even when the attach is refused.
    if (child) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZOrder);
}

// Links the child without checks and without entry hooks: the caller must know that it has no
// parent, and must run the hooks if they are due. reparent() relies on this to move a running node
// quietly.
void Node::insertChild(Node* child, int localZOrder) {
    // This is the parent's one reference, given back in detachChild(), in reparent() or in the
    // destructor.
    child->retain();
    child->_parent = this;
    // Written directly: with _parent set, setLocalZOrder() would go through reorderChild() and
    // take an order of arrival of its own.
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    _children.push_back(child);
    _reorderDirty = true;
    Director::getInstance()->noteSceneChange();
}

// Const because readers call it; the list and the flag are mutable for this. A run of additions
// costs one sort, at the next read.
void Node::sortAllChildren() const {
    if (!_reorderDirty) return;
    // Orders of arrival are unique, so any sort gives the one order; a short
    // list is sorted in place rather than through a merge buffer.
    if (_children.size() <= 16) {
        // Insertion sort: with z values 0, 2, 1 the last child is lifted out, 2 shifts right, 0
        // stops the search and the child lands between them. A list already in order costs one
        // comparison per child.
        for (std::size_t i = 1; i < _children.size(); ++i) {
            Node* c = _children[i];
            std::size_t j = i;
            for (; j > 0 && drawnBefore(c, _children[j - 1]); --j) _children[j] = _children[j - 1];
            _children[j] = c;
        }
    } else {
        std::stable_sort(_children.begin(), _children.end(), drawnBefore);
    }
    _reorderDirty = false;
}

// The result refers to the live list, so a later addition, removal or sort changes it under the
// caller. Passes that run hooks copy it into HeldChildren first.
const std::vector<Node*>& Node::getChildren() const {
    sortAllChildren();
    return _children;
}

Node* Node::getChildByName(const std::string& name) const {
    // Unnamed nodes hold an empty name, so an empty search would match the first of them. Among
    // equal names the first in drawing order wins.
    if (name.empty()) return nullptr;
    for (Node* c : getChildren())
        if (c->_name == name) return c;
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : getChildren())
        if (c->_tag == tag) return c;
    return nullptr;
}

// Searches a child's whole branch before the next sibling: if the first child holds an "x" and the
// second is itself named "x", the one inside the first is returned. This node's own name is not
// tested.
Node* Node::seekByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : getChildren()) {
        if (c->_name == name) return c;
        if (Node* found = c->seekByName(name)) return found;
    }
    return nullptr;
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

// A node that is not a direct child is ignored. Erasing leaves the others in order, so the dirty
// flag needs no change.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(_children.begin(), _children.end(), child);
    if (it == _children.end()) return;
    detachChild(child, static_cast<std::size_t>(it - _children.begin()), cleanup);
}

void Node::detachChild(Node* child, std::size_t index, bool cleanup) {
    // The child stays alive through its exit hooks, even when they drop
    // references to it.
    RefGuard keep(child);
    // Both hooks run while the child is still linked, so they can reach its parent. Without
    // cleanup its actions and timers are only paused, and the next onEnter resumes them.
    if (child->_running) child->onExit();
    if (cleanup) child->cleanup();
    // onExit may have moved things around: find the child again.
    auto it = std::find(_children.begin(), _children.end(), child);
    (void)index;
    // A hook may already have removed the child, and that removal gave back the parent's
    // reference; releasing again here would be one too many.
    if (it != _children.end()) {
        _children.erase(it);
        child->_parent = nullptr;
        Director::getInstance()->noteSceneChange();
        child->release();
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Each removal edits _children, so the loop works on a held copy. A child that a hook has
    // already removed is no longer found and is passed over; one that a hook adds meanwhile is not
    // in the copy and stays.
    std::vector<Node*> kids = _children;
    for (Node* c : kids) c->retain();
    for (Node* c : kids) removeChild(c, cleanup);
    for (Node* c : kids) c->release();
}

void Node::reparent(Node* newParent) {
    if (!newParent || newParent == _parent || newParent == this) return;
    // The old parent may own the last reference, which goes before the new parent takes its own.
    RefGuard keep(this);
    // Unless the node and the new parent are both running, the node's running state may have to
    // change, so the move takes the ordinary way through the exit and enter hooks. A node without
    // a parent is simply added.
    if (!_parent || !_running || !newParent->_running) {
        removeFromParentAndCleanup(false);
        newParent->addChild(this);
        return;
    }
    auto& siblings = _parent->_children;
    if (auto it = std::find(siblings.begin(), siblings.end(), this); it != siblings.end()) {
        siblings.erase(it);
        release();
    }
    // _running stays true throughout, which is why no hook is due. insertChild() takes the new
    // reference and notes the scene change for the whole move.
    _parent = nullptr;
    newParent->insertChild(this, _localZOrder);
}

// The child takes a new order of arrival even when z is unchanged, so it moves behind its siblings
// of equal z in the list and is drawn after them.
void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->_parent != this) return;
    child->_localZOrder = localZOrder;
    child->_orderOfArrival = ++g_arrival;
    _reorderDirty = true;
    Director::getInstance()->noteSceneChange();
}

void Node::setLocalZOrder(int z) {
    // The sort flag belongs to the parent, so an attached node asks it to reorder. A detached node
    // just stores z, which addChild(child) picks up later.
    if (_parent) {
        _parent->reorderChild(this, z);
    } else {
        _localZOrder = z;
    }
}

void Node::setGlobalZOrder(float z) {
    _globalZOrder = z;
    Director::getInstance()->noteSceneChange();
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& position) { _position = position; }

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent)
        if (!n->_visible) return false;
    return true;
}

void Node::setOpacity(unsigned char opacity) {
    _realOpacity = opacity;
    updateDisplayedOpacity();
}

// Multiplies upwards until a node with cascading off, whose own opacity still counts but whose
// parent's does not. Own 128 under a parent of 128 gives 128 * 128 / 255 = 64.25, so 64; rounding
// once at the end keeps errors from adding up.
unsigned char Node::getDisplayedOpacity() const {
    float o = _realOpacity;
    for (const Node* n = this; n->_cascadeOpacity && n->_parent; n = n->_parent) o = o * n->_parent->_realOpacity / 255.0f;
    return static_cast<unsigned char>(std::lround(o));
}

AffineTransform Node::getNodeToParentTransform() const {
    // parent <- translate(position) * rotate(clockwise) * scale * translate(-anchor)
    const float rad = -_rotation * kPi / 180.0f;
    // The angle was negated because sine and cosine turn counterclockwise: at 90 degrees cs is 0
    // and sn is -1, so the node's x axis points down.
    const float cs = std::cos(rad), sn = std::sin(rad);
    const Vec2 ap = getAnchorPointInPoints();
    AffineTransform t;
    t.a = cs * _scaleX;
    t.b = sn * _scaleX;
    t.c = -sn * _scaleY;
    t.d = cs * _scaleY;
    // Chosen so that the anchor lands on _position: a 100 x 50 node with its anchor in the middle,
    // unturned and unscaled at (200, 100), gets the translation (150, 75).
    t.tx = _position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = _position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor goes on the left, nearest first. Nothing is cached, so the cost grows with
    // depth.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }

Vec2 Node::convertToNodeSpace(const Vec2& p) const { return getWorldToNodeTransform().apply(p); }

// Here p counts from the anchor, not from the lower left corner: (0, 0) on a 100 x 50 node
// anchored in the middle means (50, 25).
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }

Rect Node::getBoundingBox() const {
    const AffineTransform t = getNodeToParentTransform();
    // Rotation or negative scale can put any corner at an extreme, so all four are measured. A 100
    // x 50 node at the origin with anchor (0, 0), turned 90 degrees, gives {0, -100, 50, 100}.
    const Vec2 corners[4] = {t.apply({0, 0}), t.apply({_contentSize.width, 0}), t.apply({0, _contentSize.height}),
                             t.apply({_contentSize.width, _contentSize.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// ---------------------------------------------------------------- life cycle

void Node::onEnter() {
    RefGuard keep(this);
    // Set before the children are walked: a child that a hook adds now enters through addChild(),
    // and the test on its _running keeps it from entering twice.
    _running = true;
    resume();
    const HeldChildren kids(getChildren());
    for (Node* c : kids)
        if (c->_parent == this && !c->_running) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    RefGuard keep(this);
    {
        const HeldChildren kids(getChildren());
        for (Node* c : kids)
            if (c->_parent == this) c->onEnterTransitionDidFinish();
    }
    if (_onEnterTransitionDidFinish) {
        // Called through a copy, since the callback may replace or clear the member while it runs.
        auto cb = _onEnterTransitionDidFinish;
        cb();
    }
}

void Node::onExit() {
    RefGuard keep(this);
    pause();
    // Dropped before the walk, so a child that a hook adds meanwhile is not entered on a node that
    // is leaving.
    _running = false;
    const HeldChildren kids(getChildren());
    for (Node* c : kids)
        if (c->_parent == this && c->_running) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    // Listeners go as well, so a node that is put back later has to add them again.
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    // Order means nothing here, so the list is taken without a sort.
    const HeldChildren kids(_children);
    for (Node* c : kids) c->cleanup();
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
    Director::getInstance()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

// onEnter calls this, so a pause() made by hand does not outlast the next entry.
void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
    Director::getInstance()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // On a node that is not running the action is added paused, and resume() in onEnter starts it.
    getActionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }
void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }
std::size_t Node::getNumberOfRunningActions() const { return getActionManager()->getNumberOfRunningActionsInTarget(this); }

// ---------------------------------------------------------------- scheduling

void Node::scheduleUpdate() { getScheduler()->scheduleUpdate(this, !_running); }
void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }
void Node::update(float) {}

void Node::schedule(std::function<void(float)> cb, const std::string& key) {
    schedule(std::move(cb), 0, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> cb, float interval, const std::string& key) {
    schedule(std::move(cb), interval, Scheduler::REPEAT_FOREVER, 0, key);
}

void Node::schedule(std::function<void(float)> cb, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    // Timers follow the same rule as actions: added paused until the node runs.
    getScheduler()->schedule(std::move(cb), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(std::function<void(float)> cb, float delay, const std::string& key) {
    schedule(std::move(cb), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }
bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// ---------------------------------------------------------------- visiting

void Node::visit(const std::function<void(Node*, const AffineTransform&)>& fn) const {
    AffineTransform parent;
    // Starting from the parent's world transform gives right positions for a visit that begins
    // deep in the tree. The visibility of ancestors is not asked here.
    if (_parent) parent = _parent->getNodeToWorldTransform();
    visitImpl(fn, parent);
}

void Node::visitImpl(const std::function<void(Node*, const AffineTransform&)>& fn, const AffineTransform& parent) const {
    if (!_visible) return;
    const AffineTransform world = parent * getNodeToParentTransform();
    // This is the live list, so fn must not add, remove or reorder children while the visit runs.
    const auto& kids = getChildren();
    std::size_t i = 0;
    // The list is sorted, so negative z values come first and one index serves both loops: with z
    // -1, 0, 3 it stops at 1, the node itself is passed to fn, then 0 and 3 follow.
    for (; i < kids.size() && kids[i]->_localZOrder < 0; ++i) kids[i]->visitImpl(fn, world);
    fn(const_cast<Node*>(this), world);
    for (; i < kids.size(); ++i) kids[i]->visitImpl(fn, world);
}

} // namespace engine
