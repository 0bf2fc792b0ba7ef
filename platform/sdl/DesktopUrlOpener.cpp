#include "platform/sdl/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

bool DesktopUrlOpener::operator()(const std::string& url) const {
    if (!Application::isOpenableURL(url) || _program.empty()) return false;
    std::string prog = _program;
    std::string arg = url;
    std::vector<char*> argv = {prog.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, prog.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return false;
    // The opener may stay until the browser closes; wait for it off the main
    // thread so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

Application::URLOpener DesktopUrlOpener::asOpener() const {
    DesktopUrlOpener copy = *this;
    return [copy](const std::string& url) { return copy(url); };
}

} // namespace engine
