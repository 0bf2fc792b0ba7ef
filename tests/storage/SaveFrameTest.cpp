// Loading, first run, damaged records and saving of the save data.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/SaveKit.h"
#include "storage/CState.h"
#include "storage/JsonTool.h"

namespace {

// Listed in the order in which a full save writes them. Items, themes, star stages and the
// language have their own keys and are not part of that save.
const char* const kKeyed[] = {"lucky_draw", "daily_task", "challenge", "system_time", "player", "level_record",
                              "supply_box"};

class SaveFrameTest : public SaveTest {};

TEST_F(SaveFrameTest, AFirstStartStoresEveryRecordInItsExactText) {
    // Taken before loading, since the stored times are compared with it to the second.
    const long now = clock.now();
    load();
    ASSERT_TRUE(data()->isComplete());

    // Items with the shipped amounts; boosters Locked with five free uses.
    const struct {
        ItemID id;
        const char* text;
    } items[] = {
        {ItemID::Gold, R"({"amount":500,"state":0,"free_amount":0})"},
        {ItemID::Heart, R"({"amount":5,"state":0,"free_amount":0})"},
        {ItemID::AddGrid, R"({"amount":1,"state":12,"free_amount":5})"},
        {ItemID::Undo, R"({"amount":3,"state":12,"free_amount":5})"},
        {ItemID::Refresh, R"({"amount":3,"state":12,"free_amount":5})"},
        {ItemID::Hint, R"({"amount":3,"state":12,"free_amount":5})"},
    };
    for (const auto& i : items) EXPECT_EQ(store().value(itemName(i.id)), i.text) << itemName(i.id);

    // These are the defaults that a player text which does not parse falls back to as well.
    EXPECT_EQ(store().value("player"),
              R"({"day":0,"version":"1.0.0","music":true,"sound":true,"rate":false,"level":1,"pass_level":0,)"
              R"("stats":false,"reward_rate":false,"attr":0,"free_pass":2,"version_id":1,"star":0,"free_gold":2})");
    // Level 1 is open from the start, so its state differs from the Locked 12 of the records
    // below.
    EXPECT_EQ(store().value("level_record"), R"({"state":13,"score":0,"star":0,"real_star":0,"shoot":0,"fail":0})");
    // A Locked record keeps its timer untouched, with state -1 and zeros, and its lists are empty
    // until it is first started.
    EXPECT_EQ(store().value("daily_task"),
              R"({"state":12,"id":0,"index":0,"amount":0,"target":0,"infos":[],)"
              R"("timer":{"state":-1,"start":0.0,"current":0.0,"end":0.0}})");
    EXPECT_EQ(store().value("lucky_draw"),
              R"({"state":12,"index":-1,"timer":{"state":-1,"start":0.0,"current":0.0,"end":0.0},)"
              R"("items":[],"randoms":[],"muls":[]})");
    EXPECT_EQ(store().value("challenge"),
              R"({"state":12,"next":0,"index":0,"infos":[],"timer":{"state":-1,"start":0.0,"current":0.0,"end":0.0}})");
    // Times are doubles and whole ones are written with ".0", so the same ending is added to the
    // integer here.
    const std::string t = std::to_string(now) + ".0";
    EXPECT_EQ(store().value("system_time"), R"({"state":-1,"start":0.0,"current":)" + t + R"(,"end":0.0})");
    // The box runs from the first start, with 180 s between current and end. Its start field stays
    // 0.0.
    EXPECT_EQ(store().value("supply_box"),
              R"({"state":1,"start":0.0,"current":)" + t + R"(,"end":)" + std::to_string(now + 180) + ".0}");
    EXPECT_EQ(store().value("lang"), "en");
    // State 16 marks the theme in use, and there must be just one; the other five are Locked.
    EXPECT_EQ(store().value("theme_0"), R"({"state":16})");
    for (int i = 1; i < 6; ++i) EXPECT_EQ(store().value("theme_" + std::to_string(i)), R"({"state":12})") << i;
    // The first star stage is Active and the later ones wait Locked. There are 80 stages, so
    // star_79 is the last.
    EXPECT_EQ(store().value("star_0"), R"({"state":1,"amount":0})");
    EXPECT_EQ(store().value("star_39"), R"({"state":12,"amount":0})");
    EXPECT_EQ(store().value("star_79"), R"({"state":12,"amount":0})");
    // Nothing under a key of its own making.
    EXPECT_EQ(store().value(""), "");
    EXPECT_EQ(store().value("reserved_2"), "");

    EXPECT_EQ(data()->currentLevel(), 1);
    EXPECT_EQ(data()->getUseTheme(), 0);
    EXPECT_EQ(data()->getStar().count, 80);
    // The last load step left it all on disk.
    EXPECT_EQ(store().ops().back(), "flush");
}

// One damaged store: the texts to put in before loading and the checks on the loaded data. Records
// that are not listed are missing from the store.
struct DamageCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> stored;
    // Each case brings its own checks, because it looks only at the records its damage can reach.
    std::function<void(StorageData&)> expect;
};

