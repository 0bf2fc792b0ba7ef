/*
 * Checks three random sources: a device that yields 32-bit values, the shared engine behind
 * RandomHelper, and the rand() and srand() pair in Random. The last two keep process-wide state,
 * so a test that needs a repeatable sequence seeds first and then draws, and the fixture reseeds
 * both from the device afterwards. The distribution checks run from fixed seeds, with bounds
 * several standard deviations wide. Fallbacks, swapped bounds and ranges too wide to subtract are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <vector>

#include "platform/base/Random.h"
#include "platform/base/RandomDevice.h"
#include "platform/base/RandomHelper.h"

using namespace engine;

namespace {

// The concept asks for an unsigned result and constant min() and max(), which the standard
// distributions rely on. A device that loses one of these stops the build here.
static_assert(std::uniform_random_bit_generator<RandomDevice>);

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Back to start-up behaviour for whatever runs next.
        Random::seedFromDevice();
        RandomHelper::seedFromDevice();
    }
};

// A set drops repeats, so its size shows how many of the n draws were distinct. The device comes
// by reference so that the caller can ask it afterwards how those draws were made.
std::set<std::uint32_t> draws(RandomDevice& dev, int n) {
    std::set<std::uint32_t> seen;
    for (int i = 0; i < n; ++i) seen.insert(dev());
    return seen;
}

TEST_F(RandomTest, DeviceValuesVary) {
    RandomDevice dev;
    const auto seen = draws(dev, 64);
    EXPECT_TRUE(dev.lastFromDevice());
    // 64 draws of 32 bits: a repeat is a one-in-a-million event.
    EXPECT_GE(seen.size(), 63u);
}

TEST_F(RandomTest, UnreadableDeviceFallsBackToVaryingValues) {
    const auto dir = std::filesystem::temp_directory_path();
    const auto shortFile = dir / "tt_random_short";
    {
        std::ofstream(shortFile, std::ios::binary) << "ab";  // fewer than four bytes
    }
    // Four ways for the source to fail: no such path, a folder instead of a file, a file that ends
    // before one 32-bit value is complete, and an empty path.
    for (const std::string& path : {std::string("/nonexistent/urandom"), dir.string(), shortFile.string(),
                                   std::string()}) {
        SCOPED_TRACE(path);
        RandomDevice dev(path);
        const auto seen = draws(dev, 64);
        EXPECT_FALSE(dev.lastFromDevice());
        // 64 draws make 2016 pairs, each equal with a chance of 1 in 2^32. The bound of 63 lets
        // even one repeat pass.
        EXPECT_GE(seen.size(), 63u);
    }
    std::filesystem::remove(shortFile);
}

TEST_F(RandomTest, RandomIntCoversBothEndsEvenly) {
    RandomHelper::seed(7);
    // A pick from n = 5 elements draws 0..5: six outcomes.
    std::array<int, 6> counts{};
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) {
        const int v = RandomHelper::random_int(0, 5);
        // These stop the test instead of just reporting, because v is the index into counts below.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 5);
        ++counts[static_cast<std::size_t>(v)];
    }
    // 60000 draws over six outcomes give 10000 each, with a standard deviation of about 91. The
    // 500 either way is more than five of those.
    for (int c : counts) {
        EXPECT_GT(c, 9500);
        EXPECT_LT(c, 10500);
    }
}

TEST_F(RandomTest, RandomIntEdgeRanges) {
    RandomHelper::seed(1);
    std::set<int> seen;
    for (int i = 0; i < 500; ++i) seen.insert(RandomHelper::random_int(-2, 2));
    EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
    EXPECT_EQ(RandomHelper::random_int(4, 4), 4);
    for (int i = 0; i < 100; ++i) {
        // Bounds in the wrong order still give the closed range 1 to 3.
        const int v = RandomHelper::random_int(3, 1);  // swapped
        EXPECT_TRUE(v >= 1 && v <= 3) << v;
    }
    const long long big = RandomHelper::random_int<long long>(0, 1LL << 40);
    EXPECT_GE(big, 0);
}

TEST_F(RandomTest, SharedEngineRepeatsAfterSeed) {
    // The last element comes straight from getEngine(). It repeats after a seed only if that
    // engine is the one random_int() draws from and seed() resets.
    auto run = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i) v.push_back(RandomHelper::random_int(0, 1000));
        v.push_back(static_cast<int>(RandomHelper::getEngine()()));
        return v;
    };
    RandomHelper::seed(42);
    const auto a = run();
    RandomHelper::seed(42);
    EXPECT_EQ(run(), a);
    RandomHelper::seed(43);
    EXPECT_NE(run(), a);
}

TEST_F(RandomTest, RandomRealStaysInItsHalfOpenRange) {
    RandomHelper::seed(3);
    for (int i = 0; i < 2000; ++i) {
        const float f = RandomHelper::random_real(1.0f, 3.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LT(f, 3.0f);
    }
    EXPECT_EQ(RandomHelper::random_real(2.5, 2.5), 2.5);
    const double swapped = RandomHelper::random_real(3.0, 1.0);
    EXPECT_TRUE(swapped >= 1.0 && swapped < 3.0);
    // Both spans are infinite as doubles: infinity minus 0, and max minus -max, which overflows.
    // The expected answer is then the lower bound, not infinity or NaN.
    EXPECT_EQ(RandomHelper::random_real(0.0, std::numeric_limits<double>::infinity()), 0.0);
    EXPECT_EQ(RandomHelper::random_real(-std::numeric_limits<double>::max(), std::numeric_limits<double>::max()),
              -std::numeric_limits<double>::max());
}

TEST_F(RandomTest, RandUsesAll31BitsAndStaysBelowTwoToThe31) {
    Random::srand(11);
    // 2^30 splits the range 0 to 2^31 - 1 in two, so highHalf watches the top bit and odd the
    // lowest. Each should come near 2000 of 4000, and 1800 is more than six standard deviations
    // below that.
    int lowHalf = 0, highHalf = 0, odd = 0;
    for (int i = 0; i < 4000; ++i) {
        const int r = Random::rand();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, Random::RAND_MAX_VALUE);
        // The game's single draws: rand() / 2^31 is a fraction below 1.
        ASSERT_LT(r / 2147483648.0, 1.0);
        (r >= (1 << 30) ? highHalf : lowHalf)++;
        odd += r & 1;
    }
    EXPECT_GT(highHalf, 1800);
    EXPECT_GT(lowHalf, 1800);
    EXPECT_GT(odd, 1800);
}

TEST_F(RandomTest, RandRepeatsAfterSrandAndDiffersWhenSeededFromTheDevice) {
    auto run = [] {
        std::vector<int> v;
        for (int i = 0; i < 8; ++i) v.push_back(Random::rand());
        return v;
    };
    Random::srand(2024);
    const auto a = run();
    Random::srand(2024);
    EXPECT_EQ(run(), a);
    Random::srand(2025);
    EXPECT_NE(run(), a);

    // Start-up seeding: two starts draw differently, and neither is the
    // generator's fixed default sequence.
    Random::srand(std::mt19937::default_seed);
    const auto fixed = run();
    Random::seedFromDevice();
    const auto start1 = run();
    Random::seedFromDevice();
    const auto start2 = run();
    EXPECT_NE(start1, start2);
    EXPECT_NE(start1, fixed);
    EXPECT_NE(start2, fixed);
}

} // namespace
