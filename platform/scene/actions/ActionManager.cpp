/*
 * Runs actions on nodes, frame by frame. An action is entered in three places that must agree: the
 * entry list, the map from action to list index, and its node's own list. Removal empties the
 * entry and leaves a hole, so other indices stay valid until compact closes the gaps. update steps
 * a snapshot, which lets actions add or remove others while it runs.
 */
#include "platform/scene/actions/ActionManager.h"

#include <algorithm>

#include "platform/scene/actions/Action.h"
#include "platform/scene/Node.h"

namespace engine {

// Actions are released without being stopped; the flag is cleared first for those that someone
// else still holds.
ActionManager::~ActionManager() {
    for (auto& e : _actions) {
        if (!e.action) continue;
        e.action->_managed = false;
        e.action->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    if (_slot.count(action)) return;  // already running
    // Outside a frame (nothing steps, so nothing compacts) holes must not pile up.
    if (_holes > 64 && _holes > _slot.size()) compact();
    action->retain();
    action->_managed = true;
    _slot.emplace(action, _actions.size());
    _actions.push_back({action, target});
    target->_runningActions.push_back(action);
    // The pause belongs to the node, not the action: passing false does not resume a node already
    // paused.
    if (paused) target->_actionsPaused = true;
    // Started last, when all records are in place, so that code run by the start can already find
    // or remove the action.
    action->startWithTarget(target);
}

// The release at the end may delete the action, so callers that go on to use it hold their own
// reference.
void ActionManager::detach(Action* action) {
    const auto slot = _slot.find(action);
    if (slot == _slot.end()) return;
    Entry& e = _actions[slot->second];
    if (e.target) {
        auto& list = e.target->_runningActions;
        if (auto it = std::find(list.begin(), list.end(), action); it != list.end()) list.erase(it);
    }
    e.action = nullptr;
    ++_holes;
    _slot.erase(slot);
    action->_managed = false;
    action->release();
}

// Moves live entries forward in order and corrects their indices: for A, hole, B, the entry of B
// goes from index 2 to 1.
void ActionManager::compact() {
    if (_holes == 0) return;
    std::size_t out = 0;
    for (const Entry& e : _actions) {
        if (!e.action) continue;
        _slot[e.action] = out;
        _actions[out++] = e;
    }
    _actions.resize(out);
    _holes = 0;
}

// Takes a list separate from the node's own, which detach edits. An earlier stop may have freed an
// action listed here, so each pointer is only looked up, not followed, until the map confirms it.
void ActionManager::stopEach(const std::vector<Action*>& actions, const Node* target) {
    for (std::size_t i = actions.size(); i-- > 0;) {
        Action* a = actions[i];
        // Already stopped by an earlier one's stop, or never this target's.
        const auto slot = _slot.find(a);
        if (slot == _slot.end() || _actions[slot->second].target != target) continue;
        RefGuard keep(a);
        // Detached before stop, so that code run by the stop finds the action already gone.
        detach(a);
        a->stop();
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target) return;
    if (!target->_runningActions.empty()) {
        const std::vector<Action*> running = target->_runningActions;
        stopEach(running, target);
    }
    target->_actionsPaused = false;
}

void ActionManager::removeAction(Action* action) {
    if (!action || !_slot.count(action)) return;
    RefGuard keep(action);
    detach(action);
    action->stop();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Action* a = getActionByTag(tag, target)) removeAction(a);
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (!target) return;
    std::vector<Action*> tagged;
    for (Action* a : target->_runningActions)
        if (a->getTag() == tag) tagged.push_back(a);
    stopEach(tagged, target);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target) return nullptr;
    for (Action* a : target->_runningActions)
        if (a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return target ? target->_runningActions.size() : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (target) target->_actionsPaused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (target) target->_actionsPaused = false;
}

bool ActionManager::isPaused(const Node* target) const { return target && target->_actionsPaused; }

void ActionManager::update(float dt) {
    compact();
    // Step a snapshot: actions may start, stop or remove nodes while running.
    // Each stepped action and its node are retained for the step.
    std::vector<Entry> stepping;
    // Borrows the buffer's capacity; an update called from within a step finds _stepping empty and
    // fills its own list.
    stepping.swap(_stepping);
    stepping.clear();
    for (const auto& e : _actions)
        if (!isPaused(e.target)) stepping.push_back(e);
    // All are retained before the first step, since one step may release actions or nodes that
    // come later in the snapshot.
    for (const auto& e : stepping) {
        e.action->retain();
        e.target->retain();
    }
    for (const auto& e : stepping) {
        // The target is compared too, because an action removed and started again on another node
        // is managed but no longer belongs to this entry.
        auto attached = [&] { return e.action->_managed && e.action->getOriginalTarget() == e.target; };
        // Stopped or paused by an earlier callback in this step.
        if (isPaused(e.target) || !attached()) continue;
        e.action->step(dt);
        // Checked again, as the step itself may have removed the action or moved it to another
        // node.
        if (e.action->isDone() && attached()) {
            removeAction(e.action);
        }
    }
    for (const auto& e : stepping) {
        e.action->release();
        e.target->release();
    }
    stepping.clear();
    if (_stepping.empty()) _stepping.swap(stepping);
}

} // namespace engine
