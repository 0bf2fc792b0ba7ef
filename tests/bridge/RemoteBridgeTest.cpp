// Remote settings: the fetch request and the host's JSON answer, which only
// sets the settings it holds as ints.
#include <gtest/gtest.h>

#include "tests/support/BridgeKit.h"

namespace {

using Values = engine::HostBridge::Values;

// Checks the settings holder from both ends of the host bridge: a request is read back from the
// recorded host calls, and an answer is delivered as the host's callback and then read through the
// getters. The holder is a singleton, so a value set by one answer stays until another overwrites
// it or the instance is destroyed.
class RemoteBridge : public BridgeTest {
protected:
    static Mgr_Remote* remote() { return Mgr_Remote::getInstance(); }
    static void answer(const std::string& key, const std::string& json) {
        host()->deliver("RemoteManager", "nativeFetchCallback", {key, json});
    }
    // level, times, admob, unity, fb
    static std::vector<int> settings() {
        return {remote()->getLevelTrigger(), remote()->getTimesTrigger(), remote()->getAdmobRatio(),
                remote()->getUnityRatio(), remote()->getFbRatio()};
    }
};

TEST_F(RemoteBridge, FetchAsksTheHostForTheKey) {
    remote()->fetchRemoteConfig(Mgr_Remote::kAdsConfig);
    const auto calls = host()->callsTo("RemoteManager", "jniFetchRemoteConfig");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, Values{std::string("ads_config")});
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;)V");
}

TEST_F(RemoteBridge, AnswerSetsOnlyTheIntsItHolds) {
    const std::vector<int> defaults{3, 1, 50, 100, 100};
    EXPECT_EQ(settings(), defaults);
    struct Case {
        const char* json;
        std::vector<int> expected;
    };
    // A text counts as a whole: the object missing its brace and the one followed by a second
    // object both begin with a readable level_trigger of 5, yet nothing of them is applied.
    const Case cases[] = {
        {R"({"level_trigger":5})", {5, 1, 50, 100, 100}},
        {R"({"level_trigger":7,"times_trigger":2,"admob_ratio":10,"unity_ratio":20,"fb_ratio":30})",
         {7, 2, 10, 20, 30}},
        // Texts, doubles, out-of-range numbers, booleans and nulls are not ints.
        {R"({"fb_ratio":"20","admob_ratio":1.5,"unity_ratio":4294967296,"level_trigger":true,"times_trigger":null})",
         defaults},
        {R"({"banner":1,"ad_timer":9})", defaults},
        {R"([1,2,3])", defaults},
        {R"(42)", defaults},
        {R"({"level_trigger":5)", defaults},
        {R"({"level_trigger":5} {"fb_ratio":1})", defaults},
        {"", defaults},
        {"\xff\xfe", defaults},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // A new holder for each row, else the 5 set by the first row would still be there when a
        // later row expects the default 3.
        Mgr_Remote::destroyInstance();
        remote()->onInit();
        answer("ads_config", c.json);
        EXPECT_EQ(settings(), c.expected);
    }
}

TEST_F(RemoteBridge, DamagedAnswerKeepsEarlierSettings) {
    answer("ads_config", R"({"fb_ratio":70})");
    // Any key, and keys are not looked at.
    host()->deliver("RemoteManager", "nativeFetchCallback", {std::string("other"), std::string(R"({"unity_ratio":"9"})")});
    host()->deliver("RemoteManager", "nativeFetchCallback", {std::string("ads_config"), std::string("{\"fb_ratio\":")});
    host()->deliver("RemoteManager", "nativeFetchCallback", {std::string(R"({"fb_ratio":1})")}); // wrong shape
    // Null strings from the VM read as empty texts.
    TT_HOST_EXPORT(RemoteManager, nativeFetchCallback)(nullptr, nullptr, nullptr, nullptr);
    // The 70 comes from the first answer. Had the call with one argument been read, fb_ratio would
    // be 1.
    EXPECT_EQ(settings(), (std::vector<int>{3, 1, 50, 100, 70}));
    host()->deliver("RemoteManager", "nativeFetchCallback", {std::string("x"), std::string(R"({"admob_ratio":0})")});
    EXPECT_EQ(remote()->getAdmobRatio(), 0);
}

TEST_F(RemoteBridge, CallbackMakesTheHolderWhenItComesFirst) {
    Mgr_Remote::destroyInstance();
    answer("ads_config", R"({"times_trigger":4})");
    // The default is 1, so a 4 shows that the callback's value landed in the instance the getter
    // finds.
    EXPECT_EQ(remote()->getTimesTrigger(), 4);
}

TEST_F(RemoteBridge, NetworkChoiceFollowsTheRatios) {
    // The ratios act as inclusive upper bounds, tried in the order admob, fb, unity. With the
    // defaults 50, 100 and 100, the number 51 passes the first bound and stops at the second, so
    // unity's result 1 does not appear here.
    for (int r = 0; r <= 50; ++r) EXPECT_EQ(remote()->adsFor(r), 0) << r;
    for (int r = 51; r <= 99; ++r) EXPECT_EQ(remote()->adsFor(r), 2) << r;
    answer("", R"({"admob_ratio":10,"fb_ratio":20,"unity_ratio":30})");
    EXPECT_EQ(remote()->adsFor(10), 0);
    EXPECT_EQ(remote()->adsFor(20), 2);
    EXPECT_EQ(remote()->adsFor(30), 1);
    // 31 is above all three bounds of 10, 20 and 30 and falls back to 0.
    EXPECT_EQ(remote()->adsFor(31), 0);
}

} // namespace
