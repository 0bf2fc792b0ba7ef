#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Replaces a file so that a crash at any moment leaves either the old or the
// new content, never a mix, and a true result means the new content is on
// disk. Used by FileUtils and by the key-value store. Paths go straight to
// the system calls (through FileOps): no shell, no expansion.
class AtomicFile {
public:
    // Writes a uniquely named temporary beside `path`, syncs it, renames it
    // over `path` and syncs the folder. On any failure the temporary is
    // removed, `path` is left as it was (a failed folder sync puts the old
    // file back) and the result is false.
    static bool write(const std::string& path, const void* data, std::size_t size);
    static bool write(const std::string& path, std::string_view bytes) {
        return write(path, bytes.data(), bytes.size());
    }

    // Makes `copyPath` hold the current content of `path`: a hard link
    // renamed into place, or, where links are refused, an atomic copy of
    // `content` (which the caller has just read from `path`).
    static bool preserve(const std::string& path, const std::string& copyPath, std::string_view content);

    // Nothing we keep comes near this size.
    static constexpr std::size_t kMaxReadSize = 16u << 20;

    // The whole file as it is; false when it cannot be opened or read, or
    // holds more than kMaxReadSize bytes.
    static bool read(const std::string& path, std::string& out);

    // Removes temporaries that a killed writer left beside `path`.
    static void removeStaleTemps(const std::string& path);

    // The prefix every temporary of `path` starts with.
    static std::string tempPrefix(const std::string& path) { return path + ".tmp-"; }
};

} // namespace engine
