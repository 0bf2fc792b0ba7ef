#pragma once

#include <functional>
#include <string>

namespace engine {

// Debug output. Each call is one line: "tag: message". By default it goes to
// stderr; tests install a sink to read what was written.
class Log {
public:
    using Sink = std::function<void(const std::string& tag, const std::string& message)>;

    // An empty sink returns to stderr.
    static void setSink(Sink sink);
    static void write(const char* tag, const std::string& message);
};

// printf-style; a null format writes nothing, a null tag is written as "".
void log(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

} // namespace engine
