/*
 * Two instant actions that set the target's visibility to a fixed value, ignoring the progress
 * passed in, so a repeated update sets the same value again.
 */
#include "platform/scene/actions/Show.h"

#include <new>

#include "platform/scene/Node.h"

namespace engine {

Show* Show::create() {
    auto* a = new (std::nothrow) Show();
    if (a) a->autorelease();
    return a;
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Hide* Hide::create() {
    auto* a = new (std::nothrow) Hide();
    if (a) a->autorelease();
    return a;
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

} // namespace engine
