#pragma once

#include <string>

#include "platform/base/Application.h"

namespace desktop {

// The application the runner starts until the game's own entry takes its
// place: it sets the view up as the game will (810 x 1440, fixed height when
// wider than 9:16, else fixed width, 60 frames a second) and runs the
// backend check scene.
class BackendCheckApp : public engine::Application {
public:
    explicit BackendCheckApp(std::string audioName) : _audioName(std::move(audioName)) {}

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

private:
    std::string _audioName;
};

}  // namespace desktop
