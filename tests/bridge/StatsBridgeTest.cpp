// Statistics events reach the host's statistics class as one call each, with
// the arguments in the host's order.
#include <gtest/gtest.h>

#include "platform/base/RapidJson.h"

#include "tests/support/BridgeKit.h"
#include "storage/CState.h"
#include "storage/Flower.h"
#include "storage/JsonTool.h"

namespace {

using Values = engine::HostBridge::Values;

class StatsBridge : public BridgeTest {
protected:
    static Mgr_Stats* statsBridge() { return Mgr_Stats::getInstance(); }
};

TEST_F(StatsBridge, EachEventIsOneHostCallWithItsArguments) {
    zone::Flower flower;
    flower.state = 4;
    flower.lvl = 9;
    const std::string s = "x";
    struct Case {
        // A std::function takes both the plain lambdas and those that capture flower and s by
        // reference. Both locals outlive the loop that calls them.
        std::function<void()> send;
        const char* method;
        Values args;
        const char* signature;
    };
    // The arguments are chosen unequal where it matters, so a swapped pair would show. A level
    // state with 499 as its second argument still goes out, while 500 is silent in the next test.
    const Case cases[] = {
        {[] { statsBridge()->statsLevelState(9, 1); }, "jniStatsLevelState", {9, 1}, "(II)V"},
        {[] { statsBridge()->statsLevelState(1, 499); }, "jniStatsLevelState", {1, 499}, "(II)V"},
        // Skips 500 and above, undo and hint before refresh as the host lists them.
        {[] { statsBridge()->statsGameInfo(12, 1, 2, 4, 3, 0, 0); }, "jniStatsGameInfo", {12, 1, 2, 4, 3, 0, 0},
         "(IIIIIII)V"},
        {[] { statsBridge()->statsDay(std::string("{\"day\":1}")); }, "jniStatsDay", {std::string("{\"day\":1}")},
         "(Ljava/lang/String;)V"},
        {[] { statsBridge()->statsTask(3, 140); }, "jniStatsTask", {3, 140}, "(II)V"},
        {[] { statsBridge()->statsTheme(2); }, "jniStatsTheme", {2}, "(I)V"},
        {[] { statsBridge()->statsChallenge(6); }, "jniStatsChallenge", {6}, "(I)V"},
        {[] { statsBridge()->statsRate(11); }, "jniStatsRate", {11}, "(I)V"},
        {[] { statsBridge()->statsMoreGame("tt_gems"); }, "jniStatsMoreGame", {std::string("tt_gems")},
         "(Ljava/lang/String;)V"},
        {[&] { statsBridge()->statsFlower(flower); }, "jniStatsFlower", {4, 9}, "(II)V"},
        {[] { statsBridge()->statsOnline(5); }, "jniStatsOnline", {5}, "(I)V"},
        {[] { statsBridge()->statsCommonLevel(7); }, "jniStatsGameLevel", {7}, "(I)V"},
        {[] { statsBridge()->statsUserLv(8); }, "jniStatsUserLv", {8}, "(I)V"},
        {[] { statsBridge()->statsBox(1, 2); }, "jniStatsBox", {1, 2}, "(II)V"},
        {[] { statsBridge()->statsDaily(3); }, "jniStatsDaily", {3}, "(I)V"},
        {[&] { statsBridge()->statsWish(s); }, "jniStatsWish", {std::string("x")}, "(Ljava/lang/String;)V"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        host()->clearCalls();
        c.send();
        // Ends the test here if nothing was sent, because the next line takes the first call
        // without looking.
        ASSERT_EQ(host()->getCalls().size(), 1u);
        const auto& call = host()->getCalls()[0];
        EXPECT_EQ(call.className, "StatsManager");
        EXPECT_EQ(call.method, c.method);
        EXPECT_EQ(call.args, c.args);
        EXPECT_EQ(call.signature, c.signature);
    }
}

TEST_F(StatsBridge, SilentEventsReachNoHost) {
    host()->clearCalls();
    statsBridge()->statsLevelState(1, 500);
    statsBridge()->statsLevelState(0, 100000);
    statsBridge()->statsItem("Gold", 10, 2);
    statsBridge()->statsUseItem("Hint", 1);
    statsBridge()->trackEvent("level_start");
    // A booster use and a grant in play.
    data()->bonusItem(ItemID::Hint, 2, 12);
    data()->useItem(ItemID::Hint, 1);
    EXPECT_TRUE(host()->getCalls().empty());
    EXPECT_EQ(statsBridge()->obtainEventToken("level_start"), "");
    EXPECT_EQ(statsBridge()->obtainEventToken(""), "");
}

TEST_F(StatsBridge, VideoEventsCarryThePlayersLevelBand) {
    // Both 7, one past the top band, and a negative number get the same name as 0.
    const std::pair<int, const char*> bands[] = {{0, "none"}, {2, "mid_low"}, {6, "top"}, {7, "none"}, {-3, "none"}};
    for (const auto& [band, name] : bands) {
        host()->clearCalls();
        data()->getPlayer().attr = band;
        statsBridge()->statsVideo(5, "revive");
        EXPECT_EQ(stats("jniStatsVideo"), (std::vector<Values>{{5, std::string("revive"), std::string(name)}}));
    }
}

TEST_F(StatsBridge, SaveDataReportsThemeChangeAndTheDayThroughTheHost) {
    host()->clearCalls();
    data()->unlockTheme(data()->getTheme(1));
    ASSERT_NE(data()->changeTheme(1), nullptr);
    // Theme 1 is reported as 2: the number sent is one higher than the index passed to
    // changeTheme.
    EXPECT_EQ(stats("jniStatsTheme"), std::vector<Values>{{2}});

    clock.advance(86400);
    data()->onResume();
    const auto day = stats("jniStatsDay");
    ASSERT_EQ(day.size(), 1u);
    rapidjson::Document doc;
    ASSERT_TRUE(JsonTool::parse(doc, std::get<std::string>(day[0][0])));
    EXPECT_TRUE(doc.IsObject());
}

TEST_F(StatsBridge, TheDayStatisticsCarryYesterdayUntilTheThirtiethPlayDay) {
    // The limit falls on the new day number: 28 becomes 29 and is sent, 29 becomes 30 and is not.
    const struct {
        int dayBefore;
        bool sent;
    } cases[] = {{0, true}, {28, true}, {29, false}, {40, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dayBefore);
        zone::Player& p = data()->getPlayer();
        p.day = c.dayBefore;
        p.pass_level = 7;
        p.level = 33;
        host()->clearCalls();
        // The rows share one clock, which moves on by another 86400 seconds, one day, so each
        // resume meets a new date.
        clock.advance(86400);
        data()->onResume();
        // The record is already back at 0 here while the report below still holds 7, so the
        // report's values have to be taken before the reset. The reset also happens in the rows
        // that send no report.
        EXPECT_EQ(p.pass_level, 0);
        const auto day = stats("jniStatsDay");
        ASSERT_EQ(day.size(), c.sent ? 1u : 0u);
        if (!c.sent) continue;
        rapidjson::Document doc;
        ASSERT_TRUE(JsonTool::parse(doc, std::get<std::string>(day[0][0])));
        // The default of -1 makes a missing member fail, since no row expects that value.
        EXPECT_EQ(JsonTool::GetInt(doc, "day", -1), c.dayBefore + 1);
        EXPECT_EQ(JsonTool::GetInt(doc, "pass_level", -1), 7);
        EXPECT_EQ(JsonTool::GetInt(doc, "unlock_level", -1), 33);
        const rapidjson::Value* items = JsonTool::findMember(doc, "items");
        ASSERT_TRUE(items && items->IsArray());
        EXPECT_EQ(items->Size(), 4u);
    }
}

TEST_F(StatsBridge, RecordsRenewedAtLoadOrResumeReportWhereTheyEnded) {
    for (const bool atLoad : {true, false}) {
        SCOPED_TRACE(atLoad ? "load" : "resume");
        data()->resetTask(CState::Unlocked, clock.now());
        ASSERT_TRUE(data()->haveTask());
        // A known id tells the old task from the renewed one: the report must name 3 with its 4
        // collected, while the record afterwards holds task 4 in state New.
        data()->getTask().id = 3;
        data()->collectTask(4, CState::Active);
        data()->resetChallenge(CState::Active, clock.now());
        data()->successChallenge();
        data()->successChallenge();
        data()->nextChallenge();
        // The load branch gets these records back from the store, so they must be saved before the
        // clock moves.
        data()->onSave();
        host()->clearCalls();
        clock.advance(86400);
        if (atLoad) {
            fresh();
            // The listener has to be in place before load(), because the expected reports come out
            // during the load itself.
            data()->setEvents(&StatsListener::shared());
            load();
        } else {
            data()->onResume();
        }
        EXPECT_EQ(stats("jniStatsTask"), (std::vector<Values>{{3, 4}}));
        EXPECT_EQ(stats("jniStatsChallenge"), (std::vector<Values>{{2}}));
        EXPECT_EQ(data()->getTask().state, CState::New);
        EXPECT_EQ(data()->getTask().id, 4);
    }
}

} // namespace
