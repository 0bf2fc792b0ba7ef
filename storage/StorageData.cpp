/*
 * Builds the saved state in steps, one per onLoad call, and keeps the chosen language. The first
 * step reads the defaults and the key list that the keyed records need, then the items and the
 * player; later steps read the remaining records. The task, challenge, wheel and supply records
 * follow one path: take the stored text, parse it, test its states and numbers, then keep it or
 * start afresh from the current time. Only after these steps does updateStorage run, followed by
 * onSave.
 */
#include "storage/StorageData.h"

#include <algorithm>
#include <new>

#include "core/DateTime.h"
#include "storage/CState.h"
#include "storage/LocalData.h"
#include "storage/StorageDataShared.h"

using namespace storagedata;

namespace {

constexpr const char* kLangKey = "lang";

// States each record can be in; any other is damage.
bool knownTaskState(int s) {
    // The task loader rejects a record in a state outside this list and restarts the task, so a
    // new state has to be added here too.
    return s == CState::Locked || s == CState::New || s == CState::Active || s == CState::Complete ||
           s == CState::Finished || s == CState::Cooldown;
}

bool knownWheelState(int s) {
    return s == CState::Locked || s == CState::Unlocked || s == CState::New || s == CState::Active ||
           s == CState::Complete || s == CState::Ready;
}

bool knownChallengeState(int s) {
    return s == CState::Locked || s == CState::New || s == CState::Active || s == CState::Complete;
}

} // namespace

StorageData* StorageData::_gInstance = nullptr;

StorageData* StorageData::getInstance() {
    if (!_gInstance) {
        auto* data = new (std::nothrow) StorageData();
        if (data && data->init()) _gInstance = data;
        else delete data;
    }
    return _gInstance;
}

void StorageData::resetInstance() {
    delete _gInstance;
    _gInstance = nullptr;
}

StorageData::StorageData() { onClear(true); }

StorageData::~StorageData() { onClear(false); }

bool StorageData::init() { return true; }

// Nothing is written or erased in the store. The store pointer, sound hook and event listener also
// go back to their defaults, so a caller has to install them again after a clear.
void StorageData::onClear(bool) {
    language.clear();
    star = zone::Star();
    newTheme = 0;
    useThemeIndex = 0;
    loadStep = 0;
    items.clear();
    storageKeys.clear();
    guides.clear();
    themes.clear();
    starRewards.clear();
    level = zone::Level();
    lucky = zone::Lucky();
    christmas = zone::ChristmasEvent();
    task = zone::DailyTask();
    player = zone::Player();
    systime = zone::Timer();
    supply = zone::Timer();
    challenge = zone::Challenge();
    store = &defaultStore;
    soundHook = nullptr;
    events = &noEvents;
}

void StorageData::setSaveStore(SaveStore* s) { store = s ? s : &defaultStore; }

void StorageData::playSound(int index, float volume) const {
    if (soundHook) soundHook(index, volume);
}

// ================================================================ language

void StorageData::onInit(engine::LanguageType system) {
    // The current field is the fallback: an offered code given to setLanguage beforehand holds
    // when nothing is saved, and is then not stored here.
    const std::string saved = store->get(kLangKey, language);
    if (isOfferedLanguage(saved)) {
        language = saved;
        return;
    }
    // Nothing saved, or a code we have no texts for: the system's, stored.
    language = languageCodeFor(system);
    store->set(kLangKey, language);
}

void StorageData::changeLanguage(const std::string& code) {
    language = usableLanguage(code);
    store->set(kLangKey, language);
    // The field is set first because the tables ignore the argument and read the language back
    // through formatLanguage.
    if (LocalData* tables = LocalData::getInstance()) tables->changeLanguage(language);
    store->flush();
}

// The match is exact. The codes languageCodeFor returns have to be listed here, and each one names
// a folder under data with its own ui.json.
bool StorageData::isOfferedLanguage(const std::string& code) {
    return code == "en" || code == "cn-hk" || code == "jp" || code == "kr";
}

std::string StorageData::languageCodeFor(engine::LanguageType system) {
    switch (system) {
    case engine::LanguageType::CHINESE: return "cn-hk";
    case engine::LanguageType::JAPANESE: return "jp";
    case engine::LanguageType::KOREAN: return "kr";
    case engine::LanguageType::ENGLISH:
    case engine::LanguageType::OTHER: break;
    }
    return "en";
}

std::string StorageData::systemLanguageCode() {
    const engine::Application* app = engine::Application::getInstance();
    return languageCodeFor(app ? app->getCurrentLanguage()
                               : engine::Application::languageFromLocale(engine::Application::systemLocale()));
}

std::string StorageData::usableLanguage(const std::string& code) {
    return isOfferedLanguage(code) ? code : systemLanguageCode();
}

