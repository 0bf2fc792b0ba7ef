#pragma once

#include <string>

#include "platform/base/Application.h"

namespace engine {

// Opens the game's links on the desktop: starts the system opener
// (xdg-open) with the address as its one argument, through posix_spawnp with
// an argument vector, never a shell. Only web and store-page addresses are
// passed on (Application::isOpenableURL), so the opener never sees an option
// or a local file. The child is reaped on a detached thread.
class DesktopUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : _program(std::move(program)) {}

    // True when the opener was started.
    bool operator()(const std::string& url) const;

    // For Application::setURLOpener.
    Application::URLOpener asOpener() const;

    const std::string& getProgram() const { return _program; }

private:
    std::string _program;
};

} // namespace engine
