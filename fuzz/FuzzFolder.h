#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzkit {

// A private folder under /tmp, made at the first use and removed at exit.
inline const std::string& folder() {
    // Never destroyed, so the exit handler can still use it.
    static const std::string* path = [] {
        std::string pattern = "/tmp/tiletray-fuzz-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (!::mkdtemp(buf.data())) std::abort();
        return new std::string(buf.data());
    }();
    static const bool cleanup = std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(*path, ec);
    }) == 0;
    (void)cleanup;
    return *path;
}

} // namespace fuzzkit
