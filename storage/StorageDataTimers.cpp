/*
 * Moves the saved countdowns forward and renews them when they run out. In play onUpdate adds the
 * seconds of each frame, while updateStorage works from the wall clock, so that time spent away
 * counts too. On a new day updateSystime refills the free uses and closes the day's statistics.
 * The seasonal event keeps its own states: updateChristmas opens it, haveChristmas starts it,
 * recordChristmas counts towards its stages and receiveChristmas takes what they earned.
 */
#include "storage/StorageData.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/DateTime.h"
#include "storage/CState.h"
#include "storage/DayStats.h"
#include "storage/LocalData.h"
#include "storage/StorageDataShared.h"

using namespace storagedata;

namespace {

// Both periods are in seconds: 3 minutes while pass_level is below kFreeUseLevels, 6 minutes from
// then on.
constexpr long kSupplyShort = 180;
constexpr long kSupplyLong = 360;

// A time in whole seconds; a value outside the time range reads as now.
long whole(double t) { return DateTime::isTimeValue(t) ? static_cast<long>(t) : DateTime::SystemTime(); }

// On the tick a period ends when its count reaches the end itself: cut to
// whole seconds it would end up to a second early, and a period renewed in
// that second would end at the same midnight and renew again at once.
bool ranOut(const zone::Timer& t) { return !validTimer(t) || t.end - t.current <= 0.0; }

} // namespace

// ================================================================ timers

long StorageData::supplyPeriod() const { return player.pass_level < kFreeUseLevels ? kSupplyShort : kSupplyLong; }

// A t of 0 stands for now. Only current and end are set: with t = 1000 and the short period the
// end becomes 1180.
void StorageData::resetSupply(int state, long t) {
    if (t == 0) t = DateTime::SystemTime();
    supply.current = static_cast<double>(t);
    supply.state = state;
    supply.end = static_cast<double>(addLong(t, supplyPeriod()));
}

void StorageData::onUpdate(float dt) {
    // A NaN added to a timer would stay in it for good, and a negative step would run the
    // countdown backwards.
    if (!isComplete() || !std::isfinite(dt) || dt < 0.0f) return;
    if (supply.state == CState::Active) {
        // The time left is cut to whole seconds, so the supply completes with 0.9 seconds still to
        // go; a damaged timer counts as 0 and completes too. The next period is set up at once,
        // but it doesn't tick until the state is Active again.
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
        // The renewed period starts from the time the timer itself has reached, not from the
        // system clock; whole() falls back to the clock if that time is damaged.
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
    // Only the time moves here. A supply that ran out while away is completed by the next
    // onUpdate, which finds less than a second left.
    supply.current = static_cast<double>(now);
    updateChallenge(now);
    doUnlock(player.level);
}

void StorageData::updateSystime(long now) {
    // A last time of 0 means no earlier visit is known. The free uses can still be refilled then,
    // but no day is counted and no statistics are sent.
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
    // The next call compares against this time, so it is stored on every call, not just on a new
    // day; otherwise the same day change would be found again.
    systime.current = static_cast<double>(now);
}

void StorageData::updateChallenge(long now) {
    if (challenge.state != CState::Complete && challenge.state != CState::Active) return;
    challenge.timer.current = static_cast<double>(now);
    if (remaining(challenge.timer) <= 0) {
        // Sent before the restart, so that it reports the stage of the day that ended.
        events->statsChallenge(challenge.index);
        restartChallenge(CState::Active, now);
    }
}

void StorageData::statsDay() {
    // Statistics go out up to day 29. The count of passed levels is cleared either way, because
    // supplyPeriod and isXmasMusic read it as well and start over with the day.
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
    // Parsed into a local first, so a record that fails halfway or holds a bad timer never reaches
    // the live event, which starts as Locked instead.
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
    // The event opens from 22 to 31 December.
    if (today.month != 12 || today.day < 22) return;
    christmas.state = CState::New;
    christmas.timer.state = CState::Active;
    christmas.timer.start = christmas.timer.current = static_cast<double>(now);
    std::tm end{};
    end.tm_year = today.year - 1900;
    end.tm_mon = today.month - 1;
    // The day may go past the end of the month, and mktime carries it over: 22 December gives day
    // 42, which is midnight on 11 January.
    end.tm_mday = today.day + 20;
    end.tm_isdst = -1;
    const std::time_t t = std::mktime(&end);
    // If mktime fails, the event lasts 20 days of 86400 seconds from now.
    christmas.timer.end = static_cast<double>(t == static_cast<std::time_t>(-1) ? addLong(now, 20 * 86400L) : t);
    christmas.reward_timer.state = CState::Ready;
    christmas.infos.clear();
    const LocalData* tables = LocalData::getInstance();
    const rapidjson::Value& event = tables ? tables->getEvent("christmas") : LocalData::nullValue();
    if (const rapidjson::Value* days = JsonTool::findMember(event, "infos"); days && days->IsArray()) {
        for (const auto& d : days->GetArray()) {
            // Each whole number in the list is the target of one stage; other values are skipped,
            // and without a list the event has no stages.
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
    // Returns true just once per opening, because the call itself moves the event from New to
    // Active.
    if (christmas.state != CState::New) return false;
    christmas.state = CState::Active;
    return true;
}

bool StorageData::recordChristmas() {
    if (christmas.state != CState::New && christmas.state != CState::Active) return false;
    bool reached = false;
    for (auto& info : christmas.infos) {
        if (info.state != CState::Active) continue;
        // One call counts for all stages still Active, so they run side by side: with targets 3
        // and 5, the third call makes the first Available and the fifth the second. The result is
        // true only for a call that completes a stage.
        info.amount = add(info.amount, 1);
        if (info.amount >= info.target) {
            info.state = CState::Available;
            reached = true;
        }
    }
    return reached;
}

// Gives the index that receiveChristmas takes: -1 for the free reward, which goes first, otherwise
// the first Available stage, and -2 when there is nothing to take.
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
            // Taking the free reward starts its wait, which ends at the next midnight.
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
    // Going into Cooldown closes the stages that were reached but not taken: they become Received,
    // and unlockTheme is called once however many there were.
    if (state != CState::Cooldown) return;
    bool any = false;
    for (auto& info : christmas.infos) {
        if (info.state == CState::Available) {
            info.state = CState::Received;
            any = true;
        }
    }
    if (any) unlockTheme(0);
    // all_of is true for an empty list, so without the first test an event with no stages would
    // end as Finished.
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
