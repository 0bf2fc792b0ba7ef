// The host stand-in: recorded calls with their signatures, set answers, and
// answers delivered to what the game registered.
#include <gtest/gtest.h>

#include "platform/scene/Director.h"
#include "platform/host/HostBridge.h"

namespace {

using engine::HostBridge;

// The bridge is a singleton, so answers, callbacks and recorded calls would pass from one test to
// the next without a reset on both sides. The Director is reset too, because some tests step its
// frames.
class HostBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { host()->reset(); }
    void TearDown() override {
        host()->reset();
        engine::Director::getInstance()->reset();
    }
    static HostBridge* host() { return HostBridge::getInstance(); }
};

TEST_F(HostBridgeTest, CallsAreRecordedWithTheirSignatures) {
    // The recorded signature follows from the types of the values: int gives I, std::string gives
    // Ljava/lang/String; and bool gives Z. The return letter comes from the call used, V for
    // callStaticVoid and Z for callStaticBool.
    host()->callStaticVoid("StatsManager", "jniStatsVideo", {5, std::string("revive"), std::string("mid")});
    // A bool call with no answer set returns false. Answers belong to a class and method pair, so
    // the one set below leaves jniIsLogin at false.
    EXPECT_FALSE(host()->callStaticBool("AdsManager", "jniIsVideoReady"));
    host()->setBoolAnswer("AdsManager", "jniIsVideoReady", true);
    EXPECT_TRUE(host()->callStaticBool("AdsManager", "jniIsVideoReady"));
    EXPECT_FALSE(host()->callStaticBool("SocialManager", "jniIsLogin"));
    host()->callStaticVoid("AdsManager", "jniHideNativeAds", {false});

    const auto& calls = host()->getCalls();
    // Five calls: the void call, jniIsVideoReady twice, jniIsLogin and jniHideNativeAds. Setting
    // an answer is not recorded. The test stops here on a mismatch because the indexes below need
    // the entries.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0].signature, "(ILjava/lang/String;Ljava/lang/String;)V");
    EXPECT_EQ(calls[1].signature, "()Z");
    EXPECT_EQ(calls[4].signature, "(Z)V");
    EXPECT_EQ(host()->callsTo("AdsManager", "jniIsVideoReady").size(), 2u);
}

TEST_F(HostBridgeTest, DeliveryNeedsARegisteredCallback) {
    EXPECT_FALSE(host()->deliver("AdsManager", "nativeVideoCallback", {1}));
    std::vector<HostBridge::Values> got;
    host()->registerCallback("AdsManager", "nativeVideoCallback", [&](const HostBridge::Values& v) {
        got.push_back(v);
        // Replacing itself from inside its own run is safe.
        host()->registerCallback("AdsManager", "nativeVideoCallback", nullptr);
    });
    // The first delivery runs the callback, which then registers nullptr in its own place. That
    // counts as unregistering, so the second delivery finds nobody and returns false.
    EXPECT_TRUE(host()->deliver("AdsManager", "nativeVideoCallback", {1}));
    EXPECT_FALSE(host()->deliver("AdsManager", "nativeVideoCallback", {2}));
    EXPECT_EQ(got, std::vector<HostBridge::Values>{{1}});
}

TEST_F(HostBridgeTest, DesktopVideoHostAnswersOnTheNextFrame) {
    std::vector<int> got;
    host()->registerCallback("AdsManager", "nativeVideoCallback", [&](const HostBridge::Values& v) {
        // A payload of another shape is dropped, so it shows up below as a missing answer instead
        // of an exception from std::get.
        if (v.size() == 1 && std::holds_alternative<int>(v[0])) got.push_back(std::get<int>(v[0]));
    });
    host()->answerVideosWith(2);
    // Turning on the video host is enough to make videos ready; no bool answer was set for it.
    EXPECT_TRUE(host()->callStaticBool("AdsManager", "jniIsVideoReady"));
    host()->callStaticVoid("AdsManager", "jniShowVideoAd");
    // The answer must not arrive inside the call that asks for it. It takes one frame, and further
    // frames bring no second answer.
    EXPECT_TRUE(got.empty());
    engine::Director::getInstance()->stepFrames(1);
    EXPECT_EQ(got, std::vector<int>{2});
    engine::Director::getInstance()->stepFrames(3);
    EXPECT_EQ(got, std::vector<int>{2});

    host()->reset();
    EXPECT_FALSE(host()->callStaticBool("AdsManager", "jniIsVideoReady"));
    EXPECT_FALSE(host()->hasCallback("AdsManager", "nativeVideoCallback"));
}

TEST_F(HostBridgeTest, DelayedVideoHostAnswersEachRequestAfterItsDelay) {
    std::vector<int> got;
    host()->registerCallback("AdsManager", "nativeVideoCallback", [&](const HostBridge::Values& v) {
        if (v.size() == 1 && std::holds_alternative<int>(v[0])) got.push_back(std::get<int>(v[0]));
    });
    engine::Director* director = engine::Director::getInstance();
    // With a delay of 30, the requests at frames 0 and 15 are due at frames 30 and 45. The steps
    // stop at 29, 30, 44 and 45 to catch an answer that is one frame early or late, and 60 more
    // frames show that nothing is repeated.
    host()->answerVideosWith(1, 30);
    host()->callStaticVoid("AdsManager", "jniShowVideoAd");
    director->stepFrames(15);
    // A second request while the first waits gets an answer of its own.
    host()->callStaticVoid("AdsManager", "jniShowVideoAd");
    director->stepFrames(14);
    EXPECT_TRUE(got.empty());
    director->stepFrames(1);
    EXPECT_EQ(got, std::vector<int>{1});
    director->stepFrames(14);
    EXPECT_EQ(got, std::vector<int>{1});
    director->stepFrames(1);
    EXPECT_EQ(got, (std::vector<int>{1, 1}));
    director->stepFrames(60);
    EXPECT_EQ(got.size(), 2u);
}

} // namespace
