#pragma once

#include "platform/scene/Node.h"

namespace engine {

// The root of a running node tree; it spans the visible area.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
