/*
 * Drives per-node updates and timed callbacks from one update call per frame. Cancelling only
 * marks an entry dead, and sweep erases the marked ones outside a step, so indices stay valid
 * while callbacks add or cancel work. Pausing is one flag on the node, shared by its update and
 * all its timers. Functions for the next step use a plain queue, those from other threads a locked
 * one.
 */
#include "platform/scene/Scheduler.h"

#include <algorithm>

#include "platform/scene/Node.h"

namespace engine {

namespace {
// The thread that loaded the program or library: the game's thread until a
// frame step says otherwise, whichever thread makes the scheduler first.
const std::thread::id loadingThread = std::this_thread::get_id();
} // namespace

Scheduler::Scheduler() : _mainThread(loadingThread) {}
Scheduler::~Scheduler() = default;

bool Scheduler::paused(const Node* target) const {
    return target && target->_timersPaused;
}

void Scheduler::scheduleUpdate(Node* target, bool isPaused) {
    // One live entry per node: a repeated call returns without touching the pause flag. A dead
    // entry does not count, so a node can be cancelled and scheduled again within a step.
    for (auto& u : _updates)
        if (u.target == target && !u.dead) return;
    _updates.push_back({target, false});
    if (isPaused) pauseTarget(target);
}

void Scheduler::unscheduleUpdate(Node* target) {
    for (auto& u : _updates)
        if (u.target == target) u.dead = true;
    // Inside a step the entry stays in place, because erasing it would shift the ones update is
    // indexing; the end of the step sweeps it.
    if (!_inUpdate) sweep();
}

void Scheduler::schedule(std::function<void(float)> callback, Node* target, float interval, unsigned int repeat,
                         float delay, bool isPaused, const std::string& key) {
    // Same key on the same node: the pending call is replaced.
    for (auto& t : _timers)
        if (!t.dead && t.target == target && t.key == key) t.dead = true;
    Timer t;
    t.target = target;
    t.key = key;
    t.callback = std::move(callback);
    t.interval = std::max(interval, 0.0f);
    t.delay = std::max(delay, 0.0f);
    t.elapsed = 0;
    t.repeat = repeat;
    t.timesExecuted = 0;
    // A positive delay replaces the first interval. Interval 1 with delay 3 runs at about 3, 4 and
    // 5 seconds; with delay 0 the first run comes after one interval.
    t.useDelay = delay > 0;
    t.once = repeat == 0;
    t.dead = false;
    // Serials only grow, which lets a running step tell timers added during it from older ones.
    t.serial = ++_serial;
    _timers.push_back(std::move(t));
    if (isPaused && target) pauseTarget(target);
    if (!_inUpdate) sweep();
}

void Scheduler::unschedule(const std::string& key, Node* target) {
    for (auto& t : _timers)
        if (t.target == target && t.key == key) t.dead = true;
    if (!_inUpdate) sweep();
}

bool Scheduler::isScheduled(const std::string& key, const Node* target) const {
    for (const auto& t : _timers)
        if (!t.dead && t.target == target && t.key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* target) {
    for (auto& t : _timers)
        if (t.target == target) t.dead = true;
    for (auto& u : _updates)
        if (u.target == target) u.dead = true;
    // Clears the flag so that work scheduled later on this node does not start out paused.
    if (target) target->_timersPaused = false;
    if (!_inUpdate) sweep();
}

void Scheduler::pauseTarget(Node* target) {
    if (target) target->_timersPaused = true;
}

void Scheduler::resumeTarget(Node* target) {
    if (target) target->_timersPaused = false;
}

bool Scheduler::isTargetPaused(const Node* target) const { return paused(target); }

void Scheduler::performFunctionInNextStep(std::function<void()> fn) { _functions.push_back(std::move(fn)); }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    if (isMainThread()) {
        fn();
        return;
    }
    std::lock_guard<std::mutex> lock(_handOffLock);
    _handOff.push_back(std::move(fn));
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> fns;
    {
        std::lock_guard<std::mutex> lock(_handOffLock);
        fns.swap(_handOff);
    }
    // Outside the lock: a function may hand over more, for the next step.
    for (auto& f : fns) f();
}

std::size_t Scheduler::timerCount() const {
    // Dead timers can linger until the next sweep, so they are left out of the count.
    return static_cast<std::size_t>(std::count_if(_timers.begin(), _timers.end(), [](const Timer& t) { return !t.dead; }));
}

void Scheduler::sweep() {
    _timers.erase(std::remove_if(_timers.begin(), _timers.end(), [](const Timer& t) { return t.dead; }), _timers.end());
    _updates.erase(std::remove_if(_updates.begin(), _updates.end(), [](const UpdateEntry& u) { return u.dead; }),
                   _updates.end());
}

void Scheduler::update(float dt) {
    // A callback may call update again. Only the outermost call drains the queue, clears the flag
    // and sweeps, so the outer loops keep their indices.
    const bool outer = !_inUpdate;
    _inUpdate = true;

    // Per-frame updates. Indices, not iterators: callbacks may schedule more.
    const std::size_t nUpdates = _updates.size();
    for (std::size_t i = 0; i < nUpdates; ++i) {
        if (_updates[i].dead || paused(_updates[i].target)) continue;
        // Copied out first, since the update may schedule another node and reallocate the vector.
        Node* target = _updates[i].target;
        RefGuard keep(target);
        target->update(dt);
    }

    // Repeating callbacks first, then one-shots; each pass sees only the
    // timers that existed when the step began.
    const uint64_t lastSerial = _serial;
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantOnce = pass == 1;
        for (std::size_t i = 0; i < _timers.size(); ++i) {
            if (_timers[i].dead || _timers[i].serial > lastSerial || _timers[i].once != wantOnce) continue;
            if (paused(_timers[i].target)) continue;
            // This reference holds only until the callback runs, which may grow _timers. All
            // changes to the timer are therefore made before the call.
            Timer& t = _timers[i];
            t.elapsed += dt;
            bool fire = false;
            float given = 0;
            if (t.useDelay) {
                if (t.elapsed >= t.delay) {
                    fire = true;
                    given = t.elapsed;
                    t.useDelay = false;
                }
            } else if (t.elapsed >= t.interval) {
                fire = true;
                given = t.elapsed;
            }
            if (!fire) continue;
            // The overshoot is dropped, not carried over, and a timer runs at most once per step.
            // An interval of 0.1 with steps of 0.06 runs every 0.12 seconds.
            t.elapsed = 0;
            ++t.timesExecuted;
            // The count already includes this run: with repeat 2 the third run gives 3 > 2 and is
            // the last.
            const bool last = t.repeat != REPEAT_FOREVER && t.timesExecuted > t.repeat;
            // Copy: the callback may unschedule itself and free its closure.
            std::function<void(float)> cb = t.callback;
            Node* target = t.target;
            if (last) t.dead = true;
            RefGuard keep(target);
            cb(given);
        }
    }

    if (outer) {
        std::vector<std::function<void()>> fns;
        // Swapped out first, so a function queued by one of these waits for the next step.
        fns.swap(_functions);
        for (auto& f : fns) f();
        // Cleared only after the queued functions have run, so cancellations made by them are
        // still just marked and go in the sweep below.
        _inUpdate = false;
        sweep();
    }
}

} // namespace engine
