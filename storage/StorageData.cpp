#include "storage/StorageData.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <new>
#include <random>

#include "core/DateTime.h"
#include "platform/Random.h"
#include "platform/RandomDevice.h"
#include "platform/RandomHelper.h"
#include "storage/CState.h"
#include "storage/DayStats.h"
#include "storage/LocalData.h"

namespace {

constexpr const char* kLangKey = "lang";
constexpr long kSupplyShort = 180;
constexpr long kSupplyLong = 360;
constexpr long kTaskWait = 600;

// Stored numbers may be anything: sums saturate instead of overflowing.
int add(int a, int b) {
    int s = 0;
    if (__builtin_add_overflow(a, b, &s)) return b > 0 ? INT_MAX : INT_MIN;
    return s;
}

int sub(int a, int b) {
    int s = 0;
    if (__builtin_sub_overflow(a, b, &s)) return b < 0 ? INT_MAX : INT_MIN;
    return s;
}

long addLong(long a, long b) {
    long s = 0;
    if (__builtin_add_overflow(a, b, &s)) return b > 0 ? LONG_MAX : LONG_MIN;
    return s;
}

bool validTimer(const zone::Timer& t) {
    return DateTime::isTimeValue(t.start) && DateTime::isTimeValue(t.current) && DateTime::isTimeValue(t.end);
}

// A time in whole seconds; a value outside the time range reads as now.
long whole(double t) { return DateTime::isTimeValue(t) ? static_cast<long>(t) : DateTime::SystemTime(); }

// Whole seconds left; a damaged timer has run out.
long remaining(const zone::Timer& t) {
    return validTimer(t) ? static_cast<long>(t.end - t.current) : 0;
}

// On the tick a period ends when its count reaches the end itself: cut to
// whole seconds it would end up to a second early, and a period renewed in
// that second would end at the same midnight and renew again at once.
bool ranOut(const zone::Timer& t) { return !validTimer(t) || t.end - t.current <= 0.0; }

// Progress in percent, truncated, 0 to 100.
int percentOf(int amount, int target) {
    if (target <= 0) return 0;
    const float p = static_cast<float>(amount) * 100.0f / static_cast<float>(target);
    if (!(p > 0.0f)) return 0;
    return p >= 100.0f ? 100 : static_cast<int>(p);
}

// A draw from 0 to n - 1 as rand() / 2^31 x n.
int draw(int n) { return static_cast<int>(engine::Random::rand() / 2147483648.0 * n); }

// From the front: element i swaps with one of i and those after it.
template <class T>
void shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    engine::RandomDevice device;
    std::mt19937 gen(device());
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1 - i);
        std::swap(list[i], list[i + pick(gen)]);
    }
}

std::string indexedKey(const char* prefix, int index) { return prefix + std::to_string(index); }

std::string themeKey(const zone::Theme& t) {
    switch (t.type) {
    case zone::ThemeType::Bg: return indexedKey("bg_", t.index);
    case zone::ThemeType::EventTile: return indexedKey("event_tile_", t.index);
    case zone::ThemeType::EventBg: return indexedKey("event_bg_", t.index);
    case zone::ThemeType::Tile: break;
    }
    return indexedKey("theme_", t.index);
}

bool isBooster(ItemID id) { return id != ItemID::Gold && id != ItemID::Heart; }

bool knownThemeState(int s) {
    return s == CState::Locked || s == CState::Opened || s == CState::Unlocked || s == CState::New;
}