// Without save data the empty code becomes the system's. A double percent sign gives one, and a
// second %s or a lone % is copied as it stands: with "en", "a%%/%s/%s" becomes "a%/en/%s".
std::string StorageData::formatLanguage(const std::string& pattern) {
    const StorageData* data = StorageData::getInstance();
    const std::string code = StorageData::usableLanguage(data ? data->getLanguage() : std::string());
    // Formatted by hand: the pattern is never handed to printf.
    std::string out;
    out.reserve(pattern.size() + code.size());
    bool used = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (pattern[i + 1] == 's' && !used) {
                out += code;
                used = true;
                ++i;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

// ================================================================ frame

void StorageData::onLoad() {
    if (isComplete()) return;
    // Step 4 has no work and only counts, so nine calls complete the load. The order matters: step
    // 5 may take the level number from the player read in step 0, and updateStorage needs the
    // records and their timers in place.
    switch (loadStep) {
    case 0: loadDefaults(); break;
    case 1: initTask(); break;
    case 2:
        initTheme();
        initChallenge();
        break;
    case 3: initStarReward(); break;
    case 5:
        initLevel();
        initLucky();
        initSupply();
        break;
    case 6: initSystime(); break;
    case 7: updateStorage(); break;
    case 8: onSave(); break;
    default: break;
    }
    ++loadStep;
}

void StorageData::loadDefaults() {
    rapidjson::Document defaults;
    JsonTool::loadJson("data/storage.json", defaults);
    storageKeys.clear();
    if (const rapidjson::Value* keys = JsonTool::findMember(defaults, "key"); keys && keys->IsArray()) {
        // A key that is no text stays empty, keeping the others at their types.
        for (const auto& k : keys->GetArray()) storageKeys.emplace_back(k.IsString() ? k.GetString() : "");
    }
    // initPlayer reads and saves a keyed record, so the key list has to be filled by now.
    initItems(defaults);
    initPlayer(defaults);
}

void StorageData::initItems(const rapidjson::Value& defaults) {
    items.clear();
    for (int i = 0; i < kItemCount; ++i) {
        const ItemID id = static_cast<ItemID>(i);
        const std::string name = itemName(id);
        // A fresh item each time: nothing of the one before can leak in.
        Item item;
        item.id = name;
        const std::string text = store->get(name, "");
        if (!text.empty() && JsonTool::formatStringToItem(text, item)) {
            // A state the item cannot have is put right: Gold and Heart have
            // no lock; a booster is Locked until the level unlocks it again.
            bool fixed = false;
            if (!isBooster(id) && item.state != CState::Normal) {
                item.state = CState::Normal;
                fixed = true;
            } else if (isBooster(id) && item.state != CState::Locked && item.state != CState::Unlocked &&
                       item.state != CState::Opened) {
                item.state = CState::Locked;
                fixed = true;
            }
            items[name] = item;
            // saveItem gets only the name, so the repaired item has to be in the map first. A
            // record that needed no repair is not written back.
            if (fixed) saveItem(name);
            continue;
        }
        // First run, or a damaged text: as the defaults give it.
        item.amount = JsonTool::GetInt(defaults, name.c_str(), 0);
        item.state = isBooster(id) ? CState::Locked : CState::Normal;
        item.free_amount = isBooster(id) ? kFreeUses : 0;
        items[name] = item;
        saveItem(name);
    }
}

// A readable record is kept, a damaged one is replaced by the defaults, and a missing one starts
// from the defaults but at level 1, whatever level they name. The version fields of an existing
// record come from the defaults, not from the save, so they follow the installed configuration.
void StorageData::initPlayer(const rapidjson::Value& defaults) {
    const rapidjson::Value* def = JsonTool::findMember(defaults, "player");
    std::string defaultText = def && def->IsObject() ? JsonTool::valueToString(*def) : std::string();
    // Never empty: an empty text would write instead of read.
    if (defaultText.empty()) defaultText = "{}";
    const std::string stored = recordText(StorageType::Player);
    player = zone::Player();
    if (!stored.empty()) {
        if (JsonTool::formatPlayer(player, stored) != JsonTool::kSuccess) {
            // The failed parse may have filled some fields, so the defaults go into a new player.
            player = zone::Player();
            JsonTool::formatPlayer(player, defaultText);
        }
        const rapidjson::Value& d = def ? *def : LocalData::nullValue();
        player.version = JsonTool::GetString(d, "version", "");
        player.version_id = JsonTool::GetInt(d, "version_id", 0);
    } else {
        JsonTool::formatPlayer(player, defaultText);
        player.level = 1;
    }
    // "levels/level_0.json" does not exist: a damaged record still plays level 1.
    if (player.level < 1) player.level = 1;
    savePlayer();
}

void StorageData::initTask() {
    const std::string text = recordText(StorageType::DailyTask);
    // No record gives a Locked task and writes nothing here. A record that fails the tests below
    // restarts as Unlocked from the current time instead.
    if (text.empty()) {
        task = zone::DailyTask();
        task.state = CState::Locked;
        return;
    }
    zone::DailyTask read;
    const bool parsed = JsonTool::formatDailyTask(read, text) == JsonTool::kSuccess;
    // The index must point at a stage: with three infos 0 to 2 pass and 3 fails, and with none
    // only 0 passes.
    const bool sound = parsed && knownTaskState(read.state) && validTimer(read.timer) && read.id >= 0 && read.id < kTaskSets && read.index >= 0 &&
                       (read.infos.empty() ? read.index == 0 : read.index < static_cast<int>(read.infos.size()));
    if (!sound) {
        task = zone::DailyTask();
        resetTask(CState::Unlocked, DateTime::SystemTime());
        return;
    }
    task = read;
    if (task.state == CState::Active) {
        // The percentage is worked out again from amount and target, so a stored one that
        // disagrees is dropped, and shown starts level with it.
        for (auto& info : task.infos) info.shown = info.percent = percentOf(info.amount, info.target);
    }
}

void StorageData::initChallenge() {
    const std::string text = recordText(StorageType::Challenge);
    if (text.empty()) {
        challenge = zone::Challenge();
        challenge.state = CState::Locked;
        return;
    }
    zone::Challenge read;
    const bool parsed = JsonTool::formatChallenge(read, text) == JsonTool::kSuccess;
    // Unlike the task index, both numbers may equal the stage count: 0 to 5 pass and 6 fails, so
    // code that uses them as an index must allow for 5.
    if (parsed && knownChallengeState(read.state) && validTimer(read.timer) && read.index >= 0 &&
        read.index <= kChallengeStages && read.next >= 0 &&
        read.next <= kChallengeStages) {
        challenge = read;
        return;
    }
    challenge = zone::Challenge();
    restartChallenge(CState::Active, DateTime::SystemTime());
}

// A missing record starts at level 1, a damaged one at the player's level, which is why the player
// has to be loaded first.
void StorageData::initLevel() {
    const std::string text = recordText(StorageType::Level);
    level = zone::Level();
    if (text.empty()) {
        level.id = 1;
        level.state = CState::Unlocked;
    } else if (JsonTool::formatLevel(level, text) != JsonTool::kSuccess) {
        level = zone::Level();
        level.id = player.level;
        level.state = CState::Unlocked;
    }
}

bool StorageData::luckyIsSound() const {
    if (!knownWheelState(lucky.state) || !validTimer(lucky.timer) || lucky.items.size() != lucky.muls.size())
        return false;
    // A Locked wheel passes before the spin tests, since one that was never started has index -1
    // and no randoms and would fail them.
    if (lucky.state == CState::Locked) return true;
    if (lucky.index < 0 || lucky.index > kSpins || lucky.randoms.size() != static_cast<std::size_t>(kSpins))
        return false;
    // Slots 0 to 5 are prizes, 6 the upgrade, 7 the pulse.
    for (int slot : lucky.randoms) {
        if (slot < 0 || slot > 7) return false;
        // A prize slot has to exist in items: with four prizes slot 4 fails, while 6 and 7 need no
        // prize.
        if (slot < 6 && slot >= static_cast<int>(lucky.items.size())) return false;
    }
    for (int mul : lucky.muls)
        if (mul < 1 || mul > 6) return false;
    for (const Item& prize : lucky.items)
        if (prize.amount < 0 || prize.amount > 1000000) return false;
    return true;
}

void StorageData::initLucky() {
    const std::string text = recordText(StorageType::Lucky);
    lucky = zone::Lucky();
    if (text.empty()) {
        lucky.state = CState::Locked;
        return;
    }
    // Parsed straight into the member because luckyIsSound tests the member; a failed record is
    // therefore wiped before the reset.
    if (JsonTool::formatLucky(lucky, text) == JsonTool::kSuccess && luckyIsSound()) return;
    lucky = zone::Lucky();
    resetLucky(CState::Unlocked, DateTime::SystemTime());
}

// A missing record is treated like a damaged one: there is no Locked phase, so the box starts
// Active from now.
void StorageData::initSupply() {
    const std::string text = recordText(StorageType::Supply);
    zone::Timer read;
    // Only a running or ready box ever moves on.
    if (!text.empty() && JsonTool::formatTimer(read, text) == JsonTool::kSuccess && validTimer(read) &&
        (read.state == CState::Active || read.state == CState::Complete)) {
        supply = read;
        return;
    }
    supply = zone::Timer();
    resetSupply(CState::Active, DateTime::SystemTime());
}

// A missing or damaged record leaves an empty timer rather than the current time, and
// updateStorage in the next step starts from that.
void StorageData::initSystime() {
    const std::string text = recordText(StorageType::SystemTime);
    zone::Timer read;
    systime = zone::Timer();
    if (!text.empty() && JsonTool::formatTimer(read, text) == JsonTool::kSuccess && validTimer(read)) systime = read;
}
