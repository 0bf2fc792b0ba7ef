// Checks over the configuration files the game ships in data/.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "platform/io/AssetNames.h"
#include "storage/ItemID.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

// The codes double as folder names under data/. English is in the list too, so its own file goes
// through the same entry checks as the translations.
const char* const kLanguages[] = {"en", "cn-hk", "jp", "kr"};

// Starts from a null document, and loadJson leaves it null when the file is missing or damaged.
// Callers therefore see a bad file as a failed IsObject() or as a null result from findMember(),
// not as an exception.
rapidjson::Document load(const std::string& path) {
    rapidjson::Document d;
    JsonTool::loadJson(path, d);
    return d;
}

// Compares the key exactly, case included, with the name of each id from 0 up to kItemCount, so it
// relies on item ids being numbered from 0 without gaps.
bool isItemName(const std::string& key) {
    for (int i = 0; i < kItemCount; ++i)
        if (key == itemName(static_cast<ItemID>(i))) return true;
    return false;
}

// The printf directives of a text, in order: translations must take the same arguments.
std::vector<std::string> directives(const std::string& text) {
    // After the percent sign come optional flags, width and precision, then one letter or a second
    // percent sign: "%5.2f" is taken whole and "100%%" gives "%%". A space counts as a flag, so
    // "50% off" would yield "% o".
    static const std::regex re("%[-+ #0-9.]*[a-zA-Z%]");
    std::vector<std::string> out;
    // A default-constructed sregex_iterator is the end marker.
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

class GameDataTest : public GameTest {};

// The English keys are gathered first as the reference. Each language is then checked entry by
// entry, and its full key set is compared at the end.
TEST_F(GameDataTest, EveryLanguageHasTheEnglishKeysTextsAndItemEntries) {
    const rapidjson::Document en = load("data/en/ui.json");
    ASSERT_TRUE(en.IsObject());
    std::set<std::string> enKeys;
    for (const auto& m : en.GetObject()) enKeys.insert(m.name.GetString());

    for (const char* lang : kLanguages) {
        const std::string path = std::string("data/") + lang + "/ui.json";
        const rapidjson::Document doc = load(path);
        ASSERT_TRUE(doc.IsObject()) << path;
        std::set<std::string> keys;
        for (const auto& m : doc.GetObject()) {
            const std::string key = m.name.GetString();
            // RapidJSON keeps both members when a key is repeated, and a lookup by name finds the
            // first, so the later text would never be shown. Walking the members is what makes the
            // repeat visible.
            EXPECT_TRUE(keys.insert(key).second) << path << ": " << key << " twice";
            if (isItemName(key)) {
                ASSERT_TRUE(m.value.IsObject()) << path << ": " << key;
                EXPECT_FALSE(JsonTool::GetString(m.value, "name", "").empty()) << path << ": " << key;
                // The default of -1 makes a missing or non-integer price fail, while a price of 0
                // passes.
                EXPECT_GE(JsonTool::GetInt(m.value, "price", -1), 0) << path << ": " << key;
                EXPECT_FALSE(JsonTool::GetString(m.value, "info", "").empty()) << path << ": " << key;
                const rapidjson::Value* english = JsonTool::findMember(en, key.c_str());
                // Prices must agree between languages. The two defaults differ on purpose: if both
                // entries lacked a price, -1 against -2 would still fail instead of passing as
                // equal.
                EXPECT_EQ(JsonTool::GetInt(m.value, "price", -1),
                          english ? JsonTool::GetInt(*english, "price", -2) : -2)
                    << path << ": " << key;
            } else {
                // This has to be an ASSERT, because GetString() on the next line may only be
                // called on a string value.
                ASSERT_TRUE(m.value.IsString()) << path << ": " << key << " is neither a text nor an item";
                const std::string text = m.value.GetString();
                EXPECT_FALSE(text.empty()) << path << ": " << key;
                const auto* english = JsonTool::findMember(en, key.c_str());
                // A key that English lacks is passed over here, since the comparison of the key
                // sets below reports it.
                if (english && english->IsString()) {
                    // Order counts as well as number: "Level %d" and its translations all give one
                    // "%d", but a text that swapped a "%s" and a "%d" would fail, because the
                    // arguments are passed in one fixed order.
                    EXPECT_EQ(directives(text), directives(english->GetString())) << path << ": " << key;
                }
            }
        }
        // Set equality fails both for a key the translation lacks and for one it has in excess.
        EXPECT_EQ(keys, enKeys) << path;
        // The comparison above cannot notice an item that is absent from English as well, so each
        // item name is looked up on its own.
        for (int i = 0; i < kItemCount; ++i)
            EXPECT_TRUE(keys.count(itemName(static_cast<ItemID>(i)))) << path << ": " << itemName(static_cast<ItemID>(i));
    }
}

// Walks every pairing of the four kinds with the four groups. Each pairing must be present as an
// array, though an empty array passes.
TEST_F(GameDataTest, TextureGroupsListOnlyFilesThatExist) {
    const rapidjson::Document doc = load("data/ui_texture.json");
    ASSERT_TRUE(doc.IsObject());
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* kind : {"texture", "plist", "dragonBones", "dragonBonesName"}) {
        const rapidjson::Value* groups = JsonTool::findMember(doc, kind);
        ASSERT_TRUE(groups && groups->IsObject()) << kind;
        for (const char* group : {"main", "common", "map", "game"}) {
            const rapidjson::Value* list = JsonTool::findMember(*groups, group);
            ASSERT_TRUE(list && list->IsArray()) << kind << "/" << group;
            for (const auto& name : list->GetArray()) {
                ASSERT_TRUE(name.IsString()) << kind << "/" << group;
                const std::string base = name.GetString();
                if (std::string(kind) == "dragonBonesName") {
                    // Armature names, built from the files the "dragonBones" lists load.
                    EXPECT_TRUE(files->isFileExist("dragonbones/" + base + "_ske.json")) << base;
                } else if (std::string(kind) == "dragonBones") {
                    // Entries of this kind are paths without an ending: "dragonbones/x" stands for
                    // the pair "dragonbones/x_ske.json" and "dragonbones/x_tex.json".
                    EXPECT_TRUE(files->isFileExist(base + "_ske.json")) << base;
                    EXPECT_TRUE(files->isFileExist(base + "_tex.json")) << base;
                } else {
                    // Listed names are not always names on disk. A sheet is listed as .plist while
                    // res/ holds it as .json, so the name goes through toLocal() before the
                    // lookup.
                    EXPECT_TRUE(files->isFileExist(engine::AssetNames::toLocal(base))) << base;
                }
            }
        }
    }
    EXPECT_TRUE(load("data/event.json").IsObject());
}

