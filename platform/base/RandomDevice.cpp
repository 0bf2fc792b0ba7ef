#include "platform/base/RandomDevice.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

bool readAll(const std::string& path, void* out, std::size_t size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    auto* p = static_cast<unsigned char*>(out);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, p + got, size - got);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;  // end of file or a read error (a directory, say)
        }
    }
    ::close(fd);
    return got == size;
}

std::uint64_t splitmix64(std::uint64_t x) {
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

std::uint32_t fallbackValue(const void* self) {
    static std::atomic<std::uint64_t> counter{0};
    const auto ticks = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    const auto wall = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    const auto addr = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(self));
    std::uint64_t x = splitmix64(ticks ^ splitmix64(wall));
    x = splitmix64(x ^ addr);
    x = splitmix64(x ^ counter.fetch_add(1, std::memory_order_relaxed));
    return static_cast<std::uint32_t>(x ^ (x >> 32));
}

} // namespace

RandomDevice::result_type RandomDevice::operator()() {
    result_type value = 0;
    _lastFromDevice = readAll(_path, &value, sizeof value);
    if (!_lastFromDevice) value = fallbackValue(this);
    return value;
}

} // namespace engine
