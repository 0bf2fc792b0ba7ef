#pragma once

#include <map>
#include <string>

#include "platform/base/RapidJson.h"

namespace zone {
struct Flower;
}

// Statistics events for the host: each event is one call of a static method
// of the host's statistics class, with ints and texts only. No queue, no answer.
class Mgr_Stats {
public:
    // The host's statistics class.
    static constexpr const char* kHostClass = "StatsManager";

    static Mgr_Stats* getInstance();
    // Drops the bridge; the next use makes a fresh one.
    static void destroyInstance();
    Mgr_Stats(const Mgr_Stats&) = delete;
    Mgr_Stats& operator=(const Mgr_Stats&) = delete;

    void onInit();
    // Application to the background and back.
    void onPause();
    void onResume();
    void onLog(const std::string&) {}

    // Levels from 500 on are not reported. State 9 play starts, 0 lost,
    // replayed or retried, 1 won.
    void statsLevelState(int state, int level);
    // At every won and skipped level: the level, then the level's extra
    // slots, undos, refreshes, hints, revives and skips.
    void statsGameInfo(int level, int addGridAmount, int undoAmount, int refreshAmount, int hintAmount,
                       int reviveAmount, int passAmount);
    // The day statistics' JSON text.
    void statsDay(const std::string& text);
    // A daily task that ran out: its set and its progress.
    void statsTask(int id, int amount);
    // The new theme's index + 1.
    void statsTheme(int n);
    // The challenge stage reached when its day ended.
    void statsChallenge(int index);
    // The rate answer: 0, 1, 2 or 11.
    void statsRate(int result);
    // A tap on a cross-promotion picture: the promoted app's code.
    void statsMoreGame(const std::string& code);
    // 5 when a rewarded video is asked for, else the answer; with the
    // player's level band.
    void statsVideo(int event, const std::string& placement);

    // Events of features not built.
    void statsFlower(const zone::Flower& flower);
    void statsOnline(int n);
    void statsCommonLevel(int n);
    void statsUserLv(int n);
    void statsBox(int a, int b);
    void statsDaily(int n);
    void statsWish(const std::string& text);

    // Grants and booster uses are not reported.
    void statsItem(const std::string&, int, int) {}
    void statsUseItem(const std::string&, int) {}
    void statsUseItem(int, int, int) {}
    void firebaseEvent(const std::string&, const std::map<std::string, std::string>&) {}
    void statsBonusGold(int, int) {}
    void statsBonusItem(int, int, int, int) {}
    void statsBuyItem(int, int, int) {}
    void statsDay(int, int, int, int, int, int, int) {}
    void statsMakeItem(const std::string&, int) {}
    void statsUnlockEquip(const std::string&, int) {}
    void statsSuppyRefresh() {}
    void statsShare(int, const std::string&) {}
    void statsLogin(int, const std::string&) {}

    // The host token of an event name; "" when there is none (nothing loads
    // the tokens, so always).
    std::string obtainEventToken(const std::string& name) const;
    void trackEvent(const std::string& name) const;

private:
    Mgr_Stats();
    static Mgr_Stats* _gInstance;

    rapidjson::Document eventTokens;
};
