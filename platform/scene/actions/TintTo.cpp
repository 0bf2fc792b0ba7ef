/*
 * Fades a node's color to a fixed one, mixing red, green and blue separately.
 */
#include "platform/scene/actions/TintTo.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "platform/scene/Node.h"

namespace engine {

namespace {
unsigned char mix(unsigned char from, unsigned char to, float t) {
    // Progress beyond 1 would leave the range of a byte: 0 to 255 at t 1.2 gives 306, held at 255.
    // At t 0.5 it gives 127.5, which rounds to 128.
    const float v = std::clamp(from + (static_cast<float>(to) - from) * t, 0.0f, 255.0f);
    return static_cast<unsigned char>(std::lround(v));
}
}  // namespace

TintTo* TintTo::create(float duration, const Color3B& color) {
    auto* a = new (std::nothrow) TintTo();
    if (a && a->initWithDuration(duration, color)) {
        a->autorelease();
        return a;
    }
    delete a;
    return nullptr;
}

TintTo* TintTo::create(float duration, unsigned char r, unsigned char g, unsigned char b) {
    return create(duration, Color3B{r, g, b});
}

bool TintTo::initWithDuration(float duration, const Color3B& color) {
    if (!ActionInterval::initWithDuration(duration)) return false;
    _to = color;
    return true;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, so the fade begins from the color that earlier actions left.
    if (target) _from = target->getColor();
}

void TintTo::update(float t) {
    if (!_target) return;
    _target->setColor(Color3B{mix(_from.r, _to.r, t), mix(_from.g, _to.g, t), mix(_from.b, _to.b, t)});
}

} // namespace engine
