/*
 * Loads the game's JSON tables one step per call and answers lookups by key. onLoad fills the
 * documents in the order of loadStep, and the getters then walk them through member, which turns a
 * failed lookup into one shared null value. onClear empties the documents and sets the step back
 * to 0, which also ends the life of references handed out earlier. The item map is filled apart
 * from these steps, by loadItemLockData.
 */
#include "storage/LocalData.h"

#include <new>

#include "storage/StorageData.h"
#include "platform/io/FileUtils.h"

namespace {

constexpr const char* kUiPattern = "data/%s/ui.json";

void empty(rapidjson::Document& document) {
    // A fresh document also gives back the memory of the old one.
    rapidjson::Document fresh;
    document.Swap(fresh);
}

} // namespace

LocalData* LocalData::_gInstance = nullptr;

// A failed allocation or init leaves the pointer null, so the caller gets null and the next call
// tries again.
LocalData* LocalData::getInstance() {
    if (!_gInstance) {
        auto* data = new (std::nothrow) LocalData();
        if (data && data->init()) _gInstance = data;
        else delete data;
    }
    return _gInstance;
}

void LocalData::destroyInstance() {
    LocalData* data = _gInstance;
    // Cleared before the release, so a lookup made while the object is torn down cannot return the
    // dying one.
    _gInstance = nullptr;
    if (data) data->release();
}

LocalData::LocalData() { onClear(true); }

LocalData::~LocalData() = default;

bool LocalData::init() { return true; }

void LocalData::onClear(bool) {
    itemMap.clear();
    formulaMap.clear();
    loadStep = 0;
    for (rapidjson::Document* d : {&ui, &uiTexture, &luckyDraw, &task, &cardInfo, &event}) empty(*d);
}

// The step moves on whether or not a file could be read, so a missing file does not stall the
// load. Once loadStep is 5, further calls do nothing.
void LocalData::onLoad() {
    switch (loadStep) {
    case 0: JsonTool::loadJson(StorageData::formatLanguage(kUiPattern), ui); break;
    case 1: JsonTool::loadJson("data/ui_texture.json", uiTexture); break;
    case 2: JsonTool::loadJson("data/luckyDraw.json", luckyDraw); break;
    case 3:
        JsonTool::loadJson("data/task.json", task);
        JsonTool::loadJson("data/event.json", event);
        break;
    case 4: JsonTool::loadJson("data/cardInfo.json", cardInfo); break;
    default: return;
    }
    ++loadStep;
}

void LocalData::changeLanguage(const std::string&) {
    // Into a fresh document, swapped in only when it parsed: the old texts
    // stay when the new file is missing or damaged.
    rapidjson::Document fresh;
    JsonTool::loadJson(StorageData::formatLanguage(kUiPattern), fresh);
    // A new document is null without a parse error, so the second test catches a load that parsed
    // nothing. After the swap the old texts die with fresh, and references into them with it.
    if (!fresh.HasParseError() && !fresh.IsNull()) ui.Swap(fresh);
}

std::string LocalData::getText(const std::string& key) const {
    return JsonTool::GetString(ui, key.c_str(), key);
}

// Built on first use and kept until the program ends, so references to it outlive the tables.
const rapidjson::Value& LocalData::nullValue() {
    static const rapidjson::Value null;
    return null;
}

const rapidjson::Value& LocalData::member(const rapidjson::Value& object, const std::string& key) {
    const rapidjson::Value* v = JsonTool::findMember(object, key.c_str());
    return v ? *v : nullValue();
}

const rapidjson::Value& LocalData::getItemInfo(ItemID id) const { return member(ui, itemName(id)); }

const rapidjson::Value& LocalData::getItemInfo(const std::string& key) const { return member(ui, key); }

// Two lookups, first the kind and then the group: getPlist("map") reads "plist" and then "map" in
// uiTexture.
const rapidjson::Value& LocalData::groupList(const char* kind, const std::string& group) const {
    return member(member(uiTexture, kind), group);
}

const rapidjson::Value& LocalData::getTexture(const std::string& group) const { return groupList("texture", group); }

const rapidjson::Value& LocalData::getPlist(const std::string& group) const { return groupList("plist", group); }

const rapidjson::Value& LocalData::getDragonBones(const std::string& group) const {
    return groupList("dragonBones", group);
}

const rapidjson::Value& LocalData::getDragonBonesName(const std::string& group) const {
    return groupList("dragonBonesName", group);
}

const rapidjson::Value& LocalData::getLuckyInfo(const std::string& key) const { return member(luckyDraw, key); }

const rapidjson::Value& LocalData::getTask(const std::string& key) const { return member(task, key); }

const rapidjson::Value& LocalData::getCardInfo(const std::string& key) const { return member(cardInfo, key); }

const rapidjson::Value& LocalData::getEvent(const std::string& key) const { return member(event, key); }

void LocalData::loadItemLockData() {
    rapidjson::Document document;
    JsonTool::loadJson("json/items.json", document);
    if (!document.IsArray()) return;
    for (const rapidjson::Value& entry : document.GetArray()) {
        ItemData item;
        const rapidjson::Value* id = JsonTool::findMember(entry, "id");
        // Ids are texts or whole numbers; anything else cannot key the map.
        if (id && id->IsString()) item.id.assign(id->GetString(), id->GetStringLength());
        else if (id && id->IsInt()) item.id = std::to_string(id->GetInt());
        if (item.id.empty()) continue;
        item.name = JsonTool::GetString(entry, "name", "");
        item.desc = JsonTool::GetString(entry, "desc", "");
        item.price = JsonTool::GetInt(entry, "price", 0);
        // An id seen before is overwritten, so the last entry wins. The cast itself moves nothing:
        // the key is copied into the map before the assignment empties item.
        itemMap[item.id] = std::move(item);
    }
}

// The pointer aims into a map node: adding other items keeps it valid, onClear does not.
const ItemData* LocalData::getItemData(const std::string& key) const {
    const auto it = itemMap.find(key);
    return it == itemMap.end() ? nullptr : &it->second;
}

const zone::Formula* LocalData::getFormula(const std::string& key) const {
    const auto it = formulaMap.find(key);
    return it == formulaMap.end() ? nullptr : &it->second;
}

std::string LocalData::readFileData(const std::string& path) const {
    const engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!files || !files->isFileExist(path)) return {};
    return files->getStringFromFile(path);
}
