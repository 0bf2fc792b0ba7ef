#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "tests/support/TempDir.h"
#include "platform/io/UserDefault.h"

using namespace engine;

namespace {

constexpr int kKeys = 200;

std::string keyName(int i) {
    char k[16];
    std::snprintf(k, sizeof k, "k%03d", i);
    return k;
}

// About 100 bytes per key, 20 KB per generation; every value names its
// generation and its key, so a mix or a torn value cannot pass for whole.
std::string valueFor(long generation, int key) {
    std::string v = "gen=" + std::to_string(generation) + ";key=" + std::to_string(key) + ";";
    v.resize(100, static_cast<char>('a' + key % 26));
    return v;
}

long storedGeneration(UserDefault& store) {
    const std::string g = store.getStringForKey("gen", "0");
    return std::strtol(g.c_str(), nullptr, 10);
}

void setGeneration(UserDefault& store, long generation) {
    for (int i = 0; i < kKeys; ++i) store.setStringForKey(keyName(i), valueFor(generation, i));
    store.setStringForKey("gen", std::to_string(generation));
}

// Runs in the forked child until it is killed: reports that it has loaded
// the store, then flushes one generation after another and reports each one
// that flush() confirmed.
[[noreturn]] void flushForever(const std::string& path, int reportFd) {
    ::alarm(20); // never outlive a parent that died
    UserDefault store(path);
    long generation = storedGeneration(store);
    for (;;) {
        if (::write(reportFd, &generation, sizeof generation) != sizeof generation) ::_exit(4);
        setGeneration(store, ++generation);
        if (!store.flush()) ::_exit(3);
    }
}

// How long one flush of a generation takes here, so that the kills spread
// over a few flushes on a slow (sanitized) build as on a fast one.
std::chrono::microseconds timeOneFlush(const std::string& path) {
    UserDefault store(path);
    setGeneration(store, 1);
    store.flush();
    setGeneration(store, 2);
    const auto start = std::chrono::steady_clock::now();
    store.flush();
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
}

class UserDefaultKill : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(UserDefaultKill, SigkillDuringFlushLeavesOneWholeGeneration) {
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.file("UserDefault.store");
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    const long window = std::max<long>(3000, 3 * timeOneFlush(dir.file("timing")).count());
    std::uniform_int_distribution<long> delayUs(0, window);

    constexpr int kRounds = 200;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(8);
    long confirmed = 0; // the newest generation known to be on disk
    long loaded = 0;    // the generation found after the previous kill
    int rounds = 0, newerThanConfirmed = 0;

    for (; rounds < kRounds && std::chrono::steady_clock::now() < deadline; ++rounds) {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            flushForever(path, report[1]);
        }
        ::close(report[1]);
        // The kill lands at a random moment of the flushes, after the load.
        long g = -1;
        const bool started = ::read(report[0], &g, sizeof g) == static_cast<ssize_t>(sizeof g);
        if (started) ::usleep(static_cast<useconds_t>(delayUs(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the child did not start, status " << status;
        ASSERT_EQ(g, confirmed) << "the child loaded another generation than the parent";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself, status " << status << " (3: a flush failed)";
        // Each report after the first means the previous flush returned true.
        while (::read(report[0], &g, sizeof g) == sizeof g) confirmed = g;
        ::close(report[0]);

        UserDefault store(path);
        const long now = storedGeneration(store);
        if (now == 0) {
            // Killed before its first flush ever landed.
            ASSERT_EQ(confirmed, 0) << "round " << rounds;
            ASSERT_EQ(store.getLoadedFrom(), UserDefault::Source::None);
            continue;
        }
        ASSERT_EQ(store.getLoadedFrom(), UserDefault::Source::Main) << "round " << rounds;
        // The last confirmed generation, or the one that was in flight.
        ASSERT_TRUE(now == confirmed || now == confirmed + 1)
            << "round " << rounds << ": found " << now << ", confirmed " << confirmed;
        ASSERT_GE(now, loaded) << "round " << rounds;
        for (int i = 0; i < kKeys; ++i)
            ASSERT_EQ(store.getStringForKey(keyName(i)), valueFor(now, i)) << "round " << rounds << " key " << i;
        newerThanConfirmed += now == confirmed + 1;
        // What was found is where the next child goes on from.
        loaded = confirmed = now;
    }

    // Leftover temporaries of the killed writers are gone after a load.
    UserDefault last(path);
    last.getLoadedFrom();
    for (const auto& name : dir.names())
        EXPECT_TRUE(name.rfind("timing", 0) == 0 || name == "UserDefault.store" || name == "UserDefault.store.bak")
            << name;

    std::printf("[ kill     ] %d kills within 0-%ld us, %ld generations flushed, %d kills landed after the rename\n",
                rounds, window, loaded, newerThanConfirmed);
    EXPECT_GE(rounds, 50);
    EXPECT_GT(loaded, 0) << "no flush ever completed: the test proved nothing";
}

} // namespace
