#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node once per frame, after the scheduler. Actions
// of a node that is not running wait (paused) until it enters the scene. The
// manager holds a reference on each action, and on the node while stepping it.
//
// Actions step in the order they were added. They are also indexed by action
// and by target (each node lists its own), so starting, finding and stopping an action costs what that
// target's own actions cost, not a walk over every running action; a removed
// action leaves a hole in the step order that the next frame closes.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const { return _slot.size(); }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;  // null once removed
        Node* target;
    };
    bool isPaused(const Node* target) const;
    // Takes the action out of the manager; the caller stops it.
    void detach(Action* action);
    // Removes the holes removed actions left in the step order.
    void compact();
    // Detaches and stops each of these that is still running on the target,
    // last first; actions that start meanwhile are not among them.
    void stopEach(const std::vector<Action*>& actions, const Node* target);

    std::vector<Entry> _actions;
    std::size_t _holes = 0;
    std::unordered_map<const Action*, std::size_t> _slot;          // index into _actions
    std::vector<Entry> _stepping;
};

} // namespace engine