// States each record can be in; any other is damage.
bool knownTaskState(int s) {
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

bool knownStageState(int s) {
    return s == CState::Locked || s == CState::Active || s == CState::Complete || s == CState::Opened;
}

int bandOf(int levelNumber) {
    if (levelNumber <= 10) return 1;
    if (levelNumber <= 20) return 2;
    if (levelNumber <= 30) return 3;
    if (levelNumber <= 40) return 4;
    if (levelNumber <= 50) return 5;
    return 6;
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
    if (LocalData* tables = LocalData::getInstance()) tables->changeLanguage(language);
    store->flush();
}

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

void StorageData::initPlayer(const rapidjson::Value& defaults) {
    const rapidjson::Value* def = JsonTool::findMember(defaults, "player");
    std::string defaultText = def && def->IsObject() ? JsonTool::valueToString(*def) : std::string();
    // Never empty: an empty text would write instead of read.
    if (defaultText.empty()) defaultText = "{}";
    const std::string stored = recordText(StorageType::Player);
    player = zone::Player();
    if (!stored.empty()) {
        if (JsonTool::formatPlayer(player, stored) != JsonTool::kSuccess) {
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
    if (text.empty()) {
        task = zone::DailyTask();
        task.state = CState::Locked;
        return;
    }
    zone::DailyTask read;
    const bool parsed = JsonTool::formatDailyTask(read, text) == JsonTool::kSuccess;
    const bool sound = parsed && knownTaskState(read.state) && validTimer(read.timer) && read.id >= 0 && read.id < kTaskSets && read.index >= 0 &&
                       (read.infos.empty() ? read.index == 0 : read.index < static_cast<int>(read.infos.size()));
    if (!sound) {
        task = zone::DailyTask();
        resetTask(CState::Unlocked, DateTime::SystemTime());
        return;
    }
    task = read;
    if (task.state == CState::Active) {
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
    if (parsed && knownChallengeState(read.state) && validTimer(read.timer) && read.index >= 0 &&
        read.index <= kChallengeStages && read.next >= 0 &&
        read.next <= kChallengeStages) {
        challenge = read;
        return;
    }
    challenge = zone::Challenge();
    restartChallenge(CState::Active, DateTime::SystemTime());
}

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
    if (lucky.state == CState::Locked) return true;
    if (lucky.index < 0 || lucky.index > kSpins || lucky.randoms.size() != static_cast<std::size_t>(kSpins))
        return false;
    // Slots 0 to 5 are prizes, 6 the upgrade, 7 the pulse.
    for (int slot : lucky.randoms) {
        if (slot < 0 || slot > 7) return false;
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
    if (JsonTool::formatLucky(lucky, text) == JsonTool::kSuccess && luckyIsSound()) return;
    lucky = zone::Lucky();
    resetLucky(CState::Unlocked, DateTime::SystemTime());
}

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

void StorageData::initSystime() {
    const std::string text = recordText(StorageType::SystemTime);
    zone::Timer read;
    systime = zone::Timer();
    if (!text.empty() && JsonTool::formatTimer(read, text) == JsonTool::kSuccess && validTimer(read)) systime = read;
}

std::string StorageData::keyFor(StorageType type) const {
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
    if (isComplete()) onSave();
}

void StorageData::onResume() {
    if (isComplete()) updateStorage();
}

void StorageData::onFlush() { store->flush(); }

// ================================================================ items

ItemID StorageData::getItemID(const std::string& name) {
    for (int i = 0; i < kItemCount; ++i)
        if (name == itemName(static_cast<ItemID>(i))) return static_cast<ItemID>(i);
    return ItemID::Gold;
}

Item* StorageData::getItem(const std::string& name) {
    const auto it = items.find(name);
    return it == items.end() ? nullptr : &it->second;
}

Item* StorageData::getItem(ItemID id) {
    const int i = static_cast<int>(id);
    return i >= 0 && i < kItemCount ? getItem(std::string(itemName(id))) : nullptr;
}

Item* StorageData::getItem(int index) { return getItem(static_cast<ItemID>(index)); }

int StorageData::getItemAmount(ItemID id) {
    const Item* item = getItem(id);
    return item ? item->amount : 0;
}

int StorageData::getFreeItemAmount(ItemID id) {
    const Item* item = getItem(id);
    return item ? item->free_amount : 0;
}

bool StorageData::enoughItem(ItemID id, int n) { return getItemAmount(id) >= n; }

bool StorageData::enoughItem(const std::string& name, int n) {
    const Item* item = getItem(name);
    return (item ? item->amount : 0) >= n;
}

bool StorageData::useItem(ItemID id, int n) {
    Item* item = getItem(id);
    if (!item || n < 0 || item->amount < n) return false;
    item->amount -= n;
    if (isBooster(id)) {
        events->statsUseItem(item->id, n);
    } else if (id == ItemID::Gold) {
        playSound(23, 0.5f);
    }
    saveItem(id);
    return true;
}

void StorageData::useItem(const std::string& name, int n) {
    Item* item = getItem(name);
    if (!item) return;
    item->amount = sub(item->amount, n);
    saveItem(name);
}

void StorageData::addItem(ItemID id, int n) {
    Item* item = getItem(id);
    if (!item || n == 0) return;
    item->amount = add(item->amount, n);
    saveItem(id);
}

void StorageData::addItem(const Item& item) { addItem(getItemID(item.id), item.amount); }

void StorageData::addItem(const std::string& name, int n) { addItem(getItemID(name), n); }

void StorageData::bonusItem(ItemID id, int n, int source) {
    events->statsItem(itemName(id), n, source);
    addItem(id, n);
}

void StorageData::bonusItem(const Item& item, int source) { bonusItem(getItemID(item.id), item.amount, source); }

void StorageData::bonusItem(const std::string& name, int n, int source) { bonusItem(getItemID(name), n, source); }

void StorageData::saveItem(const std::string& name) {
    const Item* item = getItem(name);
    if (!item) return;
    store->set(name, JsonTool::formatItemToString(*item));
    store->flush();
}

void StorageData::saveItem(Item* item) {
    if (!item || !getItem(item->id)) return;
    store->set(item->id, JsonTool::formatItemToString(*item));
    store->flush();
}

void StorageData::saveItem(ItemID id) {
    const int i = static_cast<int>(id);
    if (i >= 0 && i < kItemCount) saveItem(std::string(itemName(id)));
}

void StorageData::saveItem(int index) { saveItem(static_cast<ItemID>(index)); }

bool StorageData::haveFreeItem(ItemID id, int n) {
    const Item* item = getItem(id);
    return item && item->free_amount >= n && player.pass_level < kFreeUseLevels;
}

void StorageData::useFreeItem(ItemID id, int n) {
    Item* item = getItem(id);
    if (!item) return;
    item->free_amount = sub(item->free_amount, n);
    saveItem(id);
}

bool StorageData::rewardItem(ItemID id) {
    Item* item = getItem(id);
    if (!item || item->state != CState::Opened) return false;
    item->state = CState::Unlocked;
    saveItem(id);
    return true;
}

int StorageData::haveUnlockBooster() {
    for (int i = 0; i < kItemCount; ++i) {
        if (rewardItem(static_cast<ItemID>(i))) return i;
    }
    return -1;
}

bool StorageData::isAddGridUnlock() {
    const Item* item = getItem(ItemID::AddGrid);
    return item && item->state != CState::Locked;
}

int StorageData::findCanTipProp(ItemID excluded) {
    std::vector<int> candidates;
    for (ItemID id : {ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
        const Item* item = getItem(id);
        if (id != excluded && item && item->state == CState::Unlocked) candidates.push_back(static_cast<int>(id));
    }
    if (candidates.empty()) return -1;
    const int n = static_cast<int>(candidates.size());
    // 0 to n inclusive, modulo n: the first candidate twice as likely.
    return candidates[engine::RandomHelper::random_int(0, n) % n];
}

int StorageData::findEmptyGameProp() {
    for (ItemID id : {ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
        const Item* item = getItem(id);
        if (item && item->state == CState::Unlocked && item->amount <= 0) return static_cast<int>(id);
    }
    return -1;
}

bool StorageData::isLackOfGold() { return getItemAmount(ItemID::Gold) < 1500; }

bool StorageData::isLackOfItem() { return getItemAmount(ItemID::Refresh) <= 3 && getItemAmount(ItemID::Hint) < 4; }

bool StorageData::isMuchGold() { return getItemAmount(ItemID::Gold) >= 4000; }

bool StorageData::isMuchItem() { return getItemAmount(ItemID::Hint) > 9 || getItemAmount(ItemID::Refresh) > 9; }

// ================================================================ progress

void StorageData::successLevel(int levelNumber, int, int) {
    const int next = add(levelNumber, 1);
    level.reset();
    level.id = next;
    // Winning an older level never takes progress away.
    player.level = std::max(player.level, next);
    player.pass_level = add(player.pass_level, 1);
    savePlayer();
    saveLevel();
    doUnlock(next);
}

void StorageData::failLevel(int, int) {
    level.fail = add(level.fail, 1);
    saveLevel();
}

int StorageData::getUnlockLevel() const { return std::min(player.level, kLevelCap); }

int StorageData::realLevel(int n) const {
    if (n < 1) return 1;
    if (player.level <= kLevelCap && n <= kLevelCap) return n;
    // Past the last document the levels go round documents 200 to 620; the
    // part of a round that would land past 620 plays 421 to 619 instead.
    const int m = n % kLevelCap;
    return m <= 420 ? m + 200 : m;
}

int StorageData::realCardTypes(int, int n) const {
    const int passed = player.pass_level;
    if (passed <= 10) return n;
    if (passed <= 20) return add(n, 1);
    if (passed <= 30) return add(n, 2);
    return add(n, 3);
}

void StorageData::doUnlock(int levelNumber) {
    const long now = DateTime::SystemTime();
    if (levelNumber > 12 && lucky.state == CState::Locked) resetLucky(CState::New, now);
    if (levelNumber > 24 && challenge.state == CState::Locked) restartChallenge(CState::New, now);
    const struct {
        ItemID id;
        int level;
    } boosters[] = {{ItemID::Undo, 4}, {ItemID::Refresh, 3}, {ItemID::Hint, 2}, {ItemID::AddGrid, 15}};
    for (const auto& b : boosters) {
        Item* item = getItem(b.id);
        if (item && levelNumber >= b.level && item->state == CState::Locked) {
            item->state = CState::Unlocked;
            saveItem(b.id);
        }
    }
}

void StorageData::setMusic(bool on) {
    player.music = on;
    savePlayer();
}

void StorageData::setSound(bool on) {
    player.sound = on;
    savePlayer();
}

void StorageData::setRate(bool on) {
    player.rate = on;
    savePlayer();
}

void StorageData::setRewardRate(bool on) {
    player.reward_rate = on;
    savePlayer();
}

std::string StorageData::playerAttr() const {
    switch (player.attr) {
    case 1: return "low";
    case 2: return "mid_low";
    case 3: return "mid";
    case 4: return "mid_high";
    case 5: return "high";
    case 6: return "top";
    default: return "none";
    }
}

void StorageData::statsPlayerAttr(zone::Player& p) { p.attr = bandOf(p.level); }

bool StorageData::haveFreeGold() {
    return player.pass_level < 30 && getItemAmount(ItemID::Gold) < 1500 && player.free_gold > 0;
}

void StorageData::useFreeGold() {
    player.free_gold = sub(player.free_gold, 1);
    savePlayer();
}

bool StorageData::haveFreePass(int) const { return player.pass_level <= 14 && player.free_pass > 0; }

void StorageData::useFreePass() {
    player.free_pass = sub(player.free_pass, 1);
    savePlayer();
}

// ================================================================ daily task

void StorageData::fillTask(zone::DailyTask& record, int set, int state, long now) {
    record.state = state;
    record.id = set;
    record.index = 0;
    record.target = 0;
    record.amount = 0;
    record.infos.clear();
    record.timer.current = static_cast<double>(now);
    record.timer.end = static_cast<double>(DateTime::NextMidnight(now));
    const LocalData* tables = LocalData::getInstance();
    if (!tables) return;
    const rapidjson::Value* targets = JsonTool::findMember(tables->getTask(indexedKey("task_", set)), "targets");
    if (!targets || !targets->IsArray()) return;
    for (const auto& t : targets->GetArray()) {
        // A stage needs something to do.
        if (!t.IsInt() || t.GetInt() <= 0) continue;
        zone::TaskInfo info;
        info.id = set;
        info.target = t.GetInt();
        info.state = CState::Active;
        record.target = add(record.target, info.target);
        record.infos.push_back(info);
    }
}

void StorageData::resetTask(int state, long now) {
    int set = 0;
    if (state == CState::Unlocked) {
        state = CState::New;
    } else {
        set = task.id >= 0 && task.id < kTaskSets ? (task.id + 1) % kTaskSets : 0;
    }
    fillTask(task, set, state, now);
}

bool StorageData::haveTask() {
    if (task.state != CState::New) return false;
    task.state = CState::Active;
    return true;
}

int StorageData::findTask() const {
    if (task.state != CState::Active && task.state != CState::Complete) return -1;
    for (std::size_t i = 0; i < task.infos.size(); ++i)
        if (task.infos[i].state == CState::Complete) return static_cast<int>(i);
    return -1;
}

void StorageData::collectTask(int gain, int state) {
    if (task.state != CState::Active) return;
    if (task.index < 0 || task.index >= static_cast<int>(task.infos.size())) return;
    zone::TaskInfo* stage = &task.infos[task.index];
    stage->amount = add(stage->amount, gain);
    stage->state = state;
    task.amount = add(task.amount, gain);
    while (stage->amount >= stage->target) {
        const int overflow = std::max(0, sub(stage->amount, stage->target));
        stage->amount = stage->target;
        stage->percent = 100;
        stage->state = CState::Complete;
        if (task.index + 1 >= static_cast<int>(task.infos.size())) {
            // The last stage: the task is done and the rest is dropped.
            task.state = CState::Complete;
            saveTask();
            return;
        }
        ++task.index;
        stage = &task.infos[task.index];
        stage->amount = add(stage->amount, overflow);
        stage->state = CState::New;
    }
    stage->percent = percentOf(stage->amount, stage->target);
    saveTask();
}

zone::TaskInfo* StorageData::findRunningTask() {
    if (task.state == CState::Locked) return nullptr;
    for (auto& info : task.infos) {
        if (info.state == CState::New) {
            info.state = CState::Active;
            return &info;
        }
        if (info.shown < info.percent) return &info;
    }
    return nullptr;
}

void StorageData::receiveTask(int index) {
    if (index < 0 || index >= static_cast<int>(task.infos.size())) return;
    task.infos[index].state = CState::Opened;
    if (index == static_cast<int>(task.infos.size()) - 1) task.state = CState::Finished;
    saveTask();
}

zone::TaskInfo* StorageData::currentTaskInfo() {
    if (task.state != CState::Active || task.index < 0 || task.index >= static_cast<int>(task.infos.size()))
        return nullptr;
    return &task.infos[task.index];
}

void StorageData::updateTask(long now) {
    if (task.state == CState::Locked) return;
    task.timer.current = static_cast<double>(now);
    if (remaining(task.timer) <= 0) {
        events->statsTask(task.id, task.amount);
        resetTask(CState::New, now);
    }
}

void StorageData::doTaskWait() {
    const long now = DateTime::SystemTime();
    task.state = CState::Cooldown;
    task.timer.start = task.timer.current = static_cast<double>(now);
    task.timer.end = static_cast<double>(addLong(now, kTaskWait));
}

void StorageData::resetTimer(zone::Timer& timer, int state, long duration, long t) {
    if (t == 0) t = DateTime::SystemTime();
    if (state == CState::None) {
        timer.start = timer.current = timer.end = 0.0;
    } else {
        timer.start = timer.current = static_cast<double>(t);
        timer.end = static_cast<double>(addLong(t, duration));
    }
    timer.state = state;
}

// ================================================================ lucky wheel

void StorageData::resetLucky(int state, long now) {
    lucky.state = state;
    lucky.index = kSpins;
    lucky.timer.current = static_cast<double>(now);
    lucky.timer.end = static_cast<double>(DateTime::NextMidnight(now));
    lucky.randoms = {6, 7};
    for (int i = 0; i < 4; ++i) lucky.randoms.push_back(draw(6));
    shuffle(lucky.randoms);
    // One multiplier per prize, whatever a damaged record held.
    lucky.muls.resize(lucky.items.size(), 1);
    const LocalData* tables = LocalData::getInstance();
    const rapidjson::Value& prizes = tables ? tables->getLuckyInfo("Lucky") : LocalData::nullValue();
    if (!prizes.IsArray()) return;
    std::size_t i = 0;
    for (const auto& p : prizes.GetArray()) {
        const std::string id = JsonTool::GetString(p, "id", "");
        const int amount = JsonTool::GetInt(p, "amount", 0);
        if (i < lucky.items.size()) {
            lucky.items[i].id = id;
            lucky.items[i].amount = amount;
            lucky.muls[i] = 1;
        } else {
            Item prize;
            prize.id = id;
            prize.amount = amount;
            lucky.items.push_back(prize);
            lucky.muls.push_back(1);
        }
        ++i;
    }
}

bool StorageData::haveLucky() {
    if (lucky.state != CState::New) return false;
    lucky.state = CState::Active;
    return true;
}

void StorageData::doSpin() {
    if (lucky.index > 0) --lucky.index;
}

void StorageData::updateLucky(long now) {
    if (lucky.state == CState::Locked) return;
    lucky.timer.current = static_cast<double>(now);
    if (remaining(lucky.timer) <= 0) resetLucky(CState::New, now);
}

// ================================================================ challenge

void StorageData::randomChallenge() {
    const int i = std::clamp(challenge.index, 0, kChallengeStages);
    challenge.infos.clear();
    const int p = draw(100);
    const int count = p < 5 * i + 33 ? 3 : (p < 5 * i + 66 ? 2 : 1);
    std::vector<int> pool(static_cast<std::size_t>(i + 8));
    for (std::size_t k = 0; k < pool.size(); ++k) pool[k] = static_cast<int>(k);
    shuffle(pool);
    for (int k = 0; k < count; ++k) {
        const int q = draw(100);
        zone::TaskInfo info;
        info.target = q < 5 * i + 25 ? 18 : (q < 5 * i + 50 ? 15 : (q < 5 * i + 75 ? 12 : 9));
        info.id = pool[static_cast<std::size_t>(k)];
        info.state = CState::None;
        challenge.infos.push_back(info);
    }
}

void StorageData::restartChallenge(int state, long now) {
    challenge.state = state;
    challenge.timer.current = static_cast<double>(now);
    challenge.timer.end = static_cast<double>(DateTime::NextMidnight(now));
    challenge.index = 0;
    challenge.next = 0;
    randomChallenge();
}

void StorageData::resetChallenge(int state, long now) { restartChallenge(state, now); }

void StorageData::successChallenge() { challenge.next = std::min(add(challenge.next, 1), kChallengeStages); }

void StorageData::nextChallenge() {
    challenge.index = std::clamp(challenge.next, 0, kChallengeStages);
    if (challenge.next >= kChallengeStages) challenge.state = CState::Complete;
    else randomChallenge();
    saveChallenge();
}

void StorageData::updateChallengeState(int state) {
    challenge.state = state;
    saveChallenge();
}

bool StorageData::haveChallenge() const {
    return challenge.state != CState::Complete && challenge.state != CState::Locked;
}

bool StorageData::isChallengeLocked() const { return challenge.state == CState::Locked; }

// ================================================================ themes

void StorageData::initTheme() {
    themes.clear();
    rapidjson::Document doc;
    JsonTool::loadJson("data/theme.json", doc);
    const rapidjson::Value* list = JsonTool::findMember(doc, "theme");
    if (list && list->IsArray()) {
        int i = 0;
        for (const auto& element : list->GetArray()) {
            // A fresh theme each time: a damaged one takes nothing from the one before.
            zone::Theme theme;
            theme.type = zone::ThemeType::Tile;
            theme.index = i;
            theme.unlock_type = JsonTool::GetString(element, "unlock_type", "");
            theme.amount = JsonTool::GetInt(element, "amount", 0);
            const std::string text = store->get(themeKey(theme), "");
            if (text.empty()) {
                theme.state = i == 0 ? CState::New : CState::Locked;
            } else if (JsonTool::formatTheme(theme, text) != JsonTool::kSuccess || !knownThemeState(theme.state)) {
                theme.state = CState::Locked;
            }
            themes.push_back(theme);
            ++i;
        }
    }
    normaliseThemes();
    for (auto& theme : themes) saveTheme(&theme);
}

void StorageData::normaliseThemes() {
    // Exactly one theme in use: the first New one, else theme 0.
    int used = -1;
    for (auto& theme : themes) {
        if (theme.state != CState::New) continue;
        if (used < 0) used = theme.index;
        else theme.state = CState::Unlocked;
    }
    if (used < 0 && !themes.empty()) {
        themes.front().state = CState::New;
        used = 0;
    }
    useThemeIndex = std::max(used, 0);
    newTheme = static_cast<int>(
        std::count_if(themes.begin(), themes.end(), [](const zone::Theme& t) { return t.state == CState::Opened; }));
}

std::vector<zone::Theme>& StorageData::getThemes(zone::ThemeType) { return themes; }

zone::Theme* StorageData::getTheme(int index, zone::ThemeType) {
    return index >= 0 && index < static_cast<int>(themes.size()) ? &themes[static_cast<std::size_t>(index)] : nullptr;
}

zone::Theme* StorageData::usedTheme() { return getTheme(useThemeIndex); }

void StorageData::unlockTheme(zone::Theme* theme) {
    // Only a theme not yet earned: one owned or in use keeps its state.
    if (!theme || theme->state != CState::Locked) return;
    theme->state = CState::Opened;
    newTheme = add(newTheme, 1);
    saveTheme(theme);
    // Flushed: the Gold paid for it already is.
    store->flush();
}

void StorageData::unlockTheme(int index, zone::ThemeType type) { unlockTheme(getTheme(index, type)); }

zone::Theme* StorageData::changeTheme(int index) {
    zone::Theme* theme = getTheme(index);
    if (!theme || index == useThemeIndex || theme->state == CState::Locked) return nullptr;
    if (zone::Theme* old = getTheme(useThemeIndex)) {
        old->state = CState::Unlocked;
        saveTheme(old);
    }
    if (theme->state == CState::Opened) newTheme = std::max(0, newTheme - 1);
    useThemeIndex = index;
    theme->state = CState::New;
    saveTheme(theme);
    store->flush();
    events->statsTheme(index + 1);
    return theme;
}

void StorageData::useTheme(zone::Theme* theme) {
    if (!theme) return;
    if (theme->state == CState::Opened) newTheme = std::max(0, newTheme - 1);
    useThemeIndex = theme->index;
    theme->state = CState::New;
    saveTheme(theme);
}

void StorageData::unuseTheme(zone::Theme* theme) {
    if (!theme) return;
    theme->state = CState::Unlocked;
    saveTheme(theme);
}

void StorageData::saveTheme(zone::Theme* theme) {
    if (theme) store->set(themeKey(*theme), JsonTool::formatTheme(*theme, ""));
}

// ================================================================ star rewards

void StorageData::initStarReward() {
    starRewards.clear();
    star = zone::Star();
    star.total = player.star;
    rapidjson::Document doc;
    JsonTool::loadJson("data/starReward.json", doc);
    const rapidjson::Value* list = JsonTool::findMember(doc, "infos");
    if (list && list->IsArray()) {
        int i = 0;
        for (const auto& element : list->GetArray()) {
            // A fresh stage each time: no stars of the stage before leak in.
            zone::StarReward stage;
            stage.index = i;
            stage.target = kStarTarget;
            stage.type = JsonTool::GetString(element, "type", "");
            stage.reward = JsonTool::GetInt(element, "reward", 0);
            stage.star = JsonTool::GetInt(element, "star", 0);
            const std::string text = store->get(indexedKey("star_", i), "");
            if (text.empty()) {
                stage.state = i == 0 ? CState::Active : CState::Locked;
            } else if (JsonTool::formatStarReward(stage, text) != JsonTool::kSuccess ||
                       !knownStageState(stage.state)) {
                stage.state = CState::Locked;
                stage.amount = 0;
            }
            if (stage.state == CState::Opened || stage.state == CState::Complete) ++star.current;
            if (stage.state == CState::Complete) ++star.claimable;
            starRewards.push_back(stage);
            ++i;
        }
    }
    star.count = static_cast<int>(starRewards.size());
    normaliseLadder();
    for (auto& stage : starRewards) saveStarReward(&stage);
}

void StorageData::normaliseLadder() {
    // The stage that collects next must be open, or stars go nowhere.
    if (star.current < star.count && starRewards[static_cast<std::size_t>(star.current)].state == CState::Locked)
        starRewards[static_cast<std::size_t>(star.current)].state = CState::Active;
}

int StorageData::addStar(int n) {
    player.star = add(player.star, n);
    star.total = player.star;
    if (starRewards.empty()) {
        savePlayer();
        return CState::None;
    }
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(star.current, 0)), starRewards.size() - 1);
    zone::StarReward& stage = starRewards[at];
    if (stage.state == CState::Active) {
        stage.amount = add(stage.amount, n);
        if (stage.amount >= stage.target) {
            stage.state = CState::Complete;
            ++star.current;
            ++star.claimable;
            // Stars past the target stay with this stage.
            if (at + 1 < starRewards.size()) {
                starRewards[at + 1].state = CState::Active;
                saveStarReward(&starRewards[at + 1]);
            }
        }
        saveStarReward(&stage);
    }
    // One flush for the stages and the player together.
    savePlayer();
    return stage.state;
}

zone::StarReward* StorageData::currentStarReward() {
    if (starRewards.empty()) return nullptr;
    const std::size_t at = std::min(static_cast<std::size_t>(std::max(star.current, 0)), starRewards.size() - 1);
    return &starRewards[at];
}

int StorageData::findStarReward(std::vector<int>& list) const {
    for (const auto& stage : starRewards) {
        if (stage.state == CState::Active) break;
        if (stage.state == CState::Complete) list.push_back(stage.index);
    }
    return player.star;
}

zone::StarReward* StorageData::receiveStarReward(int index) {
    zone::StarReward* stage = getStarReward(index);
    // Only a claimable stage: a second claim finds it Opened and grants nothing.
    if (!stage || stage->state != CState::Complete) return nullptr;
    stage->state = CState::Opened;
    star.claimable = std::max(0, star.claimable - 1);
    saveStarReward(stage);
    store->flush();
    return stage;
}

zone::StarReward* StorageData::getStarReward(int index) {
    return index >= 0 && index < static_cast<int>(starRewards.size()) ? &starRewards[static_cast<std::size_t>(index)]
                                                                        : nullptr;
}

void StorageData::startStarReward(int index) {
    zone::StarReward* stage = getStarReward(index);
    if (!stage) return;
    stage->state = CState::Active;
    saveStarReward(stage);
}

void StorageData::saveStarReward(zone::StarReward* stage) {
    if (stage) store->set(indexedKey("star_", stage->index), JsonTool::formatStarReward(*stage, ""));
}

// ================================================================ timers

long StorageData::supplyPeriod() const { return player.pass_level < kFreeUseLevels ? kSupplyShort : kSupplyLong; }

void StorageData::resetSupply(int state, long t) {
    if (t == 0) t = DateTime::SystemTime();
    supply.current = static_cast<double>(t);
    supply.state = state;
    supply.end = static_cast<double>(addLong(t, supplyPeriod()));
}

void StorageData::onUpdate(float dt) {
    if (!isComplete() || !std::isfinite(dt) || dt < 0.0f) return;
    if (supply.state == CState::Active) {
        if (remaining(supply) < 1) {
            supply.state = CState::Complete;
            long t = whole(supply.current);
            if (t == 0) t = DateTime::SystemTime();
            supply.current = static_cast<double>(t);
            supply.end = static_cast<double>(addLong(t, supplyPeriod()));
        } else {
            supply.current += dt;
        }
    }
    if (lucky.state == CState::Active || lucky.state == CState::Complete || lucky.state == CState::New) {
        lucky.timer.current += dt;
        if (ranOut(lucky.timer)) resetLucky(CState::New, whole(lucky.timer.current));
    }
    if (task.state == CState::Active || task.state == CState::Complete) {
        task.timer.current += dt;
        if (ranOut(task.timer)) resetTask(CState::New, whole(task.timer.current));
    }
    if (challenge.state == CState::New || challenge.state == CState::Active) {
        challenge.timer.current += dt;
        if (ranOut(challenge.timer)) restartChallenge(CState::Active, whole(challenge.timer.current));
    }
}

void StorageData::updateStorage() {
    const long now = DateTime::SystemTime();
    updateLucky(now);
    updateTask(now);
    updateSystime(now);
    supply.current = static_cast<double>(now);
    updateChallenge(now);
    doUnlock(player.level);
}

void StorageData::updateSystime(long now) {
    const long last = DateTime::isTimeValue(systime.current) ? static_cast<long>(systime.current) : 0;
    if (DateTime::NewDay(last, now)) {
        player.free_pass = 2;
        player.free_gold = 2;
        for (ItemID id : {ItemID::AddGrid, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
            if (Item* item = getItem(id)) {
                item->free_amount = kFreeUses;
                saveItem(id);
            }
        }
        if (last != 0) {
            player.day = add(player.day, 1);
            if (task.state == CState::Locked) resetTask(CState::Unlocked, now);
            if (player.attr == 0) statsPlayerAttr(player);
            statsDay();
        }
    }
    systime.current = static_cast<double>(now);
}

void StorageData::updateChallenge(long now) {
    if (challenge.state != CState::Complete && challenge.state != CState::Active) return;
    challenge.timer.current = static_cast<double>(now);
    if (remaining(challenge.timer) <= 0) {
        events->statsChallenge(challenge.index);
        restartChallenge(CState::Active, now);
    }
}

void StorageData::statsDay() {
    if (player.day > 29) {
        player.pass_level = 0;
        return;
    }
    zone::DayStats stats;
    stats.day = player.day;
    stats.pass_level = player.pass_level;
    stats.unlock_level = player.level;
    for (ItemID id : {ItemID::Gold, ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
        if (const Item* item = getItem(id)) stats.items.push_back(*item);
    }
    player.pass_level = 0;
    events->statsDay(JsonTool::formatDayStats(stats));
}

bool StorageData::isNewDay(const zone::Timer& timer) { return DateTime::NewDay(whole(timer.current), whole(timer.end)); }

int StorageData::pastDay(const zone::Timer& timer) { return DateTime::PastDays(whole(timer.current), whole(timer.end)); }

// ================================================================ seasonal event

void StorageData::initChristmas() {
    const std::string text = recordText(StorageType::Christmas);
    zone::ChristmasEvent read;
    if (!text.empty() && JsonTool::formatChristmas(read, text) == JsonTool::kSuccess && validTimer(read.timer) &&
        validTimer(read.reward_timer)) {
        christmas = read;
        return;
    }
    christmas = zone::ChristmasEvent();
    christmas.state = CState::Locked;
}

void StorageData::updateChristmas(long now) {
    if (christmas.state == CState::Active) {
        christmas.timer.current = christmas.reward_timer.current = static_cast<double>(now);
        return;
    }
    if (christmas.state != CState::Locked && christmas.state != CState::Cooldown) return;
    const DateTime today(now);
    if (today.month != 12 || today.day < 22) return;
    christmas.state = CState::New;
    christmas.timer.state = CState::Active;
    christmas.timer.start = christmas.timer.current = static_cast<double>(now);
    std::tm end{};
    end.tm_year = today.year - 1900;
    end.tm_mon = today.month - 1;
    end.tm_mday = today.day + 20;
    end.tm_isdst = -1;
    const std::time_t t = std::mktime(&end);
    christmas.timer.end = static_cast<double>(t == static_cast<std::time_t>(-1) ? addLong(now, 20 * 86400L) : t);
    christmas.reward_timer.state = CState::Ready;
    christmas.infos.clear();
    const LocalData* tables = LocalData::getInstance();
    const rapidjson::Value& event = tables ? tables->getEvent("christmas") : LocalData::nullValue();
    if (const rapidjson::Value* days = JsonTool::findMember(event, "infos"); days && days->IsArray()) {
        for (const auto& d : days->GetArray()) {
            if (!d.IsInt()) continue;
            zone::TaskInfo info;
            info.id = -1;
            info.target = d.GetInt();
            info.state = CState::Active;
            christmas.infos.push_back(info);
        }
    }
}

bool StorageData::haveChristmas() {
    if (christmas.state != CState::New) return false;
    christmas.state = CState::Active;
    return true;
}

bool StorageData::recordChristmas() {
    if (christmas.state != CState::New && christmas.state != CState::Active) return false;
    bool reached = false;
    for (auto& info : christmas.infos) {
        if (info.state != CState::Active) continue;
        info.amount = add(info.amount, 1);
        if (info.amount >= info.target) {
            info.state = CState::Available;
            reached = true;
        }
    }
    return reached;
}

int StorageData::findChristmas() const {
    if (christmas.state != CState::Active) return -2;
    if (christmas.reward_timer.state == CState::Ready) return -1;
    for (std::size_t i = 0; i < christmas.infos.size(); ++i)
        if (christmas.infos[i].state == CState::Available) return static_cast<int>(i);
    return -2;
}

bool StorageData::receiveChristmas(int index) {
    if (christmas.state != CState::Active) return false;
    bool taken = false;
    if (index == -1) {
        if (christmas.reward_timer.state == CState::Ready) {
            resetChristmasFree(CState::Active, 0);
            taken = true;
        }
    } else if (index >= 0 && index < static_cast<int>(christmas.infos.size()) &&
               christmas.infos[static_cast<std::size_t>(index)].state == CState::Available) {
        christmas.infos[static_cast<std::size_t>(index)].state = CState::Received;
        taken = true;
    }
    if (taken) saveChristmas();
    return taken;
}

void StorageData::resetChristmas(int state, long) {
    christmas.state = state;
    if (state != CState::Cooldown) return;
    bool any = false;
    for (auto& info : christmas.infos) {
        if (info.state == CState::Available) {
            info.state = CState::Received;
            any = true;
        }
    }
    if (any) unlockTheme(0);
    const bool all = !christmas.infos.empty() && std::all_of(christmas.infos.begin(), christmas.infos.end(),
                                                             [](const zone::TaskInfo& i) { return i.state == CState::Received; });
    if (all) christmas.state = CState::Finished;
}

void StorageData::resetChristmasFree(int state, long t) {
    if (t == 0) t = DateTime::SystemTime();
    christmas.reward_timer.state = state;
    christmas.reward_timer.current = static_cast<double>(t);
    christmas.reward_timer.end = static_cast<double>(DateTime::NextMidnight(t));
}

bool StorageData::isXmasMusic() const {
    return (christmas.state == CState::New || christmas.state == CState::Active) && player.pass_level < 3;
}
