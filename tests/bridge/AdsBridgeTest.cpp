// Rewarded videos through the host stand-in: one answer per request, the
// waiting texts, statistics and counters; interstitials, banners and native ads.
#include <gtest/gtest.h>

#include <climits>
#include <thread>

#include "platform/scene/Director.h"

#include "tests/support/BridgeKit.h"

namespace {

using Values = engine::HostBridge::Values;

class AdsBridge : public BridgeTest {
protected:
    // The host's answer, as the host makes it: through the exported function.
    static void answer(int result) { TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(nullptr, nullptr, result); }

    // Captures the fixture, so several requests in one test add to the same list in the order they
    // were answered.
    Mgr_Ads::Callback recorder() {
        return [this](int r) { results.push_back(r); };
    }
    std::vector<int> results;
};

// One host result with the text and display time the player should get for it.
struct AnswerCase {
    int result;
    const char* text;
    float seconds;
};

// Follows a request from start to end: the waiting text and a first report go out at once, then
// the answer brings its own text, a second report and the callback. Results other than 1 and 2
// share the "no video" text, yet the callback and the report still get the raw number.
TEST_F(AdsBridge, EachAnswerShowsItsTextReportsAndCallsBackOnce) {
    const AnswerCase cases[] = {
        {1, "Reward received!", 0.1f},
        {2, "The video was closed early. No reward this time.", 1.5f},
        {0, "No video is available right now. Please try again later.", 1.5f},
        {-1, "No video is available right now. Please try again later.", 1.5f},
        {5, "No video is available right now. Please try again later.", 1.5f},
        {INT_MIN, "No video is available right now. Please try again later.", 1.5f},
        {INT_MAX, "No video is available right now. Please try again later.", 1.5f},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.result);
        // The same bridge and host serve every row, so earlier calls, texts and results are
        // cleared before the exact counts below.
        host()->clearCalls();
        shown.clear();
        results.clear();
        ads()->showRewardedVideo(AdPlacement::Pass, recorder());
        ASSERT_EQ(host()->callsTo("AdsManager", "jniShowVideoAd").size(), 1u);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].first, "Loading video...");
        // The waiting text carries -1 where the answer texts carry a real length, since nobody
        // knows how long the host will take.
        EXPECT_FLOAT_EQ(shown[0].second, -1.0f);
        EXPECT_TRUE(results.empty());

        answer(c.result);
        answer(c.result); // the host repeating itself grants nothing more
        EXPECT_EQ(results, std::vector<int>{c.result});
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[1].first, c.text);
        EXPECT_FLOAT_EQ(shown[1].second, c.seconds);
        // The 5 is reported when the video is requested and the raw result when it is answered. In
        // the row where the result is also 5, the two entries look alike.
        EXPECT_EQ(stats("jniStatsVideo"),
                  (std::vector<Values>{{5, std::string("pass"), std::string("none")},
                                       {c.result, std::string("pass"), std::string("none")}}));
        EXPECT_FALSE(ads()->isVideoPending());
        EXPECT_EQ(ads()->getPlacement(), "");
    }
}

// With no request waiting, an answer must leave no trace: no text, no report and no callback.
TEST_F(AdsBridge, AnswerWithoutRequestDoesNothing) {
    answer(1);
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(stats("jniStatsVideo").empty());
    // Also when it arrives after the request was answered.
    ads()->showRewardedVideo(AdPlacement::Revive, recorder());
    answer(2);
    host()->clearCalls();
    shown.clear();
    answer(1);
    EXPECT_EQ(results, std::vector<int>{2});
    EXPECT_TRUE(shown.empty());
    EXPECT_TRUE(host()->getCalls().empty());
}

