#include "platform/scene/actions/ActionManager.h"

#include <algorithm>

#include "platform/scene/actions/Action.h"
#include "platform/scene/Node.h"

namespace engine {

ActionManager::~ActionManager() {
    for (auto& e : _actions) {
        e.action->_managed = false;
        e.action->release();
    }
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    for (const auto& e : _actions)
        if (e.action == action) return;  // already running
    action->retain();
    action->_managed = true;
    _actions.push_back({action, target});
    if (paused) _paused.insert(target);
    action->startWithTarget(target);
}

void ActionManager::detach(std::size_t index) {
    Action* a = _actions[index].action;
    a->_managed = false;
    _actions.erase(_actions.begin() + static_cast<std::ptrdiff_t>(index));
    a->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (std::size_t i = _actions.size(); i-- > 0;) {
        if (_actions[i].target != target) continue;
        Action* a = _actions[i].action;
        RefGuard keep(a);
        detach(i);
        a->stop();
        i = std::min(i, _actions.size());
    }
    _paused.erase(target);
}

void ActionManager::removeAction(Action* action) {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_actions[i].action != action) continue;
        RefGuard keep(action);
        detach(i);
        action->stop();
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (std::size_t i = 0; i < _actions.size(); ++i) {
        if (_actions[i].target != target || _actions[i].action->getTag() != tag) continue;
        Action* a = _actions[i].action;
        RefGuard keep(a);
        detach(i);
        a->stop();
        return;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (std::size_t i = _actions.size(); i-- > 0;) {
        if (i >= _actions.size()) continue;
        if (_actions[i].target != target || _actions[i].action->getTag() != tag) continue;
        Action* a = _actions[i].action;
        RefGuard keep(a);
        detach(i);
        a->stop();
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    for (const auto& e : _actions)
        if (e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return static_cast<std::size_t>(
        std::count_if(_actions.begin(), _actions.end(), [target](const Entry& e) { return e.target == target; }));
}

void ActionManager::pauseTarget(Node* target) { _paused.insert(target); }

void ActionManager::resumeTarget(Node* target) { _paused.erase(target); }

bool ActionManager::isPaused(const Node* target) const { return _paused.count(target) != 0; }

void ActionManager::update(float dt) {
    // Step a snapshot: actions may start, stop or remove nodes while running.
    // Each stepped action and its node are retained for the step.
    std::vector<Entry> stepping;
    stepping.swap(_stepping);
    stepping.clear();
    for (const auto& e : _actions)
        if (!isPaused(e.target)) stepping.push_back(e);
    for (const auto& e : stepping) {
        e.action->retain();
        e.target->retain();
    }
    for (const auto& e : stepping) {
        auto attached = [&] { return e.action->_managed && e.action->getOriginalTarget() == e.target; };
        // Stopped or paused by an earlier callback in this step.
        if (isPaused(e.target) || !attached()) continue;
        e.action->step(dt);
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
