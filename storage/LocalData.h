#pragma once

#include <map>
#include <string>

#include "platform/base/Ref.h"
#include "storage/Formula.h"
#include "storage/ItemData.h"
#include "storage/ItemID.h"
#include "storage/JsonTool.h"

// The read-only configuration: six JSON files loaded one step per frame at
// start-up and looked up by key. Values are returned by reference into the
// documents (valid until a document is reloaded); a missing one is a shared
// null value.
class LocalData : public engine::Ref {
public:
    static constexpr int kLoadSteps = 5;

    static LocalData* getInstance();
    // Drops the tables; the next use makes fresh, unloaded ones.
    static void destroyInstance();

    ~LocalData() override;
    virtual bool init();
    // Empties every document and starts the load over.
    virtual void onClear(bool construct);

    // Loads the file(s) of the current step and moves on: 0 the texts of the
    // save data's language, 1 the texture groups, 2 the lucky wheel, 3 the
    // tasks and the event, 4 the tile kinds.
    void onLoad();
    bool isComplete() const { return loadStep >= kLoadSteps; }
    int getLoadStep() const { return loadStep; }

    // Reloads the texts in the save data's language (the caller has set it;
    // the argument is not consulted). A language without a readable file
    // keeps the texts it had.
    void changeLanguage(const std::string& code);

    // The string under the key; the key itself when it is missing or not a
    // string (item entries share the document with the texts).
    std::string getText(const std::string& key) const;

    // An item's entry {"name", "price", "info"}, or null.
    const rapidjson::Value& getItemInfo(ItemID id) const;
    const rapidjson::Value& getItemInfo(const std::string& key) const;

    // File lists of a loading group ("main", "common", "map", "game"), or null.
    const rapidjson::Value& getTexture(const std::string& group) const;
    const rapidjson::Value& getPlist(const std::string& group) const;
    const rapidjson::Value& getDragonBones(const std::string& group) const;
    const rapidjson::Value& getDragonBonesName(const std::string& group) const;

    const rapidjson::Value& getLuckyInfo(const std::string& key) const;
    const rapidjson::Value& getTask(const std::string& key) const;
    const rapidjson::Value& getCardInfo(const std::string& key) const;
    const rapidjson::Value& getEvent(const std::string& key) const;

    // The item table "json/items.json" (an array of {"id", "name", "desc",
    // "price"}) into the item map, keyed by id; entries without an id are
    // skipped, a missing or damaged file adds nothing.
    void loadItemLockData();
    // Null when the key is not in the map.
    const ItemData* getItemData(const std::string& key) const;
    const std::map<std::string, zone::Formula>& getFormulaMap() const { return formulaMap; }
    const zone::Formula* getFormula(const std::string& key) const;

    // The whole text of a file, or "" when there is none.
    std::string readFileData(const std::string& path) const;

    static const rapidjson::Value& nullValue();

protected:
    LocalData();

private:
    static const rapidjson::Value& member(const rapidjson::Value& object, const std::string& key);
    const rapidjson::Value& groupList(const char* kind, const std::string& group) const;

    static LocalData* _gInstance;

    std::map<std::string, ItemData> itemMap;
    std::map<std::string, zone::Formula> formulaMap;
    int loadStep = 0;
    rapidjson::Document ui;
    rapidjson::Document uiTexture;
    rapidjson::Document luckyDraw;
    rapidjson::Document task;
    rapidjson::Document cardInfo;
    rapidjson::Document event;
};