// Start-up loads every group, so whatever a group leaves out is read from disk
// in the middle of play, and an armature nobody lists cannot be built at all.
TEST_F(GameDataTest, TextureGroupsHoldEveryArmatureSheetAndSheetPicture) {
    namespace fs = std::filesystem;
    const rapidjson::Document doc = load("data/ui_texture.json");
    ASSERT_TRUE(doc.IsObject());
    // A missing kind or group gives an empty list and entries that are not strings are skipped, so
    // a malformed table shows up as failed comparisons below and not as a crash.
    const auto list = [&doc](const char* kind, const char* group) {
        std::vector<std::string> out;
        const rapidjson::Value* groups = JsonTool::findMember(doc, kind);
        const rapidjson::Value* names = groups ? JsonTool::findMember(*groups, group) : nullptr;
        if (names && names->IsArray())
            for (const auto& n : names->GetArray())
                if (n.IsString()) out.emplace_back(n.GetString());
        return out;
    };
    // Directory iteration needs a real path, unlike the asset names used elsewhere, so the folder
    // is built from the asset root.
    const fs::path data = engine::FileUtils::getInstance()->getAssetRoot();
    // Multisets keep repeats, so the counts of exactly 1 below catch an entry left out (0) as well
    // as one listed twice (2), even when the two listings are in different groups.
    std::multiset<std::string> armatures, sheets;
    for (const char* group : {"main", "common", "map", "game"}) {
        const std::vector<std::string> bones = list("dragonBones", group);
        std::vector<std::string> names;
        for (const std::string& base : bones) {
            armatures.insert(base);
            names.push_back(fs::path(base).filename().string());
        }
        // The vectors must match in order too: "dragonbones/x" at some position in one list needs
        // "x" at the same position in the other.
        EXPECT_EQ(list("dragonBonesName", group), names) << group << ": the names of the files it loads";
        const std::vector<std::string> textures = list("texture", group);
        for (const std::string& sheet : list("plist", group)) {
            sheets.insert(sheet);
            const rapidjson::Document content = load(engine::AssetNames::toLocal(sheet));
            // A sheet names its picture relative to its own folder, so "res/a.plist" with the
            // texture "a.png" needs "res/a.png". The picture must be in the texture list of the
            // same group, not just in some group.
            const std::string picture = (fs::path(sheet).parent_path() / JsonTool::GetString(content, "texture", "")).string();
            EXPECT_NE(std::find(textures.begin(), textures.end(), picture), textures.end())
                << group << ": " << picture << " of " << sheet << " is not loaded ahead";
        }
    }
    // From here the check runs the other way, from the files on disk to the lists, which finds
    // files nobody listed.
    for (const auto& entry : fs::directory_iterator(data / "dragonbones")) {
        const std::string file = entry.path().filename().string();
        const std::string suffix = "_ske.json";
        // The size test comes first so that the subtraction cannot wrap around. Using "<=" also
        // drops a file named just "_ske.json", whose base would be empty.
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        const std::string base = "dragonbones/" + file.substr(0, file.size() - suffix.size());
        EXPECT_EQ(armatures.count(base), 1u) << base;
    }
    for (const auto& entry : fs::directory_iterator(data / "res")) {
        const std::string stem = entry.path().stem().string();
        // The tile sheets go with the theme in use, one at a time.
        if (entry.path().extension() != ".json" || stem.rfind("ThemeCard", 0) == 0) continue;
        // The stem gets the listed ending back before the lookup: "x.json" on disk is searched for
        // as "res/x.plist".
        EXPECT_EQ(sheets.count("res/" + stem + ".plist"), 1u) << stem;
    }
}

