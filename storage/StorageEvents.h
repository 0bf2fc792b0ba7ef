#pragma once

#include <string>

// The statistics events the save data sends. The save data sits below the
// statistics bridge, so the shell connects a listener at start-up; this base
// drops every event (no listener, nothing reported).
class StorageEvents {
public:
    StorageEvents() = default;
    StorageEvents(const StorageEvents&) = delete;
    StorageEvents& operator=(const StorageEvents&) = delete;
    virtual ~StorageEvents();

    // A booster spent: its name and how many.
    virtual void statsUseItem(const std::string& name, int n);
    // A grant: the item's name, the amount and the caller's source.
    virtual void statsItem(const std::string& name, int n, int source);
    // A daily task that ran out: its set and its progress.
    virtual void statsTask(int id, int amount);
    // The new theme's index + 1.
    virtual void statsTheme(int n);
    // The challenge stage reached when its day ended.
    virtual void statsChallenge(int index);
    // The day statistics' JSON text, at the rollover.
    virtual void statsDay(const std::string& text);
};
