#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class Node;

// Per-frame work of the frame loop. One step runs, in this order: the
// per-frame update() of every scheduled node, the repeating callbacks, then
// the one-shot callbacks. A callback added during a step first runs on the
// next step. Scheduling again under a node's key replaces the pending call.
class Scheduler {
public:
    static constexpr unsigned int REPEAT_FOREVER = 0xfffffffeu;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    void update(float dt);

    void scheduleUpdate(Node* target, bool paused);
    void unscheduleUpdate(Node* target);

    // A callback runs every `interval` seconds (0: every step), first after
    // `delay`, `repeat` + 1 times in all (REPEAT_FOREVER: until unscheduled).
    // It is given the real time since it last ran (or since it was scheduled).
    void schedule(std::function<void(float)> callback, Node* target, float interval, unsigned int repeat,
                  float delay, bool paused, const std::string& key);
    void unschedule(const std::string& key, Node* target);
    bool isScheduled(const std::string& key, const Node* target) const;
    void unscheduleAllForTarget(Node* target);

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Callbacks not tied to a node, run after the per-node ones; used by the
    // platform (for example the texture cache's completions).
    void performFunctionInNextStep(std::function<void()> fn);

    // The one entry that any thread may call. On the game's thread the
    // function runs at once; from another thread it waits in a locked queue
    // that the frame step drains before the scheduler runs, in the order
    // given, each function once.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs what other threads handed over; called by the frame step.
    void runMainThreadFunctions();
    // The game's thread: the one that loaded the program or library, then the
    // one that last ran a frame step.
    bool isMainThread() const { return std::this_thread::get_id() == _mainThread.load(); }
    void setMainThread() { _mainThread.store(std::this_thread::get_id()); }

    std::size_t timerCount() const;

private:
    struct Timer {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        float delay;
        float elapsed;
        unsigned int repeat;
        unsigned int timesExecuted;
        bool useDelay;
        bool once;
        bool dead;
        uint64_t serial;
    };
    struct UpdateEntry {
        Node* target;
        bool dead;
    };

    bool paused(const Node* target) const;
    void sweep();

    std::vector<Timer> _timers;
    std::vector<UpdateEntry> _updates;
    std::vector<std::function<void()>> _functions;
    std::mutex _handOffLock;
    std::vector<std::function<void()>> _handOff;
    std::atomic<std::thread::id> _mainThread;
    uint64_t _serial = 0;
    bool _inUpdate = false;
};

} // namespace engine
