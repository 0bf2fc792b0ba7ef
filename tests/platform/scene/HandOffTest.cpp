// Work handed to the game's thread from other threads: it runs in the next
// frame step, before the scheduler, on the game's thread, in order, once each.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Scheduler.h"

using namespace engine;

namespace {

// The thread that runs the test plays the game's thread, and frames pass only when a test calls
// stepFrames.
class HandOff : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->runWithScene(Scene::create()); }
    void TearDown() override { Director::getInstance()->reset(); }
    static Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
};

TEST_F(HandOff, OnTheGameThreadItRunsAtOnce) {
    int runs = 0;
    // The caller is already on the game's thread, so the function runs inside this call. The two
    // later steps show that it was not queued as well.
    scheduler()->performFunctionInMainThread([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    Director::getInstance()->stepFrames(2);
    EXPECT_EQ(runs, 1);
}

TEST_F(HandOff, FromAnotherThreadItWaitsForTheNextStepAndRunsBeforeTheScheduler) {
    std::vector<std::string> log;
    std::thread::id ranOn;
    // Queued first but expected last in the log: handed-over calls run ahead of next-step
    // functions, whatever the order of queuing.
    scheduler()->performFunctionInNextStep([&] { log.push_back("next-step"); });
    // Joining before the check means the hand-over is complete, so an empty log shows that the
    // call is waiting, not that it has yet to be made.
    std::thread([&] {
        scheduler()->performFunctionInMainThread([&] {
            log.push_back("handed");
            ranOn = std::this_thread::get_id();
        });
    }).join();
    EXPECT_TRUE(log.empty());
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"handed", "next-step"}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(HandOff, ManyThreadsAtOnceEachCallRunsOnceInItsThreadsOrder) {
    constexpr int kThreads = 8, kCalls = 2000;
    // Only the game's thread touches these: the calls run there.
    std::vector<std::vector<int>> seen(kThreads);
    // Counts threads that have finished handing over, not calls that have run.
    std::atomic<int> done{0};
    std::atomic<bool> offThread{false};
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kCalls; ++i) {
                // t and i are copied because the call may run after the loop has moved on; the
                // rest outlives every call and is taken by reference.
                scheduler()->performFunctionInMainThread([&, t, i] {
                    if (std::this_thread::get_id() != game) offThread = true;
                    seen[t].push_back(i);
                });
            }
            ++done;
        });
    }
    // Frames step while the threads hand over, as the game runs while a host answers.
    while (done.load() < kThreads) Director::getInstance()->stepFrames(1);
    for (auto& th : threads) th.join();
    // The last calls may arrive after the loop's final step has taken its batch, so one more step
    // is needed once all threads have ended.
    Director::getInstance()->stepFrames(1);
    EXPECT_FALSE(offThread.load());
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kCalls)) << "thread " << t;
        // Value equal to index rules out lost, repeated and swapped calls within a thread. Order
        // between threads is left open.
        for (int i = 0; i < kCalls; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
}

TEST_F(HandOff, ACallHandedOverWhileRunningWaitsForTheFollowingStep) {
    int outer = 0, inner = 0;
    std::thread([&] {
        scheduler()->performFunctionInMainThread([&] {
            ++outer;
            // The inner call needs a thread of its own, since on the game's thread it would run at
            // once. The join happens inside a running call, so the scheduler must accept new calls
            // while it works through the old ones, or this would hang.
            std::thread([&] { scheduler()->performFunctionInMainThread([&] { ++inner; }); }).join();
        });
    }).join();
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    Director::getInstance()->stepFrames(1);
    EXPECT_EQ(inner, 1);
}

} // namespace
