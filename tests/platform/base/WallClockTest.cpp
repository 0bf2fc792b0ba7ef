/*
 * Tests a static clock that has two modes. After start() it holds the given second and moves by
 * advance() alone; otherwise it follows the system clock and steps have no effect. The mode is
 * shared by the whole process, so the fixture goes back to the system clock after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "platform/base/WallClock.h"

namespace {

using engine::WallClock;

class WallClockTest : public ::testing::Test {
protected:
    void TearDown() override { WallClock::useSystem(); }
};

TEST_F(WallClockTest, AStartedClockMovesOnlyByItsStepsAndAddsThemExactly) {
    WallClock::start(1781567980);
    EXPECT_TRUE(WallClock::isStarted());
    // An hour of 1/60 s frames is an hour, not a second short of it.
    for (int i = 0; i < 60 * 3600; ++i) WallClock::advance(1.0f / 60);
    // The float 1.0f / 60 lies slightly above 1/60, so the 216000 steps add up to about 3600.0002
    // seconds, which reads as 3600.
    EXPECT_EQ(WallClock::now(), 1781567980 + 3600);
    for (double bad : {-5.0, std::nan(""), HUGE_VAL}) WallClock::advance(bad);
    EXPECT_EQ(WallClock::now(), 1781567980 + 3600);
}

TEST_F(WallClockTest, TheSystemClockIgnoresStepsUntilStarted) {
    WallClock::advance(1e6);
    const long long system = std::chrono::duration_cast<std::chrono::seconds>(
                                 std::chrono::system_clock::now().time_since_epoch())
                                 .count();
    EXPECT_FALSE(WallClock::isStarted());
    EXPECT_NEAR(static_cast<double>(WallClock::now()), static_cast<double>(system), 2.0);
    WallClock::start(100);
    WallClock::useSystem();
    EXPECT_NEAR(static_cast<double>(WallClock::now()), static_cast<double>(system), 2.0);
}

} // namespace
