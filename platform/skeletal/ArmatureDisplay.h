#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/Armature.h"
#include "platform/scene/Node.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/skeletal/TextureAtlasData.h"

namespace engine::skeletal {

// The node that shows an armature. Its animations advance with the frame
// loop while it is on a running scene. Slot displays are its children.
//
// Events: listeners are registered per type (EventObject::COMPLETE,
// EventObject::LOOP_COMPLETE) and receive events only while the display's
// event dispatcher is enabled (setEventDispatcherEnabled(true)); it starts
// disabled. Events are delivered at the end of the frame step that produced
// them, and the display stays alive through its own listeners, so a listener
// may remove, release or dispose it.
class ArmatureDisplay : public Node {
public:
    using Listener = std::function<void(EventObject*)>;

    // nullptr when the data holds no armature of that name.
    static ArmatureDisplay* create(std::shared_ptr<const SkeletonData> data, const std::string& armatureName);
    ~ArmatureDisplay() override;

    // Stay valid (and inert) after dispose() until the display is destroyed.
    Armature* getArmature() const { return _armature.get(); }
    Animation* getAnimation() const { return _armature ? _armature->getAnimation() : nullptr; }

    // Stops every animation, drops the listeners and the frame update; later
    // plays do nothing. Safe inside a listener. Does not remove the display
    // from its parent.
    void dispose();
    bool isDisposed() const { return _disposed; }

    // The atlas the slots' images are cut from; nullptr when none was loaded
    // for the armature.
    const TextureAtlasData* getTextureAtlas() const { return _atlas.get(); }
    void setTextureAtlas(std::shared_ptr<const TextureAtlasData> atlas) { _atlas = std::move(atlas); }

    void setEventDispatcherEnabled(bool enabled) { _eventsEnabled = enabled; }
    bool isEventDispatcherEnabled() const { return _eventsEnabled; }
    // Several listeners of one type run in the order they were added.
    void addDBEventListener(const std::string& type, Listener listener);
    // Removes every listener of that type.
    void removeDBEventListener(const std::string& type);
    bool hasDBEventListener(const std::string& type) const;
    // Hands the event to the listeners of its type (when enabled and not disposed).
    void dispatchDBEvent(EventObject* event);

    void onEnter() override;
    void update(float dt) override;

protected:
    ArmatureDisplay() = default;

private:
    std::unique_ptr<Armature> _armature;
    std::shared_ptr<const TextureAtlasData> _atlas;
    struct Registered {
        std::string type;
        Listener fn;
        unsigned long long id;
    };
    std::vector<Registered> _listeners;
    unsigned long long _nextListenerId = 0;
    bool _eventsEnabled = false;
    bool _disposed = false;
};

} // namespace engine::skeletal