// There is no time limit. After thirty seconds of frames the request still waits, no second text
// has appeared, and a late answer is still granted.
TEST_F(AdsBridge, UnansweredRequestKeepsWaiting) {
    ads()->showRewardedVideo(AdPlacement::Supply, recorder());
    engine::Director::getInstance()->stepSeconds(30.0f);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ads()->isVideoPending());
    EXPECT_EQ(shown.size(), 1u);
    answer(1);
    EXPECT_EQ(results, std::vector<int>{1});
}

// Only one request is held at a time. The newer one takes over both callback and placement, so the
// single answer is reported as "lucky_draw" and the first caller hears nothing.
TEST_F(AdsBridge, SecondRequestReplacesTheFirst) {
    std::vector<int> first;
    ads()->showRewardedVideo(AdPlacement::Double, [&](int r) { first.push_back(r); });
    ads()->showRewardedVideo(AdPlacement::LuckyDraw, recorder());
    answer(1);
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(stats("jniStatsVideo").back(), (Values{1, std::string("lucky_draw"), std::string("none")}));
}

// The request has to be taken off the bridge before its callback runs. If it were still pending,
// the inner answer would call the same callback again, without end.
TEST_F(AdsBridge, AnswersFromInsideTheCallbackNeverGrantTwice) {
    // A host that answers again while the game is still granting.
    ads()->showRewardedVideo(AdPlacement::RewardX2, [&](int r) {
        results.push_back(r);
        answer(1);
    });
    answer(1);
    EXPECT_EQ(results, std::vector<int>{1});
}

// The counterpart of the previous test: clearing the request after the callback has run would wipe
// out the one just made inside it. Here 2 goes to the outer callback, and 1 to the inner one.
TEST_F(AdsBridge, RequestFromInsideTheCallbackKeepsItsOwnCallback) {
    std::vector<int> second;
    ads()->showRewardedVideo(AdPlacement::Challenge, [&](int r) {
        results.push_back(r);
        ads()->showRewardedVideo(AdPlacement::Challenge, [&](int s) { second.push_back(s); });
    });
    answer(2);
    EXPECT_TRUE(ads()->isVideoPending());
    answer(1);
    EXPECT_EQ(results, std::vector<int>{2});
    EXPECT_EQ(second, std::vector<int>{1});
}

// The responder answers inside the host call, before showRewardedVideo returns. The callback and
// placement must therefore be stored before the host is called, or this answer would find nothing
// waiting.
TEST_F(AdsBridge, HostDeliversThroughTheStandIn) {
    // The desktop runner's way: a host that answers every request at once.
    host()->setResponder("AdsManager", "jniShowVideoAd", [](const engine::HostBridge::Call&) {
        engine::HostBridge::getInstance()->deliver("AdsManager", "nativeVideoCallback", {1});
    });
    ads()->showRewardedVideo(AdPlacement::GameItem, recorder());
    EXPECT_EQ(results, std::vector<int>{1});

    // Values of another shape are dropped and leave the request waiting.
    host()->setResponder("AdsManager", "jniShowVideoAd", nullptr);
    ads()->showRewardedVideo(AdPlacement::GameItem, recorder());
    for (const Values& bad : {Values{}, Values{std::string("1")}, Values{true}, Values{1, 1}}) {
        // deliver returns true even for values that are dropped, so its result does not tell
        // whether an answer was accepted.
        EXPECT_TRUE(host()->deliver("AdsManager", "nativeVideoCallback", bad));
    }
    EXPECT_EQ(results, std::vector<int>{1});
    host()->deliver("AdsManager", "nativeVideoCallback", {2});
    EXPECT_EQ(results, (std::vector<int>{1, 2}));
}

