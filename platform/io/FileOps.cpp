/*
 * Forwards file operations to the system and holds the one process-wide pointer that can redirect
 * them to another object. While it is null, current falls back to the POSIX object. A caller
 * keeping the reference from current is not affected by a later install.
 */
#include "platform/io/FileOps.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace engine {

namespace {
FileOps& posixOps() {
    // Built on first use, so it is ready even during static initialisation.
    static FileOps ops;
    return ops;
}
FileOps* g_ops = nullptr;
} // namespace

int FileOps::open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t FileOps::read(int fd, void* buf, std::size_t count) { return ::read(fd, buf, count); }
ssize_t FileOps::write(int fd, const void* buf, std::size_t count) { return ::write(fd, buf, count); }
int FileOps::fsync(int fd) { return ::fsync(fd); }
int FileOps::close(int fd) { return ::close(fd); }
int FileOps::rename(const char* from, const char* to) { return std::rename(from, to); }
int FileOps::link(const char* existing, const char* created) { return ::link(existing, created); }
int FileOps::unlink(const char* path) { return ::unlink(path); }
int FileOps::stat(const char* path, struct ::stat* out) { return ::stat(path, out); }

FileOps& FileOps::current() { return g_ops ? *g_ops : posixOps(); }

// The pointer has no lock: swap it while no other thread does file work.
FileOps* FileOps::install(FileOps* ops) {
    FileOps* previous = g_ops;
    g_ops = ops;
    return previous;
}

} // namespace engine
