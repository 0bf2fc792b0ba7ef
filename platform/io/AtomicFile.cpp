/*
 * Replaces files by building a complete temporary in the same folder and renaming it into place.
 * The order carries the guarantee: the data is synced before the rename, and the folder after it.
 * A hard link holds the old content until the folder sync succeeds, so the rename can be undone.
 * Temporaries and these links share one name prefix, by which removeStaleTemps finds what a killed
 * process left.
 */
#include "platform/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/io/FileOps.h"

namespace engine {

namespace {

// Only a name already taken uses up an attempt; another error ends the search at once.
constexpr int kNameAttempts = 16;

std::string uniqueTempName(const std::string& path) {
    // pid + counter makes names unique within and across processes; the
    // clock keeps a reused pid from meeting its predecessor's leftovers.
    static std::atomic<unsigned long> counter{0};
    const auto ticks = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    // Pid, counter and the clock's low 32 bits in hex, at most 16 + 1 + 16 + 1 + 8 = 42
    // characters, which fits the buffer.
    std::snprintf(suffix, sizeof suffix, "%lx-%lx-%llx", static_cast<unsigned long>(::getpid()), ++counter,
                  ticks & 0xffffffffULL);
    return AtomicFile::tempPrefix(path) + suffix;
}

// "a/b.txt" gives "a" and "b.txt" gives ".". For "/b.txt" a plain cut would leave an empty name,
// so the root is returned.
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

int openRetry(FileOps& ops, const char* path, int flags, mode_t mode) {
    int fd;
    do fd = ops.open(path, flags, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// A write may take less than it was given: if 60 of 100 bytes go through, the next round offers
// the other 40. Size 0 succeeds without a call.
bool writeAll(FileOps& ops, int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ops.write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A regular file that takes nothing is out of space.
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool fsyncRetry(FileOps& ops, int fd) {
    int rc;
    do rc = ops.fsync(fd);
    while (rc != 0 && errno == EINTR);
    return rc == 0;
}

// Linux releases the descriptor even when close reports EINTR, so that one
// is not a failure and is never retried.
bool closeChecked(FileOps& ops, int fd) { return ops.close(fd) == 0 || errno == EINTR; }

// A rename changes the folder and not the file, so the folder needs its own sync before the new
// name is sure to outlast a power cut.
bool syncFolder(FileOps& ops, const std::string& folder) {
    const int fd = openRetry(ops, folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool ok = fsyncRetry(ops, fd);
    ops.close(fd);
    return ok;
}

int openTemp(FileOps& ops, const std::string& path, std::string& tempPath) {
    for (int i = 0; i < kNameAttempts; ++i) {
        tempPath = uniqueTempName(path);
        // O_EXCL makes the open fail on an existing name, so another writer's temporary is never
        // opened or overwritten.
        const int fd = openRetry(ops, tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

} // namespace

bool AtomicFile::write(const std::string& path, const void* data, std::size_t size) {
    if (path.empty()) return false;
    FileOps& ops = FileOps::current();

    std::string temp;
    const int fd = openTemp(ops, path, temp);
    if (fd < 0) return false;
    bool ok = writeAll(ops, fd, static_cast<const char*>(data), size) && fsyncRetry(ops, fd);
    // The close stands first because && would skip it after a failed write and leak the
    // descriptor.
    ok = closeChecked(ops, fd) && ok;
    if (!ok) {
        ops.unlink(temp.c_str());
        return false;
    }

    // A second name for the old file lets a failed folder sync put it back.
    const std::string keep = uniqueTempName(path);
    const bool kept = ops.link(path.c_str(), keep.c_str()) == 0;
    // errno is read before another call can change it. ENOENT means there was no old file, so
    // undoing the write means deleting the new one.
    const bool hadNoFile = !kept && errno == ENOENT;

    if (ops.rename(temp.c_str(), path.c_str()) != 0) {
        ops.unlink(temp.c_str());
        if (kept) ops.unlink(keep.c_str());
        return false;
    }
    const std::string folder = folderOf(path);
    if (!syncFolder(ops, folder)) {
        if (kept) ops.rename(keep.c_str(), path.c_str());
        else if (hadNoFile) ops.unlink(path.c_str());
        // Tries to make the undo itself last. Its result is not needed, as the write is reported
        // as failed either way.
        syncFolder(ops, folder);
        return false;
    }
    // Dropped only now that the new content is on disk. A crash just before leaves the link under
    // the temporary prefix.
    if (kept) ops.unlink(keep.c_str());
    return true;
}

bool AtomicFile::preserve(const std::string& path, const std::string& copyPath, std::string_view content) {
    FileOps& ops = FileOps::current();
    // link refuses an existing target, so the link gets a fresh name first and the rename then
    // replaces an older copy in one step. The copy shares its data with `path` until write
    // replaces that; changing `path` in place would change both.
    const std::string temp = uniqueTempName(copyPath);
    if (ops.link(path.c_str(), temp.c_str()) != 0) return write(copyPath, content);
    if (ops.rename(temp.c_str(), copyPath.c_str()) != 0) {
        ops.unlink(temp.c_str());
        return false;
    }
    return true;
}

bool AtomicFile::read(const std::string& path, std::string& out) {
    out.clear();
    if (path.empty()) return false;
    FileOps& ops = FileOps::current();
    // Non-blocking so that a pipe or device under that name cannot hang us.
    const int fd = openRetry(ops, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0) return false;
    char buf[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t n = ops.read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        // Larger is damage, or a device that never ends: stop before it eats memory.
        if (static_cast<std::size_t>(n) > kMaxReadSize - out.size()) {
            ok = false;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ops.close(fd);
    if (!ok) out.clear();
    return ok;
}

void AtomicFile::removeStaleTemps(const std::string& path) {
    namespace fs = std::filesystem;
    // Directory entries are compared by bare name, so the folder is cut off: "save/a.json" gives
    // "a.json.tmp-".
    const std::string prefix = fs::path(tempPrefix(path)).filename().string();
    if (prefix.empty()) return;
    std::error_code ec;
    fs::directory_iterator it(fs::path(folderOf(path)), ec);
    if (ec) return;
    FileOps& ops = FileOps::current();
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return;
        const std::string name = it->path().filename().string();
        // This also matches the files of a write still in progress on the same path, so call it
        // only when none is running.
        if (name.compare(0, prefix.size(), prefix) == 0) ops.unlink(it->path().c_str());
    }
}

} // namespace engine
