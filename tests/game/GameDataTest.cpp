// Checks over the configuration files the game ships in data/.
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "GameTest.h"
#include "platform/AssetNames.h"
#include "storage/ItemID.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

// English is in the list too, so its own entries go through the same checks for doubles, empty
// texts and prices.
const char* const kLanguages[] = {"en", "cn-hk", "jp", "kr"};

// Callers test IsObject() on the result before they walk it, because rapidjson's GetObject() may
// only be called on an object.
rapidjson::Document load(const std::string& path) {
    rapidjson::Document d;
    JsonTool::loadJson(path, d);
    return d;
}

bool isItemName(const std::string& key) {
    for (int i = 0; i < kItemCount; ++i)
        if (key == itemName(static_cast<ItemID>(i))) return true;
    return false;
}

// The printf directives of a text, in order: translations must take the same arguments.
std::vector<std::string> directives(const std::string& text) {
    // A match is a percent sign, any flags, digits or dots, then one letter or a second percent
    // sign. "Level %d" gives {"%d"}. A space counts as a flag, so "50% off" gives {"% o"}, and a
    // translation is held to that piece as well.
    static const std::regex re("%[-+ #0-9.]*[a-zA-Z%]");
    std::vector<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.push_back(it->str());
    return out;
}

class GameDataTest : public GameTest {};

TEST_F(GameDataTest, EveryLanguageHasTheEnglishKeysTextsAndItemEntries) {
    const rapidjson::Document en = load("data/en/ui.json");
    ASSERT_TRUE(en.IsObject());
    std::set<std::string> enKeys;
    // A set hides a key that occurs twice; doubles in English are found when the loop below
    // reaches "en" itself.
    for (const auto& m : en.GetObject()) enKeys.insert(m.name.GetString());

    for (const char* lang : kLanguages) {
        const std::string path = std::string("data/") + lang + "/ui.json";
        const rapidjson::Document doc = load(path);
        ASSERT_TRUE(doc.IsObject()) << path;
        std::set<std::string> keys;
        for (const auto& m : doc.GetObject()) {
            const std::string key = m.name.GetString();
            // rapidjson keeps repeated members when it parses, so walking them meets the second
            // one and insert() reports it.
            EXPECT_TRUE(keys.insert(key).second) << path << ": " << key << " twice";
            if (isItemName(key)) {
                ASSERT_TRUE(m.value.IsObject()) << path << ": " << key;
                EXPECT_FALSE(JsonTool::GetString(m.value, "name", "").empty()) << path << ": " << key;
                // A missing price reads as -1 and fails here, while a price of 0 is allowed.
                EXPECT_GE(JsonTool::GetInt(m.value, "price", -1), 0) << path << ": " << key;
                EXPECT_FALSE(JsonTool::GetString(m.value, "info", "").empty()) << path << ": " << key;
                const rapidjson::Value* english = JsonTool::findMember(en, key.c_str());
                // The two fallbacks differ on purpose: a price missing on both sides compares -1
                // with -2 and fails instead of passing as equal.
                EXPECT_EQ(JsonTool::GetInt(m.value, "price", -1),
                          english ? JsonTool::GetInt(*english, "price", -2) : -2)
                    << path << ": " << key;
            } else {
                ASSERT_TRUE(m.value.IsString()) << path << ": " << key << " is neither a text nor an item";
                const std::string text = m.value.GetString();
                EXPECT_FALSE(text.empty()) << path << ": " << key;
                const auto* english = JsonTool::findMember(en, key.c_str());
                // A key that English lacks, or holds as an item, is passed over here; the
                // comparison of the key sets reports a key that is extra.
                if (english && english->IsString()) {
                    EXPECT_EQ(directives(text), directives(english->GetString())) << path << ": " << key;
                }
            }
        }
        // Equal sets rule out both missing and extra keys.
        EXPECT_EQ(keys, enKeys) << path;
        // Equal sets alone would also pass if every language lacked the same item, so each item
        // name is looked up as well.
        for (int i = 0; i < kItemCount; ++i)
            EXPECT_TRUE(keys.count(itemName(static_cast<ItemID>(i)))) << path << ": " << itemName(static_cast<ItemID>(i));
    }
}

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
                // These entries are bare names and get the folder put in front, whereas
                // "dragonBones" entries already carry their path: a name "a" here is looked up as
                // "dragonbones/a_ske.json".
                if (std::string(kind) == "dragonBonesName") {
                    // Armature names, built from the files the "dragonBones" lists load.
                    EXPECT_TRUE(files->isFileExist("dragonbones/" + base + "_ske.json")) << base;
                } else if (std::string(kind) == "dragonBones") {
                    // Skeleton and atlas description are separate files, and both must be there.
                    EXPECT_TRUE(files->isFileExist(base + "_ske.json")) << base;
                    EXPECT_TRUE(files->isFileExist(base + "_tex.json")) << base;
                } else {
                    // Listed names pass through toLocal() first, so the check is on the converted
                    // name and not on the one in the table.
                    EXPECT_TRUE(files->isFileExist(engine::AssetNames::toLocal(base))) << base;
                }
            }
        }
    }
    EXPECT_TRUE(load("data/event.json").IsObject());
}

TEST_F(GameDataTest, TheShippedTablesLoadInEveryLanguage) {
    const struct {
        const char* code;
        const char* level;
    } cases[] = {{"en", "Level %d"}, {"cn-hk", "第 %d 關"}, {"jp", "レベル %d"}, {"kr", "레벨 %d"}};
    for (const auto& c : cases) {
        LocalData* data = LocalData::getInstance();
        // LocalData is one shared instance. It is cleared and loaded again for each language, with
        // the language set before the first onLoad(), or the texts of the previous case would
        // still be in it.
        data->onClear(false);
        StorageData::getInstance()->setLanguage(c.code);
        while (!data->isComplete()) data->onLoad();
        EXPECT_EQ(data->getText("Level"), c.level) << c.code;
        // getText gives back the key itself here, in the translated languages as in English.
        EXPECT_EQ(data->getText("Hint"), "Hint") << c.code;
        // The fallback 0 can't be taken for the expected 200, so a missing entry fails.
        EXPECT_EQ(JsonTool::GetInt(data->getItemInfo(ItemID::AddGrid), "price", 0), 200) << c.code;
        EXPECT_TRUE(data->getTexture("common").IsArray()) << c.code;
    }
}

} // namespace
