// The rate prompt, judged on the return to the foreground against the pinned
// clock; the store page, promoted apps and web links opened with exact addresses.
#include <gtest/gtest.h>

#include <climits>

#include "tests/support/BridgeKit.h"
#include "app/Mgr_App.h"
#include "bridge/SocialLinks.h"

namespace {

using Values = engine::HostBridge::Values;

class SocialBridge : public BridgeTest {
protected:
    // The base class sets up first. The address list is then emptied, so the tests compare only
    // what they opened themselves.
    void SetUp() override {
        BridgeTest::SetUp();
        app.clearOpenedURLs();
    }

    static Mgr_Social* social() { return Mgr_Social::getInstance(); }
    // Brings gold to an exact amount by adding or using the difference, as the item calls take
    // changes and not totals. Both rating flags are overwritten on each call, so leaving them out
    // sets them to false. A failed assertion here leaves only this helper, and the test goes on.
    void setPlayer(int level, int gold, bool rated = false, bool rewardRated = false) {
        data()->getPlayer().level = level;
        data()->getPlayer().rate = rated;
        data()->getPlayer().reward_rate = rewardRated;
        const int have = data()->getItemAmount(ItemID::Gold);
        if (gold > have) data()->addItem(ItemID::Gold, gold - have);
        else if (gold < have) data()->useItem(ItemID::Gold, have - gold);
        ASSERT_EQ(data()->getItemAmount(ItemID::Gold), gold);
    }
    static void wins(int n) {
        for (int i = 0; i < n; ++i) social()->addRateAmount(1);
    }
    // The application comes back to the foreground.
    static void resume() { Mgr_App::getInstance()->onResume(); }
    // The callback writes into the fixture's results, so it must not be called after the test has
    // ended.
    Mgr_Social::Callback recorder() {
        return [this](int r) { results.push_back(r); };
    }

    LocaleApp app{"en_US.UTF-8"};
    std::vector<int> results;
};

struct ReadyCase {
    int wins, level, gold;
    bool rated, rewardRated, ready;
};

// Neighbouring rows pin the limits. Seven wins fail where eight pass; an unrated player passes at
// level 16 but not 15; a rated one without the reward passes with 100 gold at level 24 but not 23.
// The last row shows that the reward flag does not hold back an unrated player.
TEST_F(SocialBridge, RatePromptIsReadyAfterEightWinsAndTheLevelRules) {
    const ReadyCase cases[] = {
        {7, 30, 2000, false, false, false}, {8, 30, 2000, false, false, true}, {8, 30, 2000, true, false, false},
        {8, 24, 100, true, false, true},    {8, 24, 100, true, true, false},   {8, 23, 100, true, false, false},
        {8, 15, 2000, false, false, false}, {8, 16, 2000, false, false, true}, {20, 16, 2000, false, true, true},
    };
    for (const ReadyCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wins << " wins, level " << c.level << ", gold " << c.gold);
        setPlayer(c.level, c.gold, c.rated, c.rewardRated);
        // The win count lives in the singleton and carries over from the previous row, so it is
        // dealt with before this row's wins are added.
        social()->addRateAmount(-1);
        wins(c.wins);
        EXPECT_EQ(social()->isReadyRate(), c.ready);
    }
}

// Agreeing opens the store page and stores the time; the answer comes only on resume, from the
// seconds spent away. Three and five seconds are too quick, while six count as rated.
TEST_F(SocialBridge, RateIsJudgedByTheTimeAwayOnResume) {
    setPlayer(10, 2000);
    wins(8);
    social()->rateGame(true, recorder());
    EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{SocialLinks::kStorePage});
    EXPECT_EQ(social()->getRateTime(), clock.now());
    clock.advance(3);
    resume();
    EXPECT_EQ(results, std::vector<int>{RateResult::TooQuick});
    // Judging clears both the win count and the stored time. The zero time is what leaves the next
    // resume with nothing to judge.
    EXPECT_EQ(social()->getRateAmount(), 0);
    EXPECT_EQ(social()->getRateTime(), 0);
    // A second resume has nothing left to answer.
    resume();
    EXPECT_EQ(results.size(), 1u);

    social()->rateGame(true, recorder());
    clock.advance(5);
    resume();
    social()->rateGame(true, recorder());
    clock.advance(6);
    resume();
    social()->rateGame(true, recorder());
    clock.advance(10);
    // Changed while the player is away, which shows that the reward rule is read on resume and not
    // when the store page opens.
    setPlayer(30, 100); // now the reward rule holds
    resume();
    social()->rateGame(true, recorder());
    // Gives a negative time away, which must count as too quick and not as a long absence.
    clock.advance(-3600); // the wall clock set back
    resume();
    EXPECT_EQ(results, (std::vector<int>{RateResult::TooQuick, RateResult::TooQuick, RateResult::Rated,
                                         RateResult::RatedReward, RateResult::TooQuick}));
    EXPECT_EQ(stats("jniStatsRate"), (std::vector<Values>{{0}, {0}, {1}, {11}, {0}}));
}

