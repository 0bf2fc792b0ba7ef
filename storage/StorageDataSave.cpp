/*
 * Turns the save data's records into text and back through a key-value store, one record per
 * StorageType. Reads go from the type to its key and then to the text, and a type without a key
 * reads as empty. Writes go through saveStorage, which picks the formatter for the type. The pause
 * and resume hooks act only once loading is complete.
 */
#include "storage/StorageData.h"

#include <charconv>

// ================================================================ records in the store

std::string StorageData::keyFor(StorageType type) const {
    // The type's number indexes storageKeys directly, so while the list is empty or short the type
    // gets an empty key instead of a read past the end.
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(storageKeys.size()) ? storageKeys[i] : std::string();
}

std::string StorageData::getStorageKey(StorageType type) const { return keyFor(type); }

std::string StorageData::recordText(StorageType type) {
    const std::string key = keyFor(type);
    return key.empty() ? std::string() : store->get(key, "");
}

std::string StorageData::getStringStorage(StorageType type) { return recordText(type); }

int StorageData::getIntStorage(StorageType type, int def) {
    const std::string text = recordText(type);
    int value = 0;
    // The whole text must be one number: "12" gives 12, while "12a", " 12", an empty text or a
    // number too large for an int gives def.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() && !text.empty() ? value : def;
}

bool StorageData::getBoolStorage(StorageType type, bool def) {
    const std::string text = recordText(type);
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return def;
}

void StorageData::saveStorage(StorageType type, bool flush) {
    const std::string key = keyFor(type);
    std::string text;
    switch (type) {
    case StorageType::DailyTask: text = JsonTool::formatDailyTask(task, ""); break;
    case StorageType::Lucky: text = JsonTool::formatLucky(lucky, ""); break;
    case StorageType::Player: text = JsonTool::formatPlayer(player, ""); break;
    case StorageType::Supply: text = JsonTool::formatTimer(supply, ""); break;
    case StorageType::SystemTime: text = JsonTool::formatTimer(systime, ""); break;
    case StorageType::Level: text = JsonTool::formatLevel(level, ""); break;
    case StorageType::Christmas: text = JsonTool::formatChristmas(christmas, ""); break;
    case StorageType::Challenge: text = JsonTool::formatChallenge(challenge, ""); break;
    case StorageType::Reserved: break;
    }
    // Without a key every record would land on the same empty one.
    if (!key.empty() && !text.empty()) store->set(key, text);
    if (flush) store->flush();
}

void StorageData::onSave() {
    for (StorageType type : {StorageType::Lucky, StorageType::DailyTask, StorageType::Challenge,
                             StorageType::SystemTime, StorageType::Player, StorageType::Level, StorageType::Supply})
        saveStorage(type, true);
    onFlush();
}

void StorageData::onPause() {
    // Before loading completes the members don't hold the stored records yet, and saving them
    // would overwrite good records.
    if (isComplete()) onSave();
}

void StorageData::onResume() {
    if (isComplete()) updateStorage();
}

void StorageData::onFlush() { store->flush(); }
