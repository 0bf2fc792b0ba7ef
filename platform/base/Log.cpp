#include "platform/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

Log::Sink& sink() {
    static Log::Sink s;
    return s;
}

} // namespace

void Log::setSink(Sink s) { sink() = std::move(s); }

void Log::write(const char* tag, const std::string& message) {
    const std::string t = tag ? tag : "";
    if (sink()) {
        sink()(t, message);
        return;
    }
    std::fprintf(stderr, "%s: %s\n", t.c_str(), message.c_str());
}

void log(const char* tag, const char* fmt, ...) {
    if (!fmt) return;
    char small[512];
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, fmt, args);
    va_end(args);
    std::string message;
    if (n < 0) {
        // An encoding error in the arguments: the line is still written.
        message = fmt;
    } else if (static_cast<std::size_t>(n) < sizeof small) {
        message.assign(small, static_cast<std::size_t>(n));
    } else {
        std::vector<char> big(static_cast<std::size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), fmt, again);
        message.assign(big.data(), static_cast<std::size_t>(n));
    }
    va_end(again);
    Log::write(tag, message);
}

} // namespace engine