// An answer clears only the counter of its own placement, even when no reward was earned. All
// three start at 3; answering Revive with 2 brings that one to 0 and leaves the other two alone.
TEST_F(AdsBridge, AnswerResetsThePlacementsCounterWhateverTheResult) {
    for (int i = 0; i < 3; ++i) ads()->recordCount(0);
    EXPECT_EQ(ads()->getReviveAmount(), 3);
    EXPECT_EQ(ads()->getAddGridAmount(), 3);
    EXPECT_EQ(ads()->getDoubleAmount(), 3);
    ads()->showRewardedVideo(AdPlacement::Revive, recorder());
    answer(2);
    EXPECT_EQ(ads()->getReviveAmount(), 0);
    EXPECT_EQ(ads()->getAddGridAmount(), 3);
    ads()->showRewardedVideo(AdPlacement::AddGrid, recorder());
    answer(0);
    EXPECT_EQ(ads()->getAddGridAmount(), 0);
    EXPECT_EQ(ads()->getDoubleAmount(), 3);
    ads()->showRewardedVideo(AdPlacement::Double, recorder());
    answer(1);
    EXPECT_EQ(ads()->getDoubleAmount(), 0);
}

// The granting code finds the answer already reported, shown and counted.
TEST_F(AdsBridge, CallbackRunsAfterTheAnswerIsShownCountedAndReported) {
    ads()->recordCount(0);
    std::vector<Values> reported;
    std::size_t texts = 0;
    // Starts at -1, so a callback that did not run cannot pass for a counter already reset to 0.
    int revives = -1;
    ads()->showRewardedVideo(AdPlacement::Revive, [&](int) {
        reported = stats("jniStatsVideo");
        texts = shown.size();
        revives = ads()->getReviveAmount();
    });
    answer(1);
    EXPECT_EQ(reported, (std::vector<Values>{{5, std::string("revive"), std::string("none")},
                                             {1, std::string("revive"), std::string("none")}}));
    EXPECT_EQ(texts, 2u);
    EXPECT_EQ(revives, 0);
}

// The argument 1 raises the interstitial and double counters and leaves revive and add-grid alone.
// The value 2 raises revive, as 0 does in the counter test above.
TEST_F(AdsBridge, WinsCountOnlyInterstitialAndDouble) {
    for (int i = 0; i < 3; ++i) ads()->recordCount(1);
    EXPECT_EQ(ads()->getInterstitialAmount(), 3);
    EXPECT_EQ(ads()->getDoubleAmount(), 3);
    EXPECT_EQ(ads()->getReviveAmount(), 0);
    EXPECT_EQ(ads()->getAddGridAmount(), 0);
    ads()->recordCount(2);
    EXPECT_EQ(ads()->getReviveAmount(), 1);
}

// Nothing is cached: three isVideoReceived calls and one isReviveFree make four host calls, so a
// change on the host side shows at the next question.
TEST_F(AdsBridge, ReadinessIsTheHostsAnswerEachTime) {
    EXPECT_FALSE(ads()->isVideoReceived());
    host()->setBoolAnswer("AdsManager", "jniIsVideoReady", true);
    EXPECT_TRUE(ads()->isVideoReceived());
    EXPECT_TRUE(ads()->isReviveFree());
    host()->setBoolAnswer("AdsManager", "jniIsVideoReady", false);
    EXPECT_FALSE(ads()->isVideoReceived());
    const auto calls = host()->callsTo("AdsManager", "jniIsVideoReady");
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[0].signature, "()Z");
}

// No interstitial is requested from the host. The callback gets -1 before the call returns and is
// not kept, which is why a later host answer finds nobody to tell.
TEST_F(AdsBridge, InterstitialIsAnsweredAtOnceWithMinusOne) {
    host()->clearCalls();
    ads()->showInterstitialAds(0, recorder());
    EXPECT_EQ(results, std::vector<int>{-1});
    // Nothing is left pending for the host to answer.
    TT_HOST_EXPORT(AdsManager, nativeInterCallback)(nullptr, nullptr, 1);
    EXPECT_EQ(results, std::vector<int>{-1});
    ads()->showInterstitialAds(3, nullptr); // no callback: nothing to call
    EXPECT_TRUE(host()->getCalls().empty());
}

