/*
 * Passes save-data events on to the Mgr_Stats methods of the same names with their arguments
 * unchanged; statsItem and statsUseItem end there in empty bodies.
 */
#include "bridge/StatsListener.h"

#include "bridge/Mgr_Stats.h"

StatsListener& StatsListener::shared() {
    // Built at first use and kept until the program ends.
    static StatsListener listener;
    return listener;
}

void StatsListener::statsUseItem(const std::string& name, int n) { Mgr_Stats::getInstance()->statsUseItem(name, n); }

void StatsListener::statsItem(const std::string& name, int n, int source) {
    Mgr_Stats::getInstance()->statsItem(name, n, source);
}

void StatsListener::statsTask(int id, int amount) { Mgr_Stats::getInstance()->statsTask(id, amount); }

void StatsListener::statsTheme(int n) { Mgr_Stats::getInstance()->statsTheme(n); }

void StatsListener::statsChallenge(int index) { Mgr_Stats::getInstance()->statsChallenge(index); }

void StatsListener::statsDay(const std::string& text) { Mgr_Stats::getInstance()->statsDay(text); }
