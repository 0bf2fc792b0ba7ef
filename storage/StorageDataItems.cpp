/*
 * Keeps the player's items and progress and writes each change to the store. Items are held by
 * name, and calls with an ItemID or an index are turned into that name first. Winning a level
 * raises the progress and passes the next level to doUnlock, which opens the wheel, the challenge
 * and the boosters. The small yes-or-no methods compare amounts, states or passed levels with
 * fixed limits.
 */
#include "storage/StorageData.h"

#include <algorithm>
#include <vector>

#include "core/DateTime.h"
#include "platform/base/RandomHelper.h"
#include "storage/CState.h"
#include "storage/StorageDataShared.h"

using namespace storagedata;

namespace {

// Each band includes its upper level: 10 is band 1, 11 is band 2, and everything above 50 is band
// 6. playerAttr turns the numbers into names.
int bandOf(int levelNumber) {
    if (levelNumber <= 10) return 1;
    if (levelNumber <= 20) return 2;
    if (levelNumber <= 30) return 3;
    if (levelNumber <= 40) return 4;
    if (levelNumber <= 50) return 5;
    return 6;
}

} // namespace

// ================================================================ items

ItemID StorageData::getItemID(const std::string& name) {
    for (int i = 0; i < kItemCount; ++i)
        if (name == itemName(static_cast<ItemID>(i))) return static_cast<ItemID>(i);
    // A name that matches nothing becomes Gold, so addItem and bonusItem by name credit Gold for
    // it.
    return ItemID::Gold;
}

Item* StorageData::getItem(const std::string& name) {
    // Looked up with find, so asking for an unknown name adds no entry.
    const auto it = items.find(name);
    return it == items.end() ? nullptr : &it->second;
}

Item* StorageData::getItem(ItemID id) {
    const int i = static_cast<int>(id);
    // The range check comes before itemName, which lets the int overload pass on whatever index it
    // is given.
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

// Takes all of n or nothing: with 5 held, a request for 6 returns false and changes nothing.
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
    // A zero amount leaves here, which spares a write and a flush.
    if (!item || n == 0) return;
    item->amount = add(item->amount, n);
    saveItem(id);
}

void StorageData::addItem(const Item& item) { addItem(getItemID(item.id), item.amount); }

void StorageData::addItem(const std::string& name, int n) { addItem(getItemID(name), n); }

// addItem reports nothing, so a gain that should appear in the statistics with its source goes
// through here.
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

// Writes the object passed in; the held items are only asked whether its id is known.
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

// Free use ends when pass_level reaches kFreeUseLevels, even if free_amount is not used up.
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

// Moves an Opened item to Unlocked, so it succeeds once and a second call returns false.
bool StorageData::rewardItem(ItemID id) {
    Item* item = getItem(id);
    if (!item || item->state != CState::Opened) return false;
    item->state = CState::Unlocked;
    saveItem(id);
    return true;
}

// Handles one item per call, the lowest index first. Repeated calls return the others in turn and
// then -1.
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

// The order of the list decides: if both Undo and Hint have run out, Undo is returned.
int StorageData::findEmptyGameProp() {
    for (ItemID id : {ItemID::Undo, ItemID::Refresh, ItemID::Hint}) {
        const Item* item = getItem(id);
        if (item && item->state == CState::Unlocked && item->amount <= 0) return static_cast<int>(id);
    }
    return -1;
}

bool StorageData::isLackOfGold() { return getItemAmount(ItemID::Gold) < 1500; }

// Both items must be down to 3 or fewer, while isMuchItem needs just one of them above 9.
bool StorageData::isLackOfItem() { return getItemAmount(ItemID::Refresh) <= 3 && getItemAmount(ItemID::Hint) < 4; }

// From 1500 to 3999 Gold is neither lacking nor plentiful.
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
    // Once the player is past the cap, low numbers are mapped too, so n = 50 plays 250.
    if (player.level <= kLevelCap && n <= kLevelCap) return n;
    // Past the last document the levels go round documents 200 to 620; the
    // part of a round that would land past 620 plays 421 to 619 instead.
    const int m = n % kLevelCap;
    return m <= 420 ? m + 200 : m;
}

// Adds one type for each ten levels passed, up to three: n = 8 becomes 9 after 11 wins, 10 after
// 21 and 11 from 31 on.
int StorageData::realCardTypes(int, int n) const {
    const int passed = player.pass_level;
    if (passed <= 10) return n;
    if (passed <= 20) return add(n, 1);
    if (passed <= 30) return add(n, 2);
    return add(n, 3);
}

// Touches only what is still Locked, so repeated calls don't reset a running wheel or challenge.
// The wheel opens from level 13 and the challenge from 25. Limits are compared as "at least", so a
// level that was skipped over still unlocks its booster.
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

// Writes to the player passed in, which need not be the one held here.
void StorageData::statsPlayerAttr(zone::Player& p) { p.attr = bandOf(p.level); }

// Needs all three: fewer than 30 levels passed, Gold under the limit of isLackOfGold, and a free
// grant left.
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