TEST_F(GameDataTest, TheShippedTablesLoadInEveryLanguage) {
    // The text for "Level" differs in each language, so it shows that the table of the chosen
    // language was loaded and not that of the round before.
    const struct {
        const char* code;
        const char* level;
    } cases[] = {{"en", "Level %d"}, {"cn-hk", "第 %d 關"}, {"jp", "レベル %d"}, {"kr", "레벨 %d"}};
    for (const auto& c : cases) {
        LocalData* data = LocalData::getInstance();
        // LocalData is a shared instance, so what the previous language loaded is cleared first.
        // The loop below calls onLoad() until isComplete() is true; a load that never completed
        // would hang the test, not fail it.
        data->onClear(false);
        StorageData::getInstance()->setLanguage(c.code);
        while (!data->isComplete()) data->onLoad();
        EXPECT_EQ(data->getText("Level"), c.level) << c.code;
        // "Hint" names an item, whose entry is an object and not a text, and getText() answers
        // with the key itself.
        EXPECT_EQ(data->getText("Hint"), "Hint") << c.code;
        EXPECT_EQ(JsonTool::GetInt(data->getItemInfo(ItemID::AddGrid), "price", 0), 200) << c.code;
        EXPECT_TRUE(data->getTexture("common").IsArray()) << c.code;
    }
}

TEST_F(GameDataTest, TheSaveDefaultsKeyEveryRecordApartFromEveryOtherKey) {
    const rapidjson::Document doc = load("data/storage.json");
    ASSERT_TRUE(doc.IsObject());
    const rapidjson::Value* keys = JsonTool::findMember(doc, "key");
    ASSERT_TRUE(keys && keys->IsArray());
    // Adding or dropping a record key means changing this count too.
    ASSERT_EQ(keys->Size(), 11u);
    // regex_match needs the whole key to fit: "star_3" is taken, while "star" or "star_x" is not.
    const std::regex indexed("(theme|star|bg|event_tile|event_bg)_[0-9]+");
    std::set<std::string> seen;
    for (const auto& k : keys->GetArray()) {
        ASSERT_TRUE(k.IsString());
        const std::string key = k.GetString();
        EXPECT_FALSE(key.empty());
        EXPECT_TRUE(seen.insert(key).second) << key << " twice";
        // Items are saved under their own names, so a record key equal to one of them would make
        // two records overwrite each other.
        EXPECT_FALSE(isItemName(key)) << key;
        EXPECT_NE(key, "lang");
        EXPECT_FALSE(std::regex_match(key, indexed)) << key;
    }
    for (int i = 0; i < kItemCount; ++i) {
        // The starting amounts sit at the top level, keyed by item name. Zero is allowed, but the
        // entry must exist.
        const rapidjson::Value* amount = JsonTool::findMember(doc, itemName(static_cast<ItemID>(i)));
        ASSERT_TRUE(amount && amount->IsInt()) << itemName(static_cast<ItemID>(i));
        EXPECT_GE(amount->GetInt(), 0);
    }
    const rapidjson::Value* player = JsonTool::findMember(doc, "player");
    ASSERT_TRUE(player && player->IsObject());
    EXPECT_EQ(JsonTool::GetInt(*player, "level", 0), 1);
    // Every member of the kind its getter takes.
    for (const char* b : {"music", "sound", "rate", "stats", "reward_rate"})
        EXPECT_TRUE(JsonTool::findMember(*player, b) && JsonTool::findMember(*player, b)->IsBool()) << b;
    // The getters do not convert: a 1.0 or "1" here would give the caller's default without any
    // error, so the kind is checked and not only the presence.
    for (const char* n : {"day", "level", "pass_level", "attr", "free_pass", "version_id", "star", "free_gold"})
        EXPECT_TRUE(JsonTool::findMember(*player, n) && JsonTool::findMember(*player, n)->IsInt()) << n;
    EXPECT_FALSE(JsonTool::GetString(*player, "version", "").empty());
}

