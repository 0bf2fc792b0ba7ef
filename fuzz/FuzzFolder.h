#pragma once

#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace fuzzkit {

// A private temporary folder for the whole run, removed at exit.
inline const std::string& folder() {
    // Never destroyed before the exit handler, which removes it.
    static TempDir* dir = [] {
        auto* d = new TempDir();
        if (d->path().empty()) std::abort();
        std::atexit([] { delete dir; });
        return d;
    }();
    return dir->path();
}

} // namespace fuzzkit
