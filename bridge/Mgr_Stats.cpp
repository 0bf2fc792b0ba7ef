/*
 * Turns game events into calls on the host's statistics class, through one helper that supplies
 * the class name and moves the argument list along. Most methods only pick the host method and the
 * order of the values; statsLevelState also filters by level, and statsVideo adds a player
 * attribute read from the save data. Nothing is stored between events, so a bridge that is
 * destroyed and made again loses no statistics.
 */
#include "bridge/Mgr_Stats.h"

#include <utility>

#include "platform/host/HostBackend.h"
#include "storage/Flower.h"
#include "storage/JsonTool.h"
#include "storage/StorageData.h"

namespace {
void send(const char* method, engine::HostBackend::Values args) {
    engine::HostBackend::current()->callStaticVoid(Mgr_Stats::kHostClass, method, std::move(args));
}
} // namespace

Mgr_Stats* Mgr_Stats::_gInstance = nullptr;

// A new RapidJSON document holds null; it is made an object so that looking up a token by name has
// members to search.
Mgr_Stats::Mgr_Stats() { eventTokens.SetObject(); }

Mgr_Stats* Mgr_Stats::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Stats();
    return _gInstance;
}

void Mgr_Stats::destroyInstance() {
    delete _gInstance;
    _gInstance = nullptr;
}

void Mgr_Stats::onInit() {}
void Mgr_Stats::onPause() {}
void Mgr_Stats::onResume() {}

void Mgr_Stats::statsLevelState(int state, int level) {
    // Level 499 is still sent, 500 is not.
    if (level >= 500) return;
    send("jniStatsLevelState", {state, level});
}

void Mgr_Stats::statsGameInfo(int level, int addGridAmount, int undoAmount, int refreshAmount, int hintAmount,
                              int reviveAmount, int passAmount) {
    // The values travel without names, so their order here is the contract with the host method.
    send("jniStatsGameInfo", {level, addGridAmount, undoAmount, refreshAmount, hintAmount, reviveAmount, passAmount});
}

void Mgr_Stats::statsDay(const std::string& text) { send("jniStatsDay", {text}); }

void Mgr_Stats::statsTask(int id, int amount) { send("jniStatsTask", {id, amount}); }

void Mgr_Stats::statsTheme(int n) { send("jniStatsTheme", {n}); }

void Mgr_Stats::statsChallenge(int index) { send("jniStatsChallenge", {index}); }

void Mgr_Stats::statsRate(int result) { send("jniStatsRate", {result}); }

void Mgr_Stats::statsMoreGame(const std::string& code) { send("jniStatsMoreGame", {code}); }

void Mgr_Stats::statsVideo(int event, const std::string& placement) {
    StorageData* data = StorageData::getInstance();
    // Without save data the event still goes out, with "none" in place of the attribute.
    send("jniStatsVideo", {event, placement, data ? data->playerAttr() : std::string("none")});
}

void Mgr_Stats::statsFlower(const zone::Flower& flower) { send("jniStatsFlower", {flower.state, flower.lvl}); }

void Mgr_Stats::statsOnline(int n) { send("jniStatsOnline", {n}); }

void Mgr_Stats::statsCommonLevel(int n) { send("jniStatsGameLevel", {n}); }

void Mgr_Stats::statsUserLv(int n) { send("jniStatsUserLv", {n}); }

void Mgr_Stats::statsBox(int a, int b) { send("jniStatsBox", {a, b}); }

void Mgr_Stats::statsDaily(int n) { send("jniStatsDaily", {n}); }

void Mgr_Stats::statsWish(const std::string& text) { send("jniStatsWish", {text}); }

std::string Mgr_Stats::obtainEventToken(const std::string& name) const {
    return JsonTool::GetString(eventTokens, name.c_str(), "");
}

void Mgr_Stats::trackEvent(const std::string& name) const {
    // Built and dropped: the host has no event-token method.
    const std::string text = "trackEvent:::" + obtainEventToken(name);
    (void)text;
}
