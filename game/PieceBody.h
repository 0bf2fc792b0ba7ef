#pragma once

#include <functional>
#include <string>

#include "platform/scene/Node.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/skeletal/SkeletalEventObject.h"

// The skeletal body of a flying piece: built from the shared factory, its
// completions bound to the piece, added as the piece's child. Null when the
// armature is not loaded; the pieces then move on without their clips.
namespace piecebody {

inline engine::skeletal::ArmatureDisplay* build(engine::Node* owner, const char* armature,
                                                std::function<void(engine::skeletal::EventObject*)> listener) {
    namespace sk = engine::skeletal;
    sk::ArmatureDisplay* body = sk::ArmatureFactory::getInstance()->buildArmatureDisplay(armature);
    if (!body) return nullptr;
    body->setEventDispatcherEnabled(true);
    body->addDBEventListener(sk::EventObject::COMPLETE, std::move(listener));
    owner->addChild(body);
    return body;
}

inline void playOnce(engine::skeletal::ArmatureDisplay* body, const char* clip, float timeScale = 1.0f) {
    if (!body) return;
    if (engine::skeletal::Animation* anim = body->getAnimation())
        if (engine::skeletal::AnimationState* play = anim->play(clip, 1)) play->timeScale = timeScale;
}

// The name of the clip an event belongs to, "" without one.
inline std::string clipOf(engine::skeletal::EventObject* event) {
    return event && event->animationState ? event->animationState->getName() : std::string();
}

inline void dispose(engine::skeletal::ArmatureDisplay*& body) {
    if (!body) return;
    body->dispose();
    body->removeFromParent();
    body = nullptr;
}

} // namespace piecebody
