/*
 * Gives a scene the director's visible size when it is initialised.
 */
#include "platform/Scene.h"

#include "platform/Director.h"

namespace engine {

bool Scene::init() {
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

} // namespace engine