TEST_F(SaveFrameTest, DamagedRecordsFallBackToTheirDefaults) {
    // A usable timer with 43200 s between current and end, so cases built on it are refused for
    // their other fields.
    const std::string timer = R"("timer":{"state":1,"start":0.0,"current":1781517600.0,"end":1781560800.0})";
    // Left open on purpose: each wheel case adds its randoms and muls and closes the object, so
    // those lists are all that differs.
    const std::string wheel = R"({"state":1,"index":3,)" + timer +
                              R"(,"items":[{"id":"Gold","amount":1},{"id":"Gold","amount":2},{"id":"Gold","amount":3},)"
                              R"({"id":"Gold","amount":4},{"id":"Gold","amount":5},{"id":"Gold","amount":6}],)";
    const std::vector<DamageCase> cases = {
        {"player not JSON", {{"player", "level:40"}},
         [](StorageData& d) {
             // The text does not parse, so the whole default player is used, with music on.
             EXPECT_EQ(d.currentLevel(), 1);
             EXPECT_TRUE(d.isMusic());
             EXPECT_EQ(d.getPlayer().version, "1.0.0");
         }},
        {"player {}", {{"player", "{}"}},
         [](StorageData& d) {
             // An empty object does parse, so music reads as false and is kept that way. Level and
             // version number would be 0 and are raised to 1.
             EXPECT_EQ(d.currentLevel(), 1);
             EXPECT_FALSE(d.isMusic());
             EXPECT_EQ(d.getPlayer().version_id, 1);
             EXPECT_EQ(d.realLevel(d.currentLevel()), 1);
         }},
        {"player wrong kinds", {{"player", R"({"level":"40","music":1,"day":2.0,"version":7})"}},
         [](StorageData& d) {
             // None of the four values has the right kind, so each reads as absent. The level then
             // goes from 0 to 1 and the empty version to the default.
             EXPECT_EQ(d.currentLevel(), 1);
             EXPECT_FALSE(d.isMusic());
             EXPECT_EQ(d.getPlayDay(), 0);
             EXPECT_EQ(d.getPlayer().version, "1.0.0");
         }},
        {"player huge and negative", {{"player", R"({"level":99999999999,"star":-5,"version":"0.1","version_id":-3})"}},
         [](StorageData& d) {
             // 99999999999 does not fit into an int and reads as absent. The star total of -5 is
             // kept as stored, while version and version_id are replaced.
             EXPECT_EQ(d.currentLevel(), 1);
             EXPECT_EQ(d.starAmount(), -5);
             EXPECT_EQ(d.getPlayer().version, "1.0.0");
             EXPECT_EQ(d.getPlayer().version_id, 1);
         }},
        {"player level 0", {{"player", R"({"level":0})"}}, [](StorageData& d) { EXPECT_EQ(d.currentLevel(), 1); }},
        {"item after a good one", {{"Gold", R"({"amount":9999,"state":0,"free_amount":3})"}, {"Heart", "x"}},
         [](StorageData& d) {
             // The good record comes first to show that nothing of it leaks into the next: Heart
             // gets its own 5 and 0, not Gold's 9999 and 3.
             EXPECT_EQ(d.getItemAmount(ItemID::Gold), 9999);
             EXPECT_EQ(d.getItemAmount(ItemID::Heart), 5);
             EXPECT_EQ(d.getFreeItemAmount(ItemID::Heart), 0);
         }},
        {"booster after a good one", {{"Undo", R"({"amount":50,"state":13,"free_amount":1})"}, {"Refresh", "{"}},
         [](StorageData& d) {
             // The same check for boosters, whose defaults also include the Locked state and five
             // free uses.
             EXPECT_EQ(d.getItemAmount(ItemID::Refresh), 3);
             EXPECT_EQ(d.getItem(ItemID::Refresh)->state, CState::Locked);
             EXPECT_EQ(d.getFreeItemAmount(ItemID::Refresh), 5);
         }},
        {"item {}", {{"Hint", "{}"}, {"Gold", "{}"}},
         [](StorageData& d) {
             // The amount of 0 is accepted and not replaced by the shipped 3. State 0 is right for
             // Gold, but a booster cannot have it and becomes Locked.
             EXPECT_EQ(d.getItemAmount(ItemID::Hint), 0);
             EXPECT_EQ(d.getItem(ItemID::Hint)->state, CState::Locked);
             EXPECT_EQ(d.getItemAmount(ItemID::Gold), 0);
             EXPECT_EQ(d.getItem(ItemID::Gold)->state, CState::Normal);
         }},
        {"task not JSON", {{"daily_task", "[[["}},
         [](StorageData& d) {
             // A damaged task starts at once as New with set 0 and its three stages. A missing one
             // stays Locked, as on a first start.
             EXPECT_EQ(d.getTask().state, CState::New);
             EXPECT_EQ(d.getTask().id, 0);
             EXPECT_EQ(d.getTask().infos.size(), 3u);
         }},
        {"task stage index past the stages",
         {{"daily_task", R"({"state":1,"id":2,"index":7,"infos":[{"id":2,"target":5}],)" + timer + "}"}},
         [](StorageData& d) {
             // Index 7 points past the single stage listed. The task is set up anew instead of
             // having just its index corrected.
             EXPECT_EQ(d.getTask().state, CState::New);
             EXPECT_EQ(d.getTask().index, 0);
         }},
        {"task timer beyond any time",
         {{"daily_task", R"({"state":1,"id":2,"timer":{"state":1,"current":1e300,"end":-1e300}})"}},
         [](StorageData& d) {
             // Times of 1e300 cannot be used, so the timer is rebuilt and its end lies after its
             // current again.
             EXPECT_EQ(d.getTask().state, CState::New);
             EXPECT_GT(d.getTask().timer.end, d.getTask().timer.current);
         }},
        {"task set out of range", {{"daily_task", R"({"state":1,"id":-4})"}},
         [](StorageData& d) { EXPECT_EQ(d.getTask().id, 0); }},
        {"task {}", {{"daily_task", "{}"}},
         [](StorageData& d) {
             // The text parses but gives state 0, which no task has, so the result is the same as
             // for a text that does not parse.
             EXPECT_EQ(d.getTask().state, CState::New);
             EXPECT_EQ(d.getTask().id, 0);
             EXPECT_EQ(d.getTask().infos.size(), 3u);
         }},
        {"wheel {}", {{"lucky_draw", "{}"}},
         [](StorageData& d) {
             EXPECT_EQ(d.getLucky().state, CState::Unlocked);
             EXPECT_EQ(d.getLucky().randoms.size(), 6u);
         }},
        {"challenge {}", {{"challenge", "{}"}},
         [](StorageData& d) {
             EXPECT_EQ(d.getChallenge().state, CState::Active);
             EXPECT_FALSE(d.getChallenge().infos.empty());
         }},
        {"supply {}", {{"supply_box", "{}"}},
         [](StorageData& d) {
             EXPECT_EQ(d.getSupply().state, CState::Active);
             EXPECT_EQ(d.getSupply().end - d.getSupply().current, 180.0);
         }},
        {"task in a state it cannot have", {{"daily_task", R"({"state":3,"id":5,)" + timer + "}"}},
         [](StorageData& d) {
             // One bad field discards the record: the set number 5 is lost together with the state
             // 3.
             EXPECT_EQ(d.getTask().state, CState::New);
             EXPECT_EQ(d.getTask().id, 0);
         }},
        {"wheel not JSON", {{"lucky_draw", "wheel"}},
         [](StorageData& d) {
             // A rebuilt wheel has six spins in index, six prizes and a factor of 1 for each.
             EXPECT_EQ(d.getLucky().state, CState::Unlocked);
             EXPECT_EQ(d.getLucky().index, 6);
             EXPECT_EQ(d.getLucky().items.size(), 6u);
             EXPECT_EQ(d.getLucky().muls, std::vector<int>(6, 1));
         }},
        {"wheel lists of different lengths", {{"lucky_draw", wheel + R"("randoms":[0,1,2,3,6,7],"muls":[1]})"}},
         [](StorageData& d) {
             // One factor for six prizes would be read past its end, so the wheel is rebuilt. The
             // first prize is then the shipped 100 and not the stored 1.
             EXPECT_EQ(d.getLucky().state, CState::Unlocked);
             EXPECT_EQ(d.getLucky().muls.size(), d.getLucky().items.size());
             EXPECT_EQ(d.getLucky().items[0].amount, 100);
         }},
        {"wheel slot out of range", {{"lucky_draw", wheel + R"("randoms":[0,1,2,3,6,8],"muls":[1,1,1,1,1,1]})"}},
         [](StorageData& d) { EXPECT_EQ(d.getLucky().state, CState::Unlocked); }},
        {"wheel spins out of range",
         {{"lucky_draw", R"({"state":1,"index":-2,)" + timer + R"(,"randoms":[0,1,2,3,6,7]})"}},
         [](StorageData& d) { EXPECT_EQ(d.getLucky().index, 6); }},
        {"a sound wheel is kept", {{"lucky_draw", wheel + R"("randoms":[0,1,2,3,6,7],"muls":[1,2,3,4,5,6]})"}},
         [](StorageData& d) {
             // The counterpart to the refused wheels: slots up to 7 and six factors pass, and
             // state, spins and factors stay as stored.
             EXPECT_EQ(d.getLucky().state, CState::Active);
             EXPECT_EQ(d.getLucky().index, 3);
             EXPECT_EQ(d.getLucky().muls[5], 6);
         }},
        {"challenge not JSON", {{"challenge", "}"}},
         [](StorageData& d) {
             EXPECT_EQ(d.getChallenge().state, CState::Active);
             EXPECT_FALSE(d.getChallenge().infos.empty());
         }},
        {"challenge index huge", {{"challenge", R"({"state":1,"index":2147483647,"next":2147483647})"}},
         [](StorageData& d) {
             // 2147483647 is the largest int, so adding one to it would overflow. Both the index
             // and the number of stages are brought back into range.
             EXPECT_EQ(d.getChallenge().index, 0);
             EXPECT_LE(d.getChallenge().infos.size(), 3u);
         }},
        {"level not JSON", {{"player", R"({"level":40})"}, {"level_record", "!"}},
         [](StorageData& d) {
             // The level's own text has no id, so it is taken from the player, and a damaged
             // record still belongs to level 40.
             EXPECT_EQ(d.getLevel().id, 40);
             EXPECT_EQ(d.getLevel().state, CState::Unlocked);
         }},
        {"supply not JSON", {{"supply_box", "x"}},
         [](StorageData& d) {
             EXPECT_EQ(d.getSupply().state, CState::Active);
             EXPECT_EQ(d.getSupply().end - d.getSupply().current, 180.0);
         }},
        {"supply beyond any time", {{"supply_box", R"({"state":1,"start":0.0,"current":0.0,"end":1e19})"}},
         [](StorageData& d) { EXPECT_EQ(d.getSupply().end - d.getSupply().current, 180.0); }},
        {"system time damaged: a first start",
         {{"player", R"({"level":3,"day":4})"}, {"system_time", R"({"current":NaN})"}},
         [](StorageData& d) {
             // NaN is not JSON, so no earlier date is known. The start is treated as a first one,
             // which keeps the play day at 4 and counts none.
             EXPECT_EQ(d.getPlayDay(), 4);
             EXPECT_EQ(d.getTask().state, CState::Locked);
         }},
        {"theme after the one in use", {{"theme_0", R"({"state":16})"}, {"theme_1", "x"}},
         [](StorageData& d) {
             // The neighbour before it is in use, and that state must not be carried over to the
             // damaged theme.
             EXPECT_EQ(d.getTheme(1)->state, CState::Locked);
             EXPECT_EQ(d.getUseTheme(), 0);
         }},
        {"theme in use damaged", {{"theme_0", "{"}, {"theme_3", R"({"state":8})"}},
         [](StorageData& d) {
             // When its text is lost, the first theme becomes the one in use again, and the state
             // of theme 3 is not touched.
             EXPECT_EQ(d.getTheme(0)->state, CState::New);
             EXPECT_EQ(d.getTheme(3)->state, CState::Opened);
             EXPECT_EQ(d.haveTheme(), 1);
         }},
        {"two themes in use", {{"theme_0", R"({"state":16})"}, {"theme_2", R"({"state":16})"}},
         [](StorageData& d) {
             // The first theme found in use stays so. The second becomes Unlocked, so the player
             // still owns it.
             EXPECT_EQ(d.getTheme(0)->state, CState::New);
             EXPECT_EQ(d.getTheme(2)->state, CState::Unlocked);
         }},
        {"a stage without text after one with stars", {{"star_0", R"({"state":1,"amount":12})"}},
         [](StorageData& d) {
             // The 12 stars of the stage before must not appear in a stage that has no text.
             EXPECT_EQ(d.getStarReward(0)->amount, 12);
             EXPECT_EQ(d.getStarReward(1)->amount, 0);
             EXPECT_EQ(d.getStarReward(1)->state, CState::Locked);
         }},
        {"a damaged stage where stars are collected",
         {{"star_0", R"({"state":8,"amount":30})"}, {"star_1", "x"}},
         [](StorageData& d) {
             // The first stage is already opened, so stars are now collected in the second. Its
             // amount is lost, but it must be Active or no stage would take stars.
             EXPECT_EQ(d.getStarReward(1)->amount, 0);
             EXPECT_EQ(d.getStarReward(1)->state, CState::Active);
             EXPECT_EQ(d.getStar().current, 1);
         }},
        {"a saved language we have no texts for", {{"lang", "../../etc"}},
         [](StorageData& d) { EXPECT_EQ(d.getLanguage(), "en"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wipeStore();
        fresh();
        // A key listed twice in a case would keep its last text, as the texts are put in one by
        // one.
        for (const auto& [key, text] : c.stored) store().preset(key, text);
        // The language is already read when the singletons are made, before any load step, so they
        // must be made again after the texts are in place.
        fresh();
        load();
        c.expect(*data());
        // Whatever was damaged is stored sound again, and reads back the same.
        const std::string player = store().value("player");
        // A second start on the repaired store must leave the player's text as it is; a repair
        // that changed it again each time would fail here.
        restart();
        EXPECT_EQ(store().value("player"), player);
    }
}

TEST_F(SaveFrameTest, SaveAllWritesTheKeyedRecordsInOrderEachFlushed) {
    load();
    // Drops what loading wrote, so the list holds the operations of the save alone.
    store().clearOps();
    data()->onSave();
    std::vector<std::string> expected;
    for (const char* key : kKeyed) {
        expected.push_back(std::string("set ") + key);
        // A flush after each record means that a stop halfway through loses at most the records
        // not yet written.
        expected.push_back("flush");
    }
    expected.push_back("flush");
    EXPECT_EQ(store().ops(), expected);

    store().clearOps();
    // Pausing does the same full save, even though nothing has changed since the last one.
    data()->onPause();
    EXPECT_EQ(store().ops(), expected);
}

TEST_F(SaveFrameTest, NothingIsSavedOrUpdatedBeforeTheLoadEnds) {
    // Runs all load steps but the last. Before each step it tries pause, resume and update, which
    // must do nothing on half-loaded data: a save at that point would overwrite good records with
    // defaults.
    for (int step = 0; step < StorageData::kLoadSteps - 1; ++step) {
        store().clearOps();
        // A copy and not a reference, since the value before the calls is compared with the one
        // after them.
        const zone::Timer supply = data()->getSupply();
        data()->onPause();
        data()->onResume();
        data()->onUpdate(0.1f);
        EXPECT_TRUE(store().ops().empty()) << step;
        EXPECT_EQ(data()->getSupply().current, supply.current) << step;
        data()->onLoad();
    }
    // One step is still missing here, and the next call makes the load complete.
    EXPECT_FALSE(data()->isComplete());
    data()->onLoad();
    EXPECT_TRUE(data()->isComplete());
}

TEST_F(SaveFrameTest, ASaveReadsBackThroughFreshSingletons) {
    load();
    // The shipped 500 and these 250 make the 750 expected after the restart.
    data()->addItem(ItemID::Gold, 250);
    data()->successLevel(1, 3, 900);
    data()->successLevel(2, 2, 700);
    // Two wins take the player to level 3 and this failure is counted there, so the level record
    // has something to lose.
    data()->failLevel(3, 0);
    data()->addStar(5);
    data()->unlockTheme(2);
    data()->changeTheme(2);
    data()->setSound(false);
    data()->onUpdate(0.1f);
    data()->onSave();
    // Kept as texts, because the restart replaces the singletons and may write to the store again.
    const std::string texts[] = {store().value("player"), store().value("level_record"), store().value("Gold"),
                                 store().value("theme_2"), store().value("star_0")};

    clock.advance(60);
    restart();
    EXPECT_EQ(data()->getItemAmount(ItemID::Gold), 750);
    EXPECT_EQ(data()->currentLevel(), 3);
    EXPECT_EQ(data()->getLevel().fail, 1);
    // Locked on a first start; the wins above opened it, and that state has to survive too.
    EXPECT_EQ(data()->getItem(ItemID::Refresh)->state, CState::Unlocked);
    EXPECT_EQ(data()->getStarReward(0)->amount, 5);
    // Just the five from addStar, both in the total and in the first stage.
    EXPECT_EQ(data()->starAmount(), 5);
    EXPECT_EQ(data()->getUseTheme(), 2);
    // Changing to theme 2 took theme 0 out of use but left it owned.
    EXPECT_EQ(data()->getTheme(0)->state, CState::Unlocked);
    EXPECT_FALSE(data()->isSound());
    // Loading a sound save and storing it again must not alter a single character.
    EXPECT_EQ(store().value("player"), texts[0]);
    EXPECT_EQ(store().value("level_record"), texts[1]);
    EXPECT_EQ(store().value("Gold"), texts[2]);
    EXPECT_EQ(store().value("theme_2"), texts[3]);
    EXPECT_EQ(store().value("star_0"), texts[4]);
}

TEST_F(SaveFrameTest, ARecordWithoutAKeyIsNotWrittenAtAll) {
    TempAssetRoot assets;
    // Two keys for seven keyed records, so the rest have none. The file must be in place before
    // the singletons are made anew, as they take keys and amounts from it.
    assets.write("data/storage.json", R"({"key":["task_key","wheel_key"],"Gold":7,"player":{"level":1}})");
    fresh();
    load();
    EXPECT_EQ(data()->getItemAmount(ItemID::Gold), 7);
    EXPECT_NE(store().value("task_key"), "");
    EXPECT_NE(store().value("wheel_key"), "");
    EXPECT_EQ(store().value(""), "");
    store().clearOps();
    // No write and no flush either: a record without a key is skipped completely. Otherwise
    // several such records would overwrite each other under one empty key.
    data()->saveStorage(StorageType::Player, false);
    data()->saveStorage(StorageType::Reserved, false);
    EXPECT_TRUE(store().ops().empty());
    EXPECT_EQ(data()->getStringStorage(StorageType::Challenge), "");
}

TEST_F(SaveFrameTest, TheSavedLanguageWinsAndOnlyOfferedCodesAreKept) {
    // The check follows without a load, so the saved language must already be known when the
    // singletons are made.
    store().preset("lang", "jp");
    fresh();
    EXPECT_EQ(data()->getLanguage(), "jp");
    // A change of language is written and flushed at once and does not wait for the next save.
    data()->changeLanguage("kr");
    EXPECT_EQ(store().value("lang"), "kr");
    EXPECT_EQ(store().ops().back(), "flush");
    // The text table has to change together with the setting.
    EXPECT_EQ(LocalData::getInstance()->getText("Level"), "레벨 %d");
    // Not one of the offered codes, so it must not end up in the store.
    data()->changeLanguage("%s%n");
    EXPECT_TRUE(StorageData::isOfferedLanguage(store().value("lang")));
    store().preset("lang", "");
    fresh();
    EXPECT_EQ(data()->getLanguage(), "en");
    // The language fallen back to is also stored, so the next start finds a valid code.
    EXPECT_EQ(store().value("lang"), "en");
}

} // namespace
