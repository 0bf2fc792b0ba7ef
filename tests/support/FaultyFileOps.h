/*
 * Sorts each file call into a step, lets one shared check decide whether it fails, and otherwise
 * passes it to the real operation. One log, running from construction, serves both the per-step
 * and the overall count. An injected failure returns -1 with errno set; only close still does the
 * real work.
 */
#pragma once

#include <fcntl.h>

#include <cerrno>
#include <cstddef>
#include <set>
#include <vector>

#include "platform/io/FileOps.h"

// Real file operations that fail on request: the n-th call of one step, or
// the n-th call of any step. Installed for its lifetime.
class FaultyFileOps : public engine::FileOps {
public:
    enum class Step { OpenWrite, OpenRead, OpenFolder, Read, Write, Fsync, FsyncFolder, Close, Rename, Link, Unlink };

    FaultyFileOps() : _previous(engine::FileOps::install(this)) {}
    ~FaultyFileOps() override { engine::FileOps::install(_previous); }

    // Earlier calls count too: after two writes, failAt(Step::Write, 3) hits the next one, and
    // only that one.
    void failAt(Step step, int nth = 1) {
        _failStep = step;
        _failNth = nth;
    }
    void failCall(int nth) { _failCallNth = nth; }
    // Writes take at most this many bytes at a time (0: no limit).
    void limitWrites(std::size_t bytes) { _writeLimit = bytes; }
    // Every n-th open, read, write or fsync is interrupted once with EINTR
    // before it runs (the calls that may be interrupted on a local disk).
    void interruptEvery(int n) { _interruptEvery = n; }

    int calls() const { return static_cast<int>(_log.size()); }
    int count(Step step) const {
        int n = 0;
        for (Step s : _log) n += s == step;
        return n;
    }

    int open(const char* path, int flags, mode_t mode) override {
        // A folder opened for reading has no write bit, so it would pass for OpenRead if
        // O_DIRECTORY were not tested first.
        const Step step = (flags & O_DIRECTORY) ? Step::OpenFolder
                          : (flags & (O_WRONLY | O_RDWR)) ? Step::OpenWrite
                                                          : Step::OpenRead;
        if (fails(step)) return -1;
        const int fd = engine::FileOps::open(path, flags, mode);
        if (fd >= 0 && step == Step::OpenFolder) _folders.insert(fd);
        return fd;
    }
    ssize_t read(int fd, void* buf, std::size_t n) override {
        return fails(Step::Read) ? -1 : engine::FileOps::read(fd, buf, n);
    }
    ssize_t write(int fd, const void* buf, std::size_t n) override {
        if (fails(Step::Write)) return -1;
        // A short write succeeds, so the caller must loop: with a limit of 4, ten bytes take calls
        // of 4, 4 and 2, each counted.
        if (_writeLimit && n > _writeLimit) n = _writeLimit;
        return engine::FileOps::write(fd, buf, n);
    }
    int fsync(int fd) override {
        return fails(_folders.count(fd) ? Step::FsyncFolder : Step::Fsync) ? -1 : engine::FileOps::fsync(fd);
    }
    int close(int fd) override {
        // Descriptor numbers are reused; one left here would make a later file's fsync count as
        // FsyncFolder.
        _folders.erase(fd);
        const bool failed = fails(Step::Close);
        // The real close may overwrite the injected errno.
        const int err = errno;
        const int rc = engine::FileOps::close(fd); // the descriptor is gone either way
        if (!failed) return rc;
        errno = err;
        return -1;
    }
    int rename(const char* a, const char* b) override { return fails(Step::Rename) ? -1 : engine::FileOps::rename(a, b); }
    int link(const char* a, const char* b) override { return fails(Step::Link) ? -1 : engine::FileOps::link(a, b); }
    int unlink(const char* p) override { return fails(Step::Unlink) ? -1 : engine::FileOps::unlink(p); }

private:
    bool fails(Step step) {
        const bool interruptible = step != Step::Close && step != Step::Rename && step != Step::Link &&
                                   step != Step::Unlink;
        // Returning before the log keeps interruptions out of both failure counts. With 3, two
        // calls run, the third gets EINTR and its retry starts the next three.
        if (interruptible && _interruptEvery > 0 && ++_sinceInterrupt >= _interruptEvery) {
            _sinceInterrupt = 0;
            errno = EINTR;
            return true;
        }
        _log.push_back(step);
        // The log already holds this call, so numbering starts at 1 and 0 turns a trigger off.
        const bool hit = (static_cast<int>(_log.size()) == _failCallNth) ||
                         (_failNth > 0 && step == _failStep && count(step) == _failNth);
        if (hit) errno = EIO;
        return hit;
    }

    engine::FileOps* _previous;
    std::vector<Step> _log;
    std::set<int> _folders;
    Step _failStep = Step::OpenWrite;
    int _failNth = 0;
    int _failCallNth = 0;
    std::size_t _writeLimit = 0;
    int _interruptEvery = 0;
    int _sinceInterrupt = 0;
};
