#pragma once

#include "platform/layout/ActionTimeline.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/base/Ref.h"

namespace fuzzing {

// Every clip of a timeline for a few frames on `target`, then the whole frame line.
inline void playEveryClip(engine::ActionTimeline* t, engine::Node* target) {
    engine::Director* director = engine::Director::getInstance();
    engine::RefGuard keep(t);
    for (const std::string& name : t->getAnimationNames()) {
        t->play(name, true);
        t->setAnimationEndCallFunc(name, [t] { t->pause(); });
        target->runAction(t);
        director->stepFrames(3);
    }
    t->gotoFrameAndPlay(0, false);
    target->runAction(t);
    director->stepFrames(2);
}

}  // namespace fuzzing
