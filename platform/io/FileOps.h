#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

namespace engine {

// Every system call that writes or reads a file on disk goes through here, so
// a test can install a subclass that fails at any chosen step. The base class
// is the real thing: each method is the POSIX call of the same name, with its
// return value and errno.
class FileOps {
public:
    FileOps() = default;
    FileOps(const FileOps&) = delete;
    FileOps& operator=(const FileOps&) = delete;
    virtual ~FileOps() = default;

    virtual int open(const char* path, int flags, mode_t mode);
    virtual ssize_t read(int fd, void* buf, std::size_t count);
    virtual ssize_t write(int fd, const void* buf, std::size_t count);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const char* from, const char* to);
    virtual int link(const char* existing, const char* created);
    virtual int unlink(const char* path);
    virtual int stat(const char* path, struct ::stat* out);

    // The operations in use. install(nullptr) puts the real ones back; the
    // previous ones are returned so a test can restore them. The caller keeps
    // ownership of what it installs.
    static FileOps& current();
    static FileOps* install(FileOps* ops);
};

} // namespace engine