// The show calls reach no host function, and an update from the host is answered by hiding again.
// The two banner hides come from the exported function and from deliver, the single native one
// from its own update.
TEST_F(AdsBridge, BannerAndNativeAdsAreOnlyEverHidden) {
    // onInit (in SetUp) already hid the banner.
    const auto atStart = host()->callsTo("AdsManager", "jniHideBannerAd");
    ASSERT_EQ(atStart.size(), 1u);
    EXPECT_EQ(atStart[0].signature, "()V");

    host()->clearCalls();
    ads()->showBannerAds();
    ads()->showNativeAds();
    EXPECT_TRUE(host()->getCalls().empty());

    TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)(nullptr, nullptr);
    TT_HOST_EXPORT(AdsManager, nativeUpdateNative)(nullptr, nullptr);
    host()->deliver("AdsManager", "nativeUpdateBanner");
    EXPECT_EQ(host()->callsTo("AdsManager", "jniHideBannerAd").size(), 2u);
    const auto native = host()->callsTo("AdsManager", "jniHideNativeAds");
    ASSERT_EQ(native.size(), 1u);
    EXPECT_EQ(native[0].args, Values{false});
    EXPECT_EQ(native[0].signature, "(Z)V");
    EXPECT_FALSE(ads()->getIsBanner());
    EXPECT_FALSE(ads()->getIsNative());
}

// The host may call in before the game has made the bridge, so the exported functions must create
// it themselves. A video answer then meets a new bridge with nothing pending and is ignored.
TEST_F(AdsBridge, CallbacksMakeTheBridgeWhenTheyComeFirst) {
    dropBridges();
    TT_HOST_EXPORT(AdsManager, nativeUpdateBanner)(nullptr, nullptr);
    EXPECT_EQ(host()->callsTo("AdsManager", "jniHideBannerAd").size(), 2u);
    TT_HOST_EXPORT(AdsManager, nativeVideoCallback)(nullptr, nullptr, 1);
    EXPECT_FALSE(Mgr_Ads::getInstance()->isVideoPending());
}

// The Java VM finds native methods by names built from package, class and method. The exporting
// macro and symbolName build that name separately, so they must agree or lookups by name would
// miss the function.
TEST_F(AdsBridge, ExportedNamesCarryTheHostPackage) {
    EXPECT_EQ(HostExports::symbolName("AdsManager", "nativeVideoCallback"),
              std::string("Java_") + TT_HOST_TEXT(TT_HOST_PACKAGE) + "_AdsManager_nativeVideoCallback");
    EXPECT_STREQ(TT_HOST_TEXT(TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)),
                 HostExports::symbolName("RemoteManager", "nativeFetchCallback").c_str());
}

// Host SDKs answer on their own threads: the grant waits for the game's
// thread and its next frame, and a second answer finds nothing to grant.
TEST_F(AdsBridge, AnswerFromAnotherThreadGrantsOnceOnTheGameThreadInTheNextFrame) {
    // Needs no lock: the callback fills it on the game's thread, after the other thread has been
    // joined.
    std::vector<std::thread::id> ranOn;
    ads()->showRewardedVideo(AdPlacement::Pass, [&](int r) {
        results.push_back(r);
        ranOn.push_back(std::this_thread::get_id());
    });
    // Joining first means that both answers and the native update have been handed over before the
    // checks. Results that are still empty afterwards prove that the work waits for a frame.
    std::thread([] {
        answer(1);
        answer(1);
        TT_HOST_EXPORT(AdsManager, nativeUpdateNative)(nullptr, nullptr);
    }).join();
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(ads()->isVideoPending());
    EXPECT_TRUE(host()->callsTo("AdsManager", "jniHideNativeAds").empty());
    engine::Director::getInstance()->stepFrames(1);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(ranOn, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_EQ(host()->callsTo("AdsManager", "jniHideNativeAds").size(), 1u);
    // Gives the second answer further frames in which it could wrongly grant again.
    engine::Director::getInstance()->stepFrames(2);
    EXPECT_EQ(results.size(), 1u);
}

} // namespace
