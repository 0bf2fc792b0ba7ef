/*
 * Checks how LocalData reads the game's JSON files step by step, answers lookups from them and
 * swaps the texts when the language changes, and how StorageData and Mgr_App turn a language code
 * into a file path. The fixture writes small files, some of them damaged or misshapen, and saves
 * "en" as the language, but loads nothing. A test therefore drives onLoad itself, through loadAll
 * or one step at a time, before it looks anything up. The saved language has to be set before a
 * load or a language change, because the text file's path is built from it.
 */
#include <string>

#include "tests/support/GameTest.h"
#include "app/Mgr_App.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

// Mixes plain texts with a number, two item entries and an empty key, because the same document
// serves both getText and getItemInfo.
constexpr const char* kEnglish = R"({
  "Title": "Tile Tray",
  "Level": "Level %d",
  "Count": 3,
  "Gold": {"name": "Gold", "price": 0, "info": "Coins"},
  "Hint": {"name": "Hint", "price": 120, "info": "Finds a set"},
  "": "empty key"
})";

class LocalDataTest : public GameTest {
protected:
    void SetUp() override {
        assets.write("data/en/ui.json", kEnglish);
        assets.write("data/jp/ui.json", R"({"Title": "タイルトレイ"})");
        assets.write("data/kr/ui.json", R"({"Title": "타일 트레이"})");
        // The JSON stops after the colon, so parsing fails. The language change test needs a file
        // that exists but cannot be read.
        assets.write("data/cn-hk/ui.json", R"({"Title": )");
        // The shapes are uneven on purpose: "map" holds a number where a list is usual, and
        // "dragonBonesName" is an array instead of an object keyed by group.
        assets.write("data/ui_texture.json",
                     R"({"texture": {"common": ["res/a.png"], "map": 5}, "plist": {"game": ["res/b.plist"]},
                         "dragonBones": {"game": ["Finger"]}, "dragonBonesName": [], "extra": 1})");
        assets.write("data/luckyDraw.json", R"({"Lucky": [{"id": "Gold", "amount": 50}]})");
        assets.write("data/task.json", R"({"task_0": {"targets": [5, 10, 15]}})");
        assets.write("data/event.json", R"({"christmas": {"infos": []}})");
        assets.write("data/cardInfo.json", R"({"normal": {"hp": 1}})");
        StorageData::getInstance()->setLanguage("en");
    }

    static LocalData* data() { return LocalData::getInstance(); }

    // Ends only because every onLoad call moves the step on, even when a file is missing. A step
    // that failed to advance would hang the test here.
    static void loadAll() {
        while (!data()->isComplete()) data()->onLoad();
    }

    TempAssetRoot assets;
};

// getText hands back the key itself unless the member is a string, so "Count", stored as 3,
// answers "Count". "Level %d" comes back with its placeholder, which leaves the formatting to the
// caller.
TEST_F(LocalDataTest, GetTextAnswersStringsOnlyAndTheKeyForAnythingElse) {
    loadAll();
    const struct {
        const char* key;
        const char* expected;
    } cases[] = {
        {"Title", "Tile Tray"},  // a text
        {"Level", "Level %d"},
        {"title", "title"},      // case-sensitive
        {"Missing", "Missing"},  // not there
        {"Count", "Count"},      // a number, not a text
        {"Gold", "Gold"},        // an item entry, not a text
        {"Hint", "Hint"},
        {"", "empty key"},
    };
    for (const auto& c : cases) EXPECT_EQ(data()->getText(c.key), c.expected) << c.key;
}

TEST_F(LocalDataTest, BeforeLoadingEveryLookupIsEmpty) {
    EXPECT_EQ(data()->getText("Title"), "Title");
    // Before loading, the empty key answers itself like any other missing key. Once kEnglish is
    // loaded, the same call gives "empty key".
    EXPECT_EQ(data()->getText(""), "");
    EXPECT_TRUE(data()->getItemInfo(ItemID::Gold).IsNull());
    EXPECT_TRUE(data()->getTexture("common").IsNull());
    EXPECT_TRUE(data()->getTask("task_0").IsNull());
}

