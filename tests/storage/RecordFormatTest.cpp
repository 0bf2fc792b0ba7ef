// The JSON text of every saved record: stored saves depend on these exact
// texts, key order and number kinds included.
#include <string>

#include "tests/support/GameTest.h"
#include "storage/Challenge.h"
#include "storage/ChristmasEvent.h"
#include "storage/DailyReward.h"
#include "storage/DailyTask.h"
#include "storage/DayStats.h"
#include "storage/Flower.h"
#include "storage/FlowerRoom.h"
#include "storage/Guide.h"
#include "storage/Heart.h"
#include "storage/Item.h"
#include "storage/JsonTool.h"
#include "storage/Level.h"
#include "storage/Lucky.h"
#include "storage/Online.h"
#include "storage/Player.h"
#include "storage/RewardBox.h"
#include "storage/StarReward.h"
#include "storage/TaskInfo.h"
#include "storage/Theme.h"
#include "storage/Timer.h"
#include "storage/WinStreak.h"

namespace {

class RecordFormatTest : public GameTest {};

// The arguments come in the order in which the four keys are written, so a call reads like the
// text it should give.
zone::Timer timer(int state, double start, double current, double end) {
    zone::Timer t;
    t.state = state;
    t.start = start;
    t.current = current;
    t.end = end;
    return t;
}

// Sets shown and percent to values other than zero, so a converter that began to write them would
// break the expected texts below.
zone::TaskInfo stage(int id, int state, int target, int amount) {
    zone::TaskInfo s;
    s.id = id;
    s.state = state;
    s.target = target;
    s.amount = amount;
    // Not stored.
    s.shown = 40;
    s.percent = 50;
    return s;
}

// State and free amount default to 0, which is also what an entry read from a list gets when its
// text lacks them.
Item item(const std::string& id, int amount, int state = 0, int freeAmount = 0) {
    Item i;
    i.id = id;
    i.amount = amount;
    i.state = state;
    i.free_amount = freeAmount;
    return i;
}

// Writes, checks the text, reads it into a fresh record and writes again.
template <class Record, class Convert>
void expectGolden(Record& record, Convert convert, const std::string& golden) {
    // Called without a text to read, a converter writes the record and returns its text. Given a
    // text, it reads and returns "success" or "error".
    EXPECT_EQ(convert(record, ""), golden);
    // A fresh record, so whatever the second writing shows must have come out of the text and not
    // from the record passed in.
    Record back;
    EXPECT_EQ(convert(back, golden), "success") << golden;
    // Finds a field that is written but not read back, provided its expected value differs from
    // the default. Fields missing from the text are not compared at all.
    EXPECT_EQ(convert(back, ""), golden);
}

// The half second in current shows that fractions are kept, while start and end are whole numbers
// and must be written with ".0".
const zone::Timer kTimer = timer(1, 1700000000.0, 1700000012.5, 1700000180.0);
// Must be changed together with kTimer, because the expected texts of the records that hold a
// timer are built around it.
const char* const kTimerText = R"({"state":1,"start":1700000000.0,"current":1700000012.5,"end":1700000180.0})";

TEST_F(RecordFormatTest, EveryLiveRecordHasItsExactText) {
    zone::Player p;
    p.day = 3; p.version = "1.0.2"; p.music = true; p.sound = false; p.rate = true; p.level = 57;
    p.pass_level = 4; p.stats = true; p.reward_rate = false; p.attr = 6; p.free_pass = 2; p.version_id = 12;
    p.star = 140; p.free_gold = 1;
    expectGolden(p, JsonTool::formatPlayer,
                 R"({"day":3,"version":"1.0.2","music":true,"sound":false,"rate":true,"level":57,"pass_level":4,)"
                 R"("stats":true,"reward_rate":false,"attr":6,"free_pass":2,"version_id":12,"star":140,"free_gold":1})");

    zone::Level l;
    // The id and the text are set but do not appear in the expected text. After a load the id
    // comes from the player's level instead.
    l.id = 9; l.state = 13; l.score = 1200; l.star = 2; l.real_star = 2; l.shoot = 0; l.fail = 1; l.text = "x";
    expectGolden(l, JsonTool::formatLevel, R"({"state":13,"score":1200,"star":2,"real_star":2,"shoot":0,"fail":1})");

    zone::DailyTask t;
    t.state = 1; t.id = 4; t.index = 1; t.amount = 7; t.target = 30; t.timer = kTimer;
    // The two stages share the id 4, the id of the task itself, and differ in state, target and
    // amount. Their order in the list is kept.
    t.infos = {stage(4, 7, 5, 5), stage(4, 16, 10, 2)};
    expectGolden(t, JsonTool::formatDailyTask,
                 std::string(R"({"state":1,"id":4,"index":1,"amount":7,"target":30,"infos":[)"
                             R"({"id":4,"state":7,"target":5,"amount":5},{"id":4,"state":16,"target":10,"amount":2}],)"
                             R"("timer":)") + kTimerText + "}");

    zone::Challenge c;
    // A stage state of -1 checks that negative numbers are written as they are.
    c.state = 1; c.next = 2; c.index = 2; c.timer = kTimer; c.infos = {stage(3, -1, 18, 0)};
    expectGolden(c, JsonTool::formatChallenge,
                 std::string(R"({"state":1,"next":2,"index":2,"infos":[{"id":3,"state":-1,"target":18,"amount":0}],)"
                             R"("timer":)") + kTimerText + "}");

    zone::Lucky w;
    w.state = 16; w.index = 6; w.timer = kTimer;
    // Gold carries state 8 and three free uses, yet an entry in a prize list is written with id
    // and amount alone.
    w.items = {item("Gold", 100, 8, 3), item("Hint", 2)};
    w.randoms = {3, 6, 0, 7, 5, 1};
    w.muls = {1, 2};
    expectGolden(w, JsonTool::formatLucky,
                 std::string(R"({"state":16,"index":6,"timer":)") + kTimerText +
                     R"(,"items":[{"id":"Gold","amount":100},{"id":"Hint","amount":2}],)"
                     R"("randoms":[3,6,0,7,5,1],"muls":[1,2]})");

    // A copy, because kTimer is const and expectGolden needs a type it can create empty and read
    // into. The cast names one signature, since a template cannot deduce its parameter from an
    // overloaded name.
    zone::Timer supply = kTimer;
    expectGolden(supply, static_cast<std::string (*)(zone::Timer&, const std::string&)>(JsonTool::formatTimer),
                 kTimerText);
    // Zero and whole doubles keep their point.
    zone::Timer empty;
    expectGolden(empty, static_cast<std::string (*)(zone::Timer&, const std::string&)>(JsonTool::formatTimer),
                 R"({"state":-1,"start":0.0,"current":0.0,"end":0.0})");

    zone::Theme th;
    // A theme's text holds nothing but its state. The other three fields are filled in to show
    // that they are left out.
    th.state = 16; th.index = 3; th.amount = 500; th.unlock_type = "gold";
    expectGolden(th, JsonTool::formatTheme, R"({"state":16})");

    zone::StarReward s;
    // Index, reward and type stay out of the text in the same way; state and amount are the
    // progress that is kept.
    s.state = 1; s.amount = 17; s.index = 2; s.reward = 300; s.type = "box";
    expectGolden(s, static_cast<std::string (*)(zone::StarReward&, const std::string&)>(JsonTool::formatStarReward),
                 R"({"state":1,"amount":17})");

    zone::ChristmasEvent e;
    // Two different timers, so that mixing up timer and reward_timer in either direction would
    // show. The list comes last here, while the daily task writes its list before the timer.
    e.state = 1; e.timer = kTimer; e.reward_timer = timer(17, 0.0, 5.0, 86400.0); e.infos = {stage(-1, 14, 3, 3)};
    expectGolden(e, JsonTool::formatChristmas,
                 std::string(R"({"state":1,"timer":)") + kTimerText +
                     R"(,"reward_timer":{"state":17,"start":0.0,"current":5.0,"end":86400.0},)"
                     R"("infos":[{"id":-1,"state":14,"target":3,"amount":3}]})");
}

TEST_F(RecordFormatTest, TheStoredItemAndTheDayStatistics) {
    // Keeps state and free uses but has no id, unlike the entry of a prize list, which has the id
    // and lacks the other two.
    const Item gold = item("Gold", 250, 0, 5);
    EXPECT_EQ(JsonTool::formatItemToString(gold), R"({"amount":250,"state":0,"free_amount":5})");
    Item back;
    EXPECT_TRUE(JsonTool::formatStringToItem(R"({"amount":250,"state":0,"free_amount":5})", back));
    EXPECT_EQ(JsonTool::formatItemToString(back), JsonTool::formatItemToString(gold));
    // The id is the store key, never stored.
    EXPECT_EQ(back.id, "");

    zone::DayStats d;
    d.day = 2; d.pass_level = 7; d.unlock_level = 30;
    // Entries are written in list order with id and amount, and an amount of 0 is still listed, as
    // Hint shows.
    d.items = {item("Gold", 900), item("Undo", 3), item("Refresh", 1), item("Hint", 0)};
    EXPECT_EQ(JsonTool::formatDayStats(d),
              R"({"day":2,"pass_level":7,"unlock_level":30,"items":[{"id":"Gold","amount":900},)"
              R"({"id":"Undo","amount":3},{"id":"Refresh","amount":1},{"id":"Hint","amount":0}]})");
}

TEST_F(RecordFormatTest, RecordsOfFeaturesNotBuiltHaveTheirTextsToo) {
    // In the records of this test that have a timer, it comes last, after the plain numbers.
    zone::DailyReward dr; dr.state = 1; dr.day = 4; dr.timer = kTimer;
    expectGolden(dr, JsonTool::formatDailyReward, std::string(R"({"state":1,"day":4,"timer":)") + kTimerText + "}");
    zone::WinStreak ws; ws.state = 1; ws.index = 2; ws.timer = kTimer;
    expectGolden(ws, JsonTool::formatWinStreak, std::string(R"({"state":1,"index":2,"timer":)") + kTimerText + "}");
    zone::FlowerRoom fr; fr.state = 13; fr.index = 1; fr.star = 9;
    expectGolden(fr, JsonTool::formatFlowerRoom, R"({"state":13,"index":1,"star":9})");
    zone::Flower f; f.state = 1; f.lvl = 3; f.star = 2; f.timer = kTimer;
    expectGolden(f, JsonTool::formatFlower, std::string(R"({"state":1,"lvl":3,"star":2,"timer":)") + kTimerText + "}");
    zone::Heart h; h.state = 1; h.amount = 5; h.timer = kTimer;
    expectGolden(h, JsonTool::formatHeart, std::string(R"({"state":1,"amount":5,"timer":)") + kTimerText + "}");
    zone::Online o; o.state = 1; o.index = 3; o.timer = kTimer;
    expectGolden(o, JsonTool::formatOnline, std::string(R"({"state":1,"index":3,"timer":)") + kTimerText + "}");
    // Goes through an overload of formatStarReward, but the second key is index where a star
    // reward has amount.
    zone::RewardBox rb; rb.state = 8; rb.index = 2;
    expectGolden(rb, static_cast<std::string (*)(zone::RewardBox&, const std::string&)>(JsonTool::formatStarReward),
                 R"({"state":8,"index":2})");
    // A stage written alone has the same four keys as one inside a task or challenge.
    zone::TaskInfo ti = stage(2, 1, 9, 4);
    expectGolden(ti, static_cast<std::string (*)(zone::TaskInfo&, const std::string&)>(JsonTool::formatTaskInfo),
                 R"({"id":2,"state":1,"target":9,"amount":4})");
    // A third form of an item: state comes before amount, and both id and free uses are left out.
    // The three forms cannot stand in for each other.
    Item it = item("Hint", 3, 13);
    expectGolden(it, static_cast<std::string (*)(Item&, const std::string&)>(JsonTool::formatItem),
                 R"({"state":13,"amount":3})");
    zone::Guide g; g.state = 1; g.step = 4;
    expectGolden(g, JsonTool::formatGuide, R"({"state":1,"step":4})");
}

TEST_F(RecordFormatTest, ReadingAssignsOnlyWhatTheFormatNamesAndAppendsLists) {
    zone::DailyTask t;
    // Every field gets a value first, so the checks can tell a field that was reset from one that
    // was left alone.
    t.id = 5; t.index = 2; t.target = 30; t.amount = 9; t.timer = kTimer; t.infos = {stage(5, 1, 5, 0)};
    EXPECT_EQ(JsonTool::formatDailyTask(t, R"({"state":1})"), "success");
    EXPECT_EQ(t.state, 1);
    // A number missing from the text becomes 0; the earlier value 5 does not survive.
    EXPECT_EQ(t.id, 0);
    EXPECT_EQ(t.index, 0);
    EXPECT_EQ(t.target, 0);
    EXPECT_EQ(t.amount, 0);
    // The missing timer and the missing list are left as they were, unlike the plain numbers
    // above.
    EXPECT_EQ(t.timer.end, kTimer.end);
    EXPECT_EQ(t.infos.size(), 1u);

    zone::ChristmasEvent e;
    // Here missing timers are reset, not kept. Their state becomes 0, which differs from the -1 of
    // a newly made timer.
    e.timer = kTimer;
    e.reward_timer = kTimer;
    EXPECT_EQ(JsonTool::formatChristmas(e, R"({"state":1})"), "success");
    EXPECT_EQ(JsonTool::formatChristmas(e, ""),
              R"({"state":1,"timer":{"state":0,"start":0.0,"current":0.0,"end":0.0},)"
              R"("reward_timer":{"state":0,"start":0.0,"current":0.0,"end":0.0},"infos":[]})");

    zone::Lucky w;
    // Reading adds to the end of a list: 9, 9 followed by 3, 1, 2 gives five entries. Whoever
    // wants just the stored list must read into an empty one.
    w.randoms = {9, 9};
    w.items = {item("Gold", 1, 8, 4)};
    const std::string text = R"({"randoms":[3,1,2],"items":[{"id":"Hint","amount":2,"state":13},{"id":"Undo","amount":1}]})";
    EXPECT_EQ(JsonTool::formatLucky(w, text), "success");
    EXPECT_EQ(w.randoms, (std::vector<int>{9, 9, 3, 1, 2}));
    ASSERT_EQ(w.items.size(), 3u);
    EXPECT_EQ(w.items[1].id, "Hint");
    // The reader accepts a state in a list entry although the writer does not put one there.
    EXPECT_EQ(w.items[1].state, 13);
    EXPECT_EQ(w.items[2].state, 0);
    EXPECT_EQ(w.items[2].free_amount, 0);
    // A prize read back after writing has state 0, whatever it had.
    zone::Lucky back;
    EXPECT_EQ(JsonTool::formatLucky(back, JsonTool::formatLucky(w, "")), "success");
    EXPECT_EQ(back.items[0].state, 0);
    EXPECT_EQ(back.items[0].free_amount, 0);

    // The same text twice doubles each list.
    zone::Challenge c;
    const std::string ctext = R"({"infos":[{"id":1},{"id":2}]})";
    JsonTool::formatChallenge(c, ctext);
    JsonTool::formatChallenge(c, ctext);
    // Two entries read twice make four, and the entry at position 2 is the first one of the second
    // reading.
    EXPECT_EQ(c.infos.size(), 4u);
    EXPECT_EQ(c.infos[2].id, 1);
}

TEST_F(RecordFormatTest, TextsThatDoNotParseLeaveTheRecordAsItWas) {
    zone::Player p;
    p.level = 40;
    p.music = true;
    p.version = "2";
    // A blank, cut texts, a broken word, a trailing comma and a number too large for a double. The
    // same record goes through them all, so a partial assignment would show.
    for (const char* bad : {" ", "{", "nul", "{\"level\":5,}", "[1,2", "{\"level\": 1e999}"}) {
        EXPECT_EQ(JsonTool::formatPlayer(p, bad), "error") << bad;
        EXPECT_EQ(p.level, 40) << bad;
    }
    // Wrong kinds read as absent; a root that is no object as one without members.
    EXPECT_EQ(JsonTool::formatPlayer(p, R"({"music":1,"level":"7","day":3.0})"), "success");
    // The number 1 is no boolean, the string "7" no number and 3.0 no integer, so each reads as
    // absent. The version was missing and became empty.
    EXPECT_FALSE(p.music);
    EXPECT_EQ(p.level, 0);
    EXPECT_EQ(p.day, 0);
    EXPECT_EQ(p.version, "");
    // Set again so that the reset by the next text, an array instead of an object, can be seen.
    p.level = 3;
    EXPECT_EQ(JsonTool::formatPlayer(p, "[7]"), "success");
    EXPECT_EQ(p.level, 0);

    Item i = item("Gold", 9, 13, 5);
    // This function only reads, so having no text is a failure here and leaves the item untouched.
    EXPECT_FALSE(JsonTool::formatStringToItem("", i));
    EXPECT_FALSE(JsonTool::formatStringToItem("{", i));
    EXPECT_EQ(i.amount, 9);
    EXPECT_EQ(i.free_amount, 5);
    // An empty object parses, so the answer is true and the three numbers drop to 0. Success alone
    // does not mean that an amount was stored.
    EXPECT_TRUE(JsonTool::formatStringToItem("{}", i));
    EXPECT_EQ(i.amount, 0);
    EXPECT_EQ(i.state, 0);
    EXPECT_EQ(i.free_amount, 0);
}

} // namespace
