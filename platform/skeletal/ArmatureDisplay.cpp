#include "platform/skeletal/ArmatureDisplay.h"

#include <algorithm>
#include <new>

namespace engine::skeletal {

ArmatureDisplay* ArmatureDisplay::create(std::shared_ptr<const SkeletonData> data, const std::string& armatureName) {
    const SkeletonData::Armature* armature = data ? data->findArmature(armatureName) : nullptr;
    if (!armature) return nullptr;
    auto* display = new (std::nothrow) ArmatureDisplay();
    if (!display) return nullptr;
    if (!display->init()) {
        delete display;
        return nullptr;
    }
    display->_armature = std::make_unique<Armature>(display, std::move(data), armature);
    display->autorelease();
    return display;
}

ArmatureDisplay::~ArmatureDisplay() = default;

void ArmatureDisplay::onEnter() {
    Node::onEnter();
    // Scheduled here rather than at creation: a removal with cleanup drops
    // the update, and the display may be added again later.
    if (!_disposed) scheduleUpdate();
}

void ArmatureDisplay::update(float dt) {
    if (_disposed || !_armature) return;
    RefGuard keep(this);
    _armature->advanceTime(dt);
}

void ArmatureDisplay::dispose() {
    if (_disposed) return;
    _disposed = true;
    _listeners.clear();
    unscheduleUpdate();
    if (_armature) _armature->getAnimation()->dispose();
}

void ArmatureDisplay::addDBEventListener(const std::string& type, Listener listener) {
    if (_disposed || !listener) return;
    _listeners.push_back({type, std::move(listener), ++_nextListenerId});
}

void ArmatureDisplay::removeDBEventListener(const std::string& type) {
    _listeners.erase(std::remove_if(_listeners.begin(), _listeners.end(),
                                    [&](const Registered& l) { return l.type == type; }),
                     _listeners.end());
}

bool ArmatureDisplay::hasDBEventListener(const std::string& type) const {
    return std::any_of(_listeners.begin(), _listeners.end(),
                       [&](const Registered& l) { return l.type == type; });
}

void ArmatureDisplay::dispatchDBEvent(EventObject* event) {
    if (!event || !_eventsEnabled || _disposed) return;
    RefGuard keep(this);
    // Copies: a listener may add or remove listeners, freeing its own closure.
    // One removed by an earlier listener of this event is skipped; one added
    // waits for the next event.
    std::vector<Registered> targets;
    for (const auto& l : _listeners)
        if (l.type == event->type) targets.push_back(l);
    for (const Registered& r : targets) {
        if (_disposed) break;
        const bool stillThere = std::any_of(_listeners.begin(), _listeners.end(),
                                            [&](const Registered& l) { return l.id == r.id; });
        if (stillThere) r.fn(event);
    }
}

} // namespace engine::skeletal