// Pins which step fills which document: texts, textures, lucky draw, then tasks and events
// together, and card info last. Each stage also checks that the next document is still null, so
// moving a file to another step fails here.
TEST_F(LocalDataTest, LoadsOneStepPerCallAndIsCompleteAfterTheFifth) {
    LocalData* d = data();
    d->onLoad();
    EXPECT_EQ(d->getText("Title"), "Tile Tray");
    EXPECT_TRUE(d->getTexture("common").IsNull());

    d->onLoad();
    ASSERT_TRUE(d->getTexture("common").IsArray());
    EXPECT_STREQ(d->getTexture("common")[0].GetString(), "res/a.png");
    EXPECT_TRUE(d->getLuckyInfo("Lucky").IsNull());

    d->onLoad();
    EXPECT_TRUE(d->getLuckyInfo("Lucky").IsArray());
    EXPECT_TRUE(d->getTask("task_0").IsNull());
    EXPECT_TRUE(d->getEvent("christmas").IsNull());

    d->onLoad();
    EXPECT_TRUE(d->getTask("task_0").IsObject());
    EXPECT_TRUE(d->getEvent("christmas").IsObject());
    EXPECT_TRUE(d->getCardInfo("normal").IsNull());
    EXPECT_FALSE(d->isComplete());

    d->onLoad();
    EXPECT_TRUE(d->isComplete());
    EXPECT_EQ(JsonTool::GetInt(d->getCardInfo("normal"), "hp", 0), 1);

    // A call after completion must leave the step at kLoadSteps instead of counting past it.
    d->onLoad();
    EXPECT_EQ(d->getLoadStep(), LocalData::kLoadSteps);
}

// A missing entry or a container of the wrong type gives a null value, but a group that exists is
// returned as it is, whatever its type. Callers must therefore check for an array before they
// index.
TEST_F(LocalDataTest, GroupListsAndItemEntriesAreNullWhenMissingOrMisshapen) {
    loadAll();
    EXPECT_EQ(JsonTool::GetInt(data()->getItemInfo(ItemID::Hint), "price", 0), 120);
    EXPECT_EQ(JsonTool::GetString(data()->getItemInfo("Gold"), "name", ""), "Gold");
    EXPECT_TRUE(data()->getItemInfo(ItemID::Undo).IsNull());

    EXPECT_TRUE(data()->getTexture("main").IsNull());       // group not listed
    EXPECT_TRUE(data()->getTexture("map").IsNumber());      // readers test for an array
    EXPECT_TRUE(data()->getDragonBonesName("game").IsNull());  // "dragonBonesName" is no object
    EXPECT_TRUE(data()->getPlist("game").IsArray());
    EXPECT_TRUE(data()->getDragonBones("game").IsArray());
}

TEST_F(LocalDataTest, AllFilesMissingLeavesEmptyDocumentsAndTheLoadStillCompletes) {
    // Has to stay alive through loadAll: while it exists, lookups go to this root, which has no
    // files, instead of the one the fixture filled.
    TempAssetRoot empty;
    loadAll();
    EXPECT_TRUE(data()->isComplete());
    EXPECT_EQ(data()->getText("Title"), "Title");
    EXPECT_TRUE(data()->getTexture("common").IsNull());
}

// Texts are replaced as a whole and only after the new file has parsed. The other documents do not
// depend on the language and stay loaded.
TEST_F(LocalDataTest, ChangeLanguageSwapsOnlyTheTextsAndKeepsThemWhenTheNewFileFails) {
    loadAll();
    StorageData::getInstance()->setLanguage("jp");
    data()->changeLanguage("jp");
    EXPECT_EQ(data()->getText("Title"), "タイルトレイ");
    // The Japanese file has no "Level", so the key comes back. The English text would appear here
    // if the two documents were merged.
    EXPECT_EQ(data()->getText("Level"), "Level");
    EXPECT_TRUE(data()->getTexture("common").IsArray());
    EXPECT_TRUE(data()->getTask("task_0").IsObject());

    // cn-hk's file is damaged: the Japanese texts stay.
    StorageData::getInstance()->setLanguage("cn-hk");
    data()->changeLanguage("cn-hk");
    EXPECT_EQ(data()->getText("Title"), "タイルトレイ");
}

// ------------------------------------------------------------ the language

TEST_F(LocalDataTest, SystemLanguagesMapToTheGamesCodes) {
    const struct {
        engine::LanguageType system;
        const char* code;
    } cases[] = {
        {engine::LanguageType::ENGLISH, "en"},
        {engine::LanguageType::CHINESE, "cn-hk"},
        {engine::LanguageType::JAPANESE, "jp"},
        {engine::LanguageType::KOREAN, "kr"},
        {engine::LanguageType::OTHER, "en"},
    };
    for (const auto& c : cases) EXPECT_EQ(StorageData::languageCodeFor(c.system), c.code);

    // The same mapping, reached through the running application's locale: zh_TW is Chinese and
    // gives "cn-hk".
    LocaleApp app("zh_TW.UTF-8");
    EXPECT_EQ(StorageData::systemLanguageCode(), "cn-hk");
}

