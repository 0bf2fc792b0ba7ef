#pragma once

#include "platform/base/Application.h"

// The game's application object: the engine's four hooks.
class GameApplication : public engine::Application {
public:
    GameApplication();
    ~GameApplication() override;

    // 8-bit colour and alpha, 24-bit depth, 8-bit stencil, no multisampling.
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    // The frame loop stops first, then the game pauses.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
