#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node once per frame, after the scheduler. Actions
// of a node that is not running wait (paused) until it enters the scene. The
// manager holds a reference on each action, and on the node while stepping it.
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
    std::size_t getNumberOfRunningActions() const { return _actions.size(); }

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
    };
    bool isPaused(const Node* target) const;
    void detach(std::size_t index);

    std::vector<Entry> _actions;
    std::unordered_set<const Node*> _paused;
    std::vector<Entry> _stepping;
};

} // namespace engine
