/*
 * Opens a link by starting a helper program with the URL as its one argument. isAllowed screens
 * the URL first, and the program is spawned directly, so no shell parses the text. asOpener hands
 * out a function that owns its own copy of the settings.
 */
#include "platform/DesktopUrlOpener.h"

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>

#include <cerrno>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

namespace {

constexpr std::size_t kMaxUrl = 4096;

// Only s is folded to lower case, so prefix must already be lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

}  // namespace

bool DesktopUrlOpener::isAllowed(const std::string& url) {
    if (url.size() > kMaxUrl) return false;
    for (char ch : url) {
        const auto c = static_cast<unsigned char>(ch);
        // Refuses spaces, control characters and DEL; the unsigned cast lets bytes from 0x80 up
        // pass.
        if (c <= 0x20 || c == 0x7F) return false;
    }
    for (const char* scheme : {"http://", "https://", "market://"})
        if (startsWithNoCase(url, scheme) && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

bool DesktopUrlOpener::operator()(const std::string& url) const {
    if (!isAllowed(url) || _program.empty()) return false;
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
    // True means the program was started, not that it opened the page.
    return true;
}

Application::URLOpener DesktopUrlOpener::asOpener() const {
    DesktopUrlOpener copy = *this;
    return [copy](const std::string& url) { return copy(url); };
}

} // namespace engine