// Declining opens no page and waits for no resume: the callback runs before rateGame returns. A
// null callback is allowed, and the answer is still reported as 2 and the win count cleared.
TEST_F(SocialBridge, DeclineAnswersAtOnce) {
    wins(9);
    social()->rateGame(false, recorder());
    EXPECT_EQ(results, std::vector<int>{RateResult::Declined});
    social()->rateGame(false, nullptr);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(stats("jniStatsRate"), (std::vector<Values>{{2}, {2}}));
    EXPECT_EQ(social()->getRateAmount(), 0);
    EXPECT_TRUE(app.getOpenedURLs().empty());
    resume();
    EXPECT_EQ(results.size(), 1u);
}

// Despite its name, randomAd walks through 0 to 7 in order, and the ninth call starts again at 0.
TEST_F(SocialBridge, PicturesGoRoundAndEachOpensItsPromotedApp) {
    std::vector<int> seen;
    for (int i = 0; i < 9; ++i) seen.push_back(social()->randomAd());
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 0}));

    // The picture-to-app table is not a plain remainder: 1 opens app 2 while 2 opens app 1.
    // Indexes outside 0 to 7, down to INT_MIN, also open app 2 instead of reading past the list.
    const std::pair<int, int> cases[] = {{0, 0}, {3, 0}, {6, 0}, {2, 1}, {5, 1}, {1, 2},
                                         {4, 2}, {7, 2}, {-1, 2}, {8, 2}, {INT_MIN, 2}, {INT_MAX, 2}};
    for (const auto& [index, promo] : cases) {
        SCOPED_TRACE(index);
        app.clearOpenedURLs();
        host()->clearCalls();
        social()->openMoreGame(index);
        EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{SocialLinks::kPromoApps[promo].link});
        EXPECT_EQ(stats("jniStatsMoreGame"), std::vector<Values>{{std::string(SocialLinks::kPromoApps[promo].code)}});
    }
}

TEST_F(SocialBridge, WebLinksOpenExactlyAndOddAddressesNever) {
    social()->openUrl(SocialLinks::kPrivacyPolicy);
    social()->openUrl(SocialLinks::kTermsOfUse);
    EXPECT_EQ(app.getOpenedURLs(), (std::vector<std::string>{SocialLinks::kPrivacyPolicy, SocialLinks::kTermsOfUse}));
    app.clearOpenedURLs();
    // Covers an empty address, other schemes, something shaped like a command line option, a space
    // or line break inside the address, and a scheme with no host.
    for (const char* bad : {"", "file:///etc/passwd", "javascript:alert(1)", "--help", "https://a b",
                            "https://a\nb", "https://"}) {
        social()->openUrl(bad);
    }
    EXPECT_TRUE(app.getOpenedURLs().empty());
}

// An answer that comes before onLogin is dropped, and the first one after it uses up the callback,
// so 7 is recorded and the following 1 is not. isLogin ignores these answers and asks the host
// instead.
TEST_F(SocialBridge, LoginAnswersOnceAndOnlyWhenAsked) {
    TT_HOST_EXPORT(SocialManager, nativeLoginCallback)(nullptr, nullptr, 1);
    social()->onLogin(recorder());
    EXPECT_EQ(host()->callsTo("SocialManager", "jniLogin").size(), 1u);
    host()->deliver("SocialManager", "nativeLoginCallback", {7});
    host()->deliver("SocialManager", "nativeLoginCallback", {1});
    EXPECT_EQ(results, std::vector<int>{7});
    EXPECT_FALSE(social()->isLogin());
    host()->setBoolAnswer("SocialManager", "jniIsLogin", true);
    EXPECT_TRUE(social()->isLogin());
}

} // namespace
