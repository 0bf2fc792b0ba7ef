#pragma once

#include "platform/scene/Node.h"

// The theme background behind every panel, as the scene sees it. The game
// layer provides the real one; the scene only places it and passes themes.
class SceneBg : public engine::Node {
public:
    ~SceneBg() override;
    virtual void onInit(int theme) = 0;
    virtual void doChange(int theme) = 0;

protected:
    SceneBg();
};
