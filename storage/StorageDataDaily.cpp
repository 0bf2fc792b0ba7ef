/*
 * Runs three daily features: a staged task, a lucky wheel and a challenge, each a record with a
 * state and a timer that ends at the next midnight. For the task and the wheel, an update call
 * stores the current time in the timer and rebuilds the record once nothing remains, while a
 * Locked record is left alone. Gains reach the task through collectTask, which moves it from stage
 * to stage, and receiveTask closes the stages afterwards. The challenge draws new goals for each
 * stage, with odds that depend on the stage index.
 */
#include "storage/StorageData.h"

#include <algorithm>
#include <random>
#include <vector>

#include "core/DateTime.h"
#include "platform/base/Random.h"
#include "platform/base/RandomDevice.h"
#include "storage/CState.h"
#include "storage/LocalData.h"
#include "storage/StorageDataShared.h"

using namespace storagedata;

namespace {

// Length of the cooldown that doTaskWait sets, in the units of DateTime::SystemTime.
constexpr long kTaskWait = 600;

// A draw from 0 to n - 1 as rand() / 2^31 x n.
int draw(int n) { return static_cast<int>(engine::Random::rand() / 2147483648.0 * n); }

// From the front: element i swaps with one of i and those after it.
template <class T>
void shuffle(std::vector<T>& list) {
    if (list.size() < 2) return;
    engine::RandomDevice device;
    std::mt19937 gen(device());
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
        // Both ends are included, so an element may stay where it is. With 8 elements and i = 2
        // the offsets run from 0 to 5 and reach index 7, the last one.
        std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1 - i);
        std::swap(list[i], list[i + pick(gen)]);
    }
}

} // namespace

// ================================================================ daily task

void StorageData::fillTask(zone::DailyTask& record, int set, int state, long now) {
    // The record is emptied before the tables are read, so with no tables or no target list it
    // ends as a task without stages.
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
        // The target of the whole task is the sum of its stages: 10, 20 and 30 give 60.
        record.target = add(record.target, info.target);
        record.infos.push_back(info);
    }
}

// An Unlocked task starts at set 0 as New. With any other state the next set follows, going back
// to 0 after kTaskSets - 1, and an id out of range also leads to 0. The set is chosen before
// fillTask overwrites task.id.
void StorageData::resetTask(int state, long now) {
    int set = 0;
    if (state == CState::Unlocked) {
        state = CState::New;
    } else {
        set = task.id >= 0 && task.id < kTaskSets ? (task.id + 1) % kTaskSets : 0;
    }
    fillTask(task, set, state, now);
}

// Answers true once for a New task, because asking makes it Active. Until then collectTask ignores
// gains.
bool StorageData::haveTask() {
    if (task.state != CState::New) return false;
    task.state = CState::Active;
    return true;
}

// Finds the first stage that is full but not yet received. A Complete task is searched too, since
// its last stage still waits for receiveTask.
int StorageData::findTask() const {
    if (task.state != CState::Active && task.state != CState::Complete) return -1;
    for (std::size_t i = 0; i < task.infos.size(); ++i)
        if (task.infos[i].state == CState::Complete) return static_cast<int>(i);
    return -1;
}

// Carries what a stage can't hold into the next. With targets 10 and 20, a gain of 35 fills the
// first stage, passes 25 on and fills the second; the last 5 are dropped from the stage, but
// task.amount still counts all 35.
void StorageData::collectTask(int gain, int state) {
    if (task.state != CState::Active) return;
    if (task.index < 0 || task.index >= static_cast<int>(task.infos.size())) return;
    zone::TaskInfo* stage = &task.infos[task.index];
    stage->amount = add(stage->amount, gain);
    stage->state = state;
    task.amount = add(task.amount, gain);
    // One gain can fill several stages, hence a loop; it ends at a stage that isn't full or at the
    // last one.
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
        // New makes findRunningTask return this stage once even if its percent is still 0.
        stage->state = CState::New;
    }
    stage->percent = percentOf(stage->amount, stage->target);
    saveTask();
}

// Looks for the first stage with something left to show: a New one, or one whose shown value lags
// behind percent. It doesn't raise shown itself, so the same stage comes back until shown catches
// up. The pointer leads into task.infos and dies when fillTask clears the list.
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
    // Once the task is Finished, findTask returns -1, so the last stage is the one to receive
    // last.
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
        // Reported before the reset, which replaces the id and sets the amount to zero.
        events->statsTask(task.id, task.amount);
        resetTask(CState::New, now);
    }
}

// During Cooldown collectTask takes no gains. The shorter end time makes updateTask bring in the
// next set when the wait is over.
void StorageData::doTaskWait() {
    const long now = DateTime::SystemTime();
    task.state = CState::Cooldown;
    task.timer.start = task.timer.current = static_cast<double>(now);
    task.timer.end = static_cast<double>(addLong(now, kTaskWait));
}

// A t of 0 stands for the current time. With t = 1000 and duration 600 the timer starts at 1000
// and ends at 1600; state None sets all three times to zero instead.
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
    // The index holds the spins left, and doSpin counts it down to 0.
    lucky.index = kSpins;
    lucky.timer.current = static_cast<double>(now);
    lucky.timer.end = static_cast<double>(DateTime::NextMidnight(now));
    // The list has six entries: 6 and 7 once each, and four draws from 0 to 5 that may repeat.
    // Shuffling hides where 6 and 7 fall.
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
        // Known slots are updated in place and keep their other fields. Further prizes go onto
        // both lists, so items and muls stay the same length.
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
    // At stage 0 the odds of three, two or one goals are 33, 33 and 34 in 100; at stage 2 they are
    // 43, 33 and 24.
    const int count = p < 5 * i + 33 ? 3 : (p < 5 * i + 66 ? 2 : 1);
    // Ids 0 to i + 7 are shuffled and the first few taken, so no id repeats within a stage. The
    // pool has at least 8 entries and count is at most 3.
    std::vector<int> pool(static_cast<std::size_t>(i + 8));
    for (std::size_t k = 0; k < pool.size(); ++k) pool[k] = static_cast<int>(k);
    shuffle(pool);
    for (int k = 0; k < count; ++k) {
        const int q = draw(100);
        zone::TaskInfo info;
        // At stage 0 each of the four targets has a chance of 25 in 100. At stage 2, 18 comes up
        // in 35 cases and 9 in only 15.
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
    // Cleared before the draw, because randomChallenge reads the index for its odds.
    challenge.index = 0;
    challenge.next = 0;
    randomChallenge();
}

void StorageData::resetChallenge(int state, long now) { restartChallenge(state, now); }

// Only next moves here; the goals and the index stay until nextChallenge takes it over.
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
