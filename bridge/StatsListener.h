#pragma once

#include <string>

#include "storage/StorageEvents.h"

// Hands the save data's statistics events to the statistics bridge, looked up
// at each event (the bridge may be dropped and made again).
class StatsListener : public StorageEvents {
public:
    // The one the shell connects at start-up.
    static StatsListener& shared();

    void statsUseItem(const std::string& name, int n) override;
    void statsItem(const std::string& name, int n, int source) override;
    void statsTask(int id, int amount) override;
    void statsTheme(int n) override;
    void statsChallenge(int index) override;
    void statsDay(const std::string& text) override;
};
