// Any text as every configuration document at once: the tables LocalData
// loads (texts, texture groups, wheel, tasks, event, tile kinds, item locks)
// the save data's own (defaults, themes, star ladder) and the sound lists
// (every music and sound index is played). The tables load,
// every look-up the game makes answers, and a whole save-data load over them
// builds its records, without a crash. Tables and save data are emptied
// after each input, so nothing grows from one input to the next.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzFolder.h"
#include "core/DateTime.h"
#include "game/Card.h"
#include "platform/io/FileUtils.h"
#include "platform/base/RapidJson.h"
#include "scene/Mgr_Sound.h"
#include "storage/CState.h"
#include "storage/ItemID.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"
#include "storage/SaveStore.h"
#include "storage/StorageData.h"

namespace {

constexpr long kNoon = 1781517600L;     // 15 June 2026
constexpr long kDecember = 1798027200L; // 23 December 2026, inside the event

const char* const kDocuments[] = {
    "data/en/ui.json",   "data/ui_texture.json", "data/luckyDraw.json", "data/task.json",
    "data/event.json",   "data/cardInfo.json",   "json/items.json",     "data/storage.json",
    "data/theme.json",   "data/starReward.json", "data/audio.json",
};
const char* const kGroups[] = {"main", "common", "map", "game", ""};

// Nothing stored: every record starts empty; writes are dropped.
class EmptyStore : public SaveStore {
public:
    std::string get(const std::string&, const std::string& def) override { return def; }
    void set(const std::string&, const std::string&) override {}
    bool flush() override { return true; }
};

void put(const std::string& name, const std::string& text) {
    const std::filesystem::path path = std::filesystem::path(fuzzkit::folder()) / name;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// Reads a looked-up value the way its users do: texts of a list, members of
// an object. Only kinds are asked before values.
std::size_t walk(const rapidjson::Value& v) {
    std::size_t n = 0;
    if (v.IsArray()) {
        for (const auto& e : v.GetArray()) n += e.IsString() ? std::string(e.GetString()).size() : 1;
    } else if (v.IsObject()) {
        for (const auto& m : v.GetObject()) n += m.name.GetStringLength() + (m.value.IsInt() ? 1 : 0);
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::FileUtils::getInstance()->setAssetRoot(fuzzkit::folder());
    DateTime::setTimeSource([] { return kNoon; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(bytes), size);
    for (const char* name : kDocuments) put(name, text);

    static EmptyStore store;
    StorageData::resetInstance();
    StorageData* save = StorageData::getInstance();
    save->setSaveStore(&store);
    save->onInit(engine::LanguageType::ENGLISH);

    LocalData* tables = LocalData::getInstance();
    tables->onClear(false);
    while (!tables->isComplete()) tables->onLoad();
    tables->loadItemLockData();
    tables->changeLanguage("en");

    std::size_t seen = 0;
    for (const char* key : {"Title", "Level", "", "Gold"}) seen += tables->getText(key).size();
    for (int i = 0; i < kItemCount; ++i) {
        const ItemID id = static_cast<ItemID>(i);
        seen += walk(tables->getItemInfo(id));
        seen += walk(tables->getItemInfo(itemName(id)));
        if (const ItemData* item = tables->getItemData(itemName(id))) seen += item->name.size();
    }
    for (const char* group : kGroups) {
        seen += walk(tables->getTexture(group)) + walk(tables->getPlist(group));
        seen += walk(tables->getDragonBones(group)) + walk(tables->getDragonBonesName(group));
    }
    seen += walk(tables->getLuckyInfo("Lucky")) + walk(tables->getEvent("christmas"));
    for (int set = 0; set < StorageData::kTaskSets; ++set) seen += walk(tables->getTask("task_" + std::to_string(set)));
    for (int type = 0; type < Card::kTypeCount; ++type) seen += walk(tables->getCardInfo(Card::typeKey(type)));
    for (const char* id : {"0", "1", "7", "Undo"}) seen += tables->getItemData(id) != nullptr;
    (void)seen;

    // The save data builds its records over the same tables.
    while (!save->isComplete()) save->onLoad();
    save->resetTask(CState::Unlocked, kNoon);
    for (int set = 0; set < StorageData::kTaskSets; ++set) {
        save->resetTask(CState::New, kNoon);
        save->haveTask();
        save->collectTask(7, CState::Active);
    }
    save->resetLucky(CState::New, kNoon);
    save->initChristmas();
    save->updateChristmas(kDecember);
    save->recordChristmas();
    save->addStar(40);
    save->changeTheme(1);
    if (save->currentLevel() < 1) std::abort();

    // The sound lists are read afresh; every index the game names plays or does nothing.
    Mgr_Sound::destroyInstance();
    Mgr_Sound* sound = Mgr_Sound::getInstance();
    for (int i = -1; i <= Sound::Count; ++i) {
        sound->playMusic(i);
        sound->resumePlayingMusic(i);
        sound->playSound(i, Mgr_Sound::kSoundVolume);
    }
    sound->pausePlayingMusic();
    Mgr_Sound::destroyInstance();

    StorageData::resetInstance();
    tables->onClear(false);
    return 0;
}
