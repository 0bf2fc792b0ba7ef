/*
 * Gives the scene the director's visible size once, at init.
 */
#include "platform/scene/Scene.h"

#include "platform/scene/Director.h"

namespace engine {

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace engine
