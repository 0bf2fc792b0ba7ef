/*
 * Blends a node's opacity from the value it has at the start to a fixed target. The starting value
 * is read in startWithTarget, which must therefore run before update. The in and out variants only
 * pass 255 or 0 to the shared initialiser.
 */
#include "platform/scene/actions/FadeTo.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/scene/Node.h"

namespace engine {

FadeTo* FadeTo::create(float duration, unsigned char opacity) {
    auto* a = new (std::nothrow) FadeTo();
    if (a && a->initWithDuration(duration, opacity)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

bool FadeTo::initWithDuration(float duration, unsigned char opacity) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, so a node already at 100 fades on from 100 without a jump.
    if (target) _from = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!_target) return;
    // Overshooting curves (back, elastic) must not wrap around.
    const float v = std::clamp(_from + (static_cast<float>(_to) - _from) * t, 0.0f, 255.0f);
    // Rounds to the nearest step: halfway from 0 to 255 is 127.5, stored as 128.
    _target->setOpacity(static_cast<unsigned char>(std::lround(v)));
}

FadeIn* FadeIn::create(float duration) {
    auto* a = new (std::nothrow) FadeIn();
    if (a && a->initWithDuration(duration, 255)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

FadeOut* FadeOut::create(float duration) {
    auto* a = new (std::nothrow) FadeOut();
    if (a && a->initWithDuration(duration, 0)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

} // namespace engine
