#pragma once

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

class Action;
class Scheduler;
class ActionManager;

// A scene-graph node. Children are ordered by local z-order, then by arrival;
// the parent holds one reference on each child.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    ~Node() override;
    virtual bool init() { return true; }

    // --- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getParent() const { return _parent; }
    // Sorted by local z-order, then arrival.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return _children.size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T> T getChildByName(const std::string& name) const { return dynamic_cast<T>(getChildByName(name)); }
    // First descendant with this name, depth-first pre-order (children in sorted order).
    Node* seekByName(const std::string& name) const;

    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }

    // Moves this node under another parent, keeping its local z-order and
    // taking a new order of arrival, as removeFromParentAndCleanup(false) and
    // then addChild would. A node that stays on the running scene skips the
    // exit and enter passes, which would pause and resume its subtree and
    // leave it as it was; it keeps its actions, schedules and listeners.
    void reparent(Node* newParent);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    virtual void setGlobalZOrder(float z);
    float getGlobalZOrder() const { return _globalZOrder; }
    unsigned long long getOrderOfArrival() const { return _orderOfArrival; }

    virtual void setName(const std::string& name) { _name = name; }
    const std::string& getName() const { return _name; }
    virtual void setTag(int tag) { _tag = tag; }
    int getTag() const { return _tag; }

    // --- geometry
    // Every position change goes through this virtual setter, move actions included.
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    const Vec2& getPosition() const { return _position; }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const { return {_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height}; }
    virtual void setContentSize(const Size& size) { _contentSize = size; }
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float s) { _scaleX = _scaleY = s; }
    virtual void setScale(float sx, float sy) { _scaleX = sx; _scaleY = sy; }
    virtual void setScaleX(float s) { _scaleX = s; }
    virtual void setScaleY(float s) { _scaleY = s; }
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees) { _rotation = degrees; }
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;

    // Opacity 0-255; the displayed opacity multiplies the parent's displayed
    // opacity when cascading is on (the default).
    virtual void setOpacity(unsigned char opacity);
    unsigned char getOpacity() const { return _realOpacity; }
    unsigned char getDisplayedOpacity() const;
    void setCascadeOpacityEnabled(bool on) { _cascadeOpacity = on; }
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color) { _color = color; }
    const Color3B& getColor() const { return _color; }

    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // Content rectangle in the parent's space (axis-aligned hull).
    Rect getBoundingBox() const;

    // --- life cycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    // Stops actions and schedules of this node and of all its descendants.
    virtual void cleanup();
    bool isRunning() const { return _running; }
    void setOnEnterTransitionDidFinishCallback(std::function<void()> cb) { _onEnterTransitionDidFinish = std::move(cb); }

    // --- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // --- scheduling (keys are per node)
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt);
    void schedule(std::function<void(float)> callback, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses or resumes this node's actions, schedules and listeners.
    virtual void pause();
    virtual void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

    // Visible nodes of this subtree in drawing order (children of negative
    // local z first, then the node, then the rest), each with its world
    // transform. An invisible node hides its whole subtree.
    void visit(const std::function<void(Node*, const AffineTransform&)>& fn) const;

    void setUserData(void* p) { _userData = p; }
    void* getUserData() const { return _userData; }

protected:
    Node();
    void sortAllChildren() const;
    // Hook for subclasses when the parent's displayed opacity changes.
    virtual void updateDisplayedOpacity() {}

    void insertChild(Node* child, int localZOrder);
    void detachChild(Node* child, std::size_t index, bool cleanup);
    void visitImpl(const std::function<void(Node*, const AffineTransform&)>& fn, const AffineTransform& parent) const;

    std::string _name;
    int _tag = INVALID_TAG;
    Node* _parent = nullptr;
    mutable std::vector<Node*> _children;
    mutable bool _reorderDirty = false;
    int _localZOrder = 0;
    float _globalZOrder = 0;
    unsigned long long _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    Size _contentSize;
    float _scaleX = 1, _scaleY = 1;
    float _rotation = 0;
    bool _visible = true;
    unsigned char _realOpacity = 255;
    bool _cascadeOpacity = true;
    Color3B _color;

    bool _running = false;
    std::function<void()> _onEnterTransitionDidFinish;
    void* _userData = nullptr;

private:
    friend class Scheduler;
    friend class ActionManager;
    // Whether the scheduler and the action manager hold this node's timers
    // and actions paused; kept on the node because every node entering or
    // leaving the scene flips them, and every step asks.
    mutable bool _timersPaused = false;
    mutable bool _actionsPaused = false;
    // This node's running actions in the order added, kept by the action
    // manager; a pooled node keeps the list's room from one use to the next.
    std::vector<Action*> _runningActions;
};

} // namespace engine