// A saved code must equal an offered one exactly, so "EN" and "en " fall back as "fr" does. The
// Korean locale makes the fallback "kr", which cannot be mistaken for a default of "en".
TEST_F(LocalDataTest, OnlyOfferedCodesReachTheFilePathOthersUseTheSystemLanguage) {
    LocaleApp app("ko_KR.UTF-8");
    const struct {
        const char* saved;
        const char* path;
    } cases[] = {
        {"en", "data/en/ui.json"},
        {"cn-hk", "data/cn-hk/ui.json"},
        {"jp", "data/jp/ui.json"},
        {"kr", "data/kr/ui.json"},
        {"", "data/kr/ui.json"},
        {"fr", "data/kr/ui.json"},
        {"EN", "data/kr/ui.json"},
        {"en ", "data/kr/ui.json"},
        {"../../../etc", "data/kr/ui.json"},
        {"en/../jp", "data/kr/ui.json"},
        {"%s%n", "data/kr/ui.json"},
    };
    for (const auto& c : cases) {
        StorageData::getInstance()->setLanguage(c.saved);
        EXPECT_EQ(Mgr_App::getGlobalization("data/%s/ui.json"), c.path) << c.saved;
    }
    StorageData::getInstance()->setLanguage("jp");
    // Only the first %s takes the code and %% becomes a single percent sign. The second %s stays
    // as text, so a pattern with extra placeholders reads no absent argument.
    EXPECT_EQ(Mgr_App::getGlobalization("100%% %s %s"), "100% jp %s");
}

TEST_F(LocalDataTest, ASavedCodeOutsideTheOfferLoadsTheSystemLanguagesTexts) {
    LocaleApp app("ko_KR.UTF-8");
    // What "data/%s/ui.json" with ".." would reach.
    assets.write("ui.json", R"({"Title": "escaped"})");
    StorageData::getInstance()->setLanguage("..");
    // One step is enough, since the first onLoad reads the texts.
    data()->onLoad();
    EXPECT_EQ(data()->getText("Title"), "타일 트레이");
}

} // namespace

// Ids become string keys: the number 7 is found as "7". Entries that are not objects, or whose id
// is missing or a boolean, are skipped without stopping the rest. A missing desc reads as "" and
// the price "cheap" as 0.
TEST_F(LocalDataTest, ItemTableKeysEntriesByIdAndSkipsWhatItCannotKey) {
    EXPECT_EQ(data()->getItemData("Undo"), nullptr);
    assets.write("json/items.json", R"([
      {"id": "Undo", "name": "Undo", "desc": "Takes back a move", "price": 90},
      {"id": 7, "name": "Seven", "price": "cheap"},
      {"name": "No id"},
      {"id": true, "name": "Bool id"},
      "not an entry",
      {"id": "Undo", "name": "Undo again", "price": 1}
    ])");
    data()->loadItemLockData();
    const ItemData* undo = data()->getItemData("Undo");
    ASSERT_NE(undo, nullptr);
    EXPECT_EQ(undo->name, "Undo again") << "a later entry of the same id wins";
    EXPECT_EQ(undo->price, 1);
    const ItemData* seven = data()->getItemData("7");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->name, "Seven");
    EXPECT_EQ(seven->desc, "");
    EXPECT_EQ(seven->price, 0);
    // The entry without an id must not land under "", nor the one with the id true under "1".
    EXPECT_EQ(data()->getItemData(""), nullptr);
    EXPECT_EQ(data()->getItemData("1"), nullptr);

    // A damaged table adds nothing and keeps what was read; a clear empties it.
    assets.write("json/items.json", R"([{"id": "Hint")");
    data()->loadItemLockData();
    // The id "Hint" is readable before the text breaks off, yet nothing is taken from a table that
    // does not parse as a whole.
    EXPECT_EQ(data()->getItemData("Hint"), nullptr);
    EXPECT_NE(data()->getItemData("Undo"), nullptr);
    data()->onClear(false);
    EXPECT_EQ(data()->getItemData("Undo"), nullptr);
    EXPECT_TRUE(data()->getFormulaMap().empty());
    EXPECT_EQ(data()->getFormula("Undo"), nullptr);
}