TEST_F(GameDataTest, WheelPrizesAndTaskSetsAreWhatTheRecordsNeed) {
    const rapidjson::Document lucky = load("data/luckyDraw.json");
    const rapidjson::Value* prizes = JsonTool::findMember(lucky, "Lucky");
    ASSERT_TRUE(prizes && prizes->IsArray());
    ASSERT_EQ(prizes->Size(), 6u);
    for (const auto& p : prizes->GetArray()) {
        // A grant for an unknown name goes to Gold, so a misspelt id would pay out the wrong prize
        // instead of failing in play.
        EXPECT_TRUE(isItemName(JsonTool::GetString(p, "id", ""))) << JsonTool::GetString(p, "id", "");
        EXPECT_GT(JsonTool::GetInt(p, "amount", 0), 0);
    }

    const rapidjson::Document tasks = load("data/task.json");
    ASSERT_TRUE(tasks.IsObject());
    for (int set = 0; set < 7; ++set) {
        const std::string name = "task_" + std::to_string(set);
        // findMember() needs a value to search, so a missing set is replaced by the null value.
        // The search in that gives a null pointer, and the ASSERT below then reports the set by
        // name.
        const rapidjson::Value* targets = JsonTool::findMember(JsonTool::findMember(tasks, name.c_str())
                                                                   ? *JsonTool::findMember(tasks, name.c_str())
                                                                   : LocalData::nullValue(),
                                                               "targets");
        ASSERT_TRUE(targets && targets->IsArray()) << name;
        // Three stages: the reward box of a stage is its index, 2 the last.
        ASSERT_EQ(targets->Size(), 3u) << name;
        for (const auto& t : targets->GetArray()) EXPECT_TRUE(t.IsInt() && t.GetInt() > 0) << name;
        for (const char* lang : kLanguages) {
            const rapidjson::Document ui = load(std::string("data/") + lang + "/ui.json");
            const std::string info = JsonTool::GetString(ui, ("TaskInfo_" + std::to_string(set)).c_str(), "");
            // The description takes exactly two integers. The parentheses around the vector are
            // needed because the preprocessor would otherwise split the macro's arguments at the
            // comma inside the braces.
            EXPECT_EQ(directives(info), (std::vector<std::string>{"%d", "%d"})) << lang << " " << set;
            EXPECT_FALSE(JsonTool::GetString(ui, ("TaskName_" + std::to_string(set)).c_str(), "").empty());
        }
    }
}

TEST_F(GameDataTest, OneThemePerTileSheetAndABoundedStarLadder) {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    // Counts upward from 0 and stops at the first gap: sheets 0, 1 and 3 would count as 2, and the
    // comparison with the theme list would use that number.
    int sheets = 0;
    while (files->isFileExist("res/ThemeCard(" + std::to_string(sheets) + ").json")) ++sheets;
    ASSERT_GT(sheets, 0);
    const rapidjson::Document themes = load("data/theme.json");
    const rapidjson::Value* list = JsonTool::findMember(themes, "theme");
    ASSERT_TRUE(list && list->IsArray());
    EXPECT_EQ(static_cast<int>(list->Size()), sheets);
    for (const auto& t : list->GetArray()) {
        EXPECT_TRUE(JsonTool::findMember(t, "unlock_type") && JsonTool::findMember(t, "unlock_type")->IsString());
        EXPECT_GE(JsonTool::GetInt(t, "amount", -1), 0);
    }

    const rapidjson::Document ladder = load("data/starReward.json");
    const rapidjson::Value* infos = JsonTool::findMember(ladder, "infos");
    ASSERT_TRUE(infos && infos->IsArray());
    EXPECT_GT(infos->Size(), 0u);
    EXPECT_LE(infos->Size(), 80u);
    std::set<int> bgThemes;
    for (const auto& s : infos->GetArray()) {
        const std::string type = JsonTool::GetString(s, "type", "");
        EXPECT_FALSE(type.empty());
        // Checked for each type, because a "box" entry gets no range check further down; its
        // reward may be 0.
        EXPECT_TRUE(JsonTool::findMember(s, "reward") && JsonTool::findMember(s, "reward")->IsInt());
        EXPECT_GT(JsonTool::GetInt(s, "star", 0), 0);
        if (type == "bg") {
            const int theme = JsonTool::GetInt(s, "reward", -1);
            // Theme 0 is not a valid reward, and the index must have a tile sheet: with 5 sheets,
            // 1 to 4 pass. A missing reward reads as -1 and fails here.
            EXPECT_GT(theme, 0);
            EXPECT_LT(theme, sheets);
            EXPECT_TRUE(bgThemes.insert(theme).second) << "theme " << theme << " twice";
        } else if (type != "box") {
            EXPECT_GT(JsonTool::GetInt(s, "reward", 0), 0);
        }
    }
}

} // namespace
