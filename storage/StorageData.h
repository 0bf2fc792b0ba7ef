#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "storage/Challenge.h"
#include "storage/ChristmasEvent.h"
#include "storage/DailyTask.h"
#include "storage/Guide.h"
#include "storage/Item.h"
#include "storage/ItemID.h"
#include "storage/JsonTool.h"
#include "storage/Level.h"
#include "storage/Lucky.h"
#include "storage/Player.h"
#include "storage/SaveStore.h"
#include "storage/Star.h"
#include "storage/StarReward.h"
#include "storage/StorageEvents.h"
#include "storage/StorageType.h"
#include "storage/Theme.h"
#include "storage/Timer.h"

// The game's whole persistent state. Each record lives here as a plain
// structure and is stored as one compact JSON text in the key-value store.
// Loaded one step per frame at start-up; afterwards each change is written
// as it happens, and the keyed records again on pause and scene change.
// Anything read from the store or the configuration is checked: a damaged
// record falls back quietly, never past an index. Main thread only.
class StorageData {
public:
    static constexpr int kLoadSteps = 9;
    static constexpr int kFreeUses = 5;
    static constexpr int kFreeUseLevels = 15;
    static constexpr int kLevelCap = 620;
    static constexpr int kStarTarget = 30;
    static constexpr int kSpins = 6;
    static constexpr int kChallengeStages = 5;
    static constexpr int kTaskSets = 7;

    static StorageData* getInstance();
    // Destroys the instance; the next use builds a fresh one (tests).
    static void resetInstance();

    StorageData(const StorageData&) = delete;
    StorageData& operator=(const StorageData&) = delete;
    virtual ~StorageData();

    virtual const std::string& getLanguage() const { return language; }
    // Sets the field only; nothing is stored.
    virtual void setLanguage(const std::string& code) { language = code; }
    virtual zone::Star getStar() const { return star; }
    virtual void setStar(zone::Star s) { star = s; }
    virtual int getNewTheme() const { return newTheme; }
    virtual void setNewTheme(int n) { newTheme = n; }
    virtual int getUseTheme() const { return useThemeIndex; }
    virtual void setUseTheme(int index) { useThemeIndex = index; }
    virtual bool init();
    // Every record back to its empty state and the load to its start.
    virtual void onClear(bool construct);

    // ------------------------------------------------------------ frame
    // The store the records go to; null the engine's shared one. Not owned.
    void setSaveStore(SaveStore* store);
    SaveStore& saveStore() { return *store; }
    // Plays a sound effect (index, volume); the sound layer installs it, so
    // the save data needs no knowledge of it.
    using SoundHook = std::function<void(int index, float volume)>;
    void setSoundHook(SoundHook hook) { soundHook = std::move(hook); }
    // Where the statistics events go; null drops them. Not owned.
    void setEvents(StorageEvents* listener) { events = listener ? listener : &noEvents; }
    StorageEvents* getEvents() const { return events; }

    // The saved "lang" when it is one of ours, else the system's (stored).
    void onInit(engine::LanguageType system);
    // Sets, stores and flushes an offered code (any other becomes the
    // system's) and reloads the texts.
    void changeLanguage(const std::string& code);

    void onLoad();
    bool isComplete() const { return loadStep >= kLoadSteps; }
    int getLoadStep() const { return loadStep; }

    // Writes one keyed record; a type without a record or without a key
    // writes nothing.
    void saveStorage(StorageType type, bool flush);
    void saveLucky() { saveStorage(StorageType::Lucky, true); }
    void saveTask() { saveStorage(StorageType::DailyTask, true); }
    void saveChallenge() { saveStorage(StorageType::Challenge, true); }
    void saveLevel() { saveStorage(StorageType::Level, true); }
    void saveSupply() { saveStorage(StorageType::Supply, true); }
    void saveChristmas() { saveStorage(StorageType::Christmas, true); }
    // Lucky, DailyTask, Challenge, SystemTime, Player, Level, Supply, each
    // flushed, then one more flush.
    void onSave();
    // Nothing until the load is complete.
    void onPause();
    void onResume();
    void onFlush();

    std::string getStorageKey(StorageType type) const;
    std::string getStringStorage(StorageType type);
    int getIntStorage(StorageType type, int def);
    bool getBoolStorage(StorageType type, bool def);

    zone::Player& getPlayer() { return player; }
    zone::Level& getLevel() { return level; }
    zone::Lucky& getLucky() { return lucky; }
    zone::DailyTask& getTask() { return task; }
    zone::Timer& taskTimer() { return task.timer; }
    zone::Challenge& getChallenge() { return challenge; }
    zone::Timer& challengeTimer() { return challenge.timer; }
    zone::ChristmasEvent& getChristmas() { return christmas; }
    zone::Timer& getSupply() { return supply; }
    zone::Timer& getSystime() { return systime; }

    // ------------------------------------------------------------ items
    // A name that is none of the six is Gold.
    static ItemID getItemID(const std::string& name);
    Item* getItem(ItemID id);
    Item* getItem(const std::string& name);
    Item* getItem(int index);
    int getItemAmount(ItemID id);
    int getFreeItemAmount(ItemID id);
    bool enoughItem(ItemID id, int n);
    bool enoughItem(const std::string& name, int n);
    // Spends n when there are n; reports whether it did.
    bool useItem(ItemID id, int n);
    // Spends without the test.
    void useItem(const std::string& name, int n);
    void addItem(ItemID id, int n);
    void addItem(const Item& item);
    void addItem(const std::string& name, int n);
    // A grant, with the statistics source the caller gives.
    void bonusItem(ItemID id, int n, int source);
    void bonusItem(const Item& item, int source);
    void bonusItem(const std::string& name, int n, int source);
    void saveItem(const std::string& name);
    void saveItem(Item* item);
    void saveItem(ItemID id);
    void saveItem(int index);
    bool haveFreeItem(ItemID id, int n);
    void useFreeItem(ItemID id, int n);
    bool rewardItem(ItemID id);
    int haveUnlockBooster();
    bool isAddGridUnlock();
    // A booster to recommend, or -1; favours the first candidate.
    int findCanTipProp(ItemID excluded);
    int findEmptyGameProp();
    int findLevelProp() { return -1; }
    int findEmptyLevelProp() { return -1; }
    bool isLackOfGold();
    bool isLackOfItem();
    bool isMuchGold();
    bool isMuchItem();

    // ------------------------------------------------------------ progress
    void successLevel(int levelNumber, int stars, int score);
    void failLevel(int levelNumber, int n);
    int currentLevel() const { return player.level; }
    int getUnlockLevel() const;
    int findTaskUndoneLevel() const { return getUnlockLevel(); }
    bool isMaxLevel() const { return player.level > kLevelCap; }
    bool isFirstPlay(int n) const { return n == getUnlockLevel(); }
    bool havePlayed() const { return player.pass_level > 0; }
    // The level document to play for level n, always one of 1 to 620.
    int realLevel(int n) const;
    int realCardTypes(int levelNumber, int n) const;
    void doUnlock(int levelNumber);

    bool isMusic() const { return player.music; }
    void setMusic(bool on);
    bool isSound() const { return player.sound; }
    void setSound(bool on);
    bool isRate() const { return player.rate; }
    void setRate(bool on);
    bool isRewardRate() const { return player.reward_rate; }
    void setRewardRate(bool on);
    int getPlayDay() const { return player.day; }
    int getPlayerAttr() const { return player.attr; }
    std::string playerAttr() const;
    static void statsPlayerAttr(zone::Player& p);
    bool haveFreeGold();
    void useFreeGold();
    bool haveFreePass(int n) const;
    bool moreVideo() const { return player.pass_level < kFreeUseLevels; }
    void useFreePass();

    // ------------------------------------------------------------ daily task
    void resetTask(int state, long now);
    bool haveTask();
    int findTask() const;
    // Adds progress to the current stage of an Active task; filled stages
    // pass the rest on.
    void collectTask(int gain, int state);
    zone::TaskInfo* findRunningTask();
    // Takes a stage's reward; an index outside the stages changes nothing.
    void receiveTask(int index);
    zone::TaskInfo* currentTaskInfo();
    static bool isTaskCompleted(const zone::TaskInfo& info) { return info.state == 7; }
    void updateTask(long now);
    void doTaskWait();
    static void resetTimer(zone::Timer& timer, int state, long duration, long t);

    // ------------------------------------------------------------ lucky wheel
    void resetLucky(int state, long now);
    bool haveLucky();
    void doSpin();
    void updateLucky(long now);

    // ------------------------------------------------------------ challenge
    void randomChallenge();
    void resetChallenge(int state, long now);
    void successChallenge();
    void nextChallenge();
    void updateChallengeState(int state);
    bool haveChallenge() const;
    bool isChallengeLocked() const;

    // ------------------------------------------------------------ guides
    // The guide "guide_0" of the document's "guide" object with its stored
    // progress; nothing calls it at start-up.
    void initGuides(const rapidjson::Value& document);
    std::vector<zone::Guide>& getGuides() { return guides; }
    // The first Locked guide due at `level` becomes Unlocked; null when none.
    zone::Guide* unlockGuide(int level);
    // An interrupted guide starts over; the one that is ready at `level`.
    zone::Guide* findGuide(int level);
    // Null outside the list.
    zone::Guide* getGuide(int index);
    bool needGuide(int, int) const { return false; }
    void saveGuide(zone::Guide*) {}

    // ------------------------------------------------------------ themes
    void initTheme();
    std::vector<zone::Theme>& getThemes(zone::ThemeType type = zone::ThemeType::Tile);
    // Null outside the list.
    zone::Theme* getTheme(int index, zone::ThemeType type = zone::ThemeType::Tile);
    zone::Theme* usedTheme();
    int haveTheme() const { return newTheme; }
    // Only a Locked theme becomes Opened.
    void unlockTheme(zone::Theme* theme);
    void unlockTheme(int index, zone::ThemeType type = zone::ThemeType::Tile);
    // The theme now in use, or null when nothing changed.
    zone::Theme* changeTheme(int index);
    void useTheme(zone::Theme* theme);
    void unuseTheme(zone::Theme* theme);
    void removeUsedTheme(zone::Theme*) {}
    void addUsedTheme(zone::Theme*) {}
    void saveTheme(zone::Theme* theme);

    // ------------------------------------------------------------ star rewards
    void initStarReward();
    // The state of the stage it looked at; -1 without a ladder.
    int addStar(int n);
    int starAmount() const { return player.star; }
    // Null on an empty ladder.
    zone::StarReward* currentStarReward();
    int findStarReward(std::vector<int>& list) const;
    // Claims a Complete stage; null (and nothing changed) for any other.
    zone::StarReward* receiveStarReward(int index);
    zone::StarReward* getStarReward(int index);
    std::vector<zone::StarReward>& getStarRewards() { return starRewards; }
    int haveStarReward() const { return star.claimable; }
    void startStarReward(int index);
    void saveStarReward(zone::StarReward* stage);

    // ------------------------------------------------------------ timers
    // The 0.1 s tick.
    void onUpdate(float dt);
    // The records against the wall clock.
    void updateStorage();
    void updateSystime(long now);
    void updateChallenge(long now);
    void statsDay();
    // Supply period: 180 s, 360 s once 15 levels are passed today.
    long supplyPeriod() const;
    void resetSupply(int state, long t);
    void updateSupply(long now) { supply.current = static_cast<double>(now); }
    static bool isNewDay(const zone::Timer& timer);
    static int pastDay(const zone::Timer& timer);

    void initWinStreak() {}
    void updateWinStreak(long) {}
    void updateWinStreakState(int) {}
    void resetWinSreak() {}
    void saveWinStreak() {}
    bool isWinStreakIng(bool) const { return false; }
    bool haveWinStreak() const { return false; }

    // The seasonal event; nothing loads or starts it.
    void initChristmas();
    void updateChristmas(long now);
    bool haveChristmas();
    bool recordChristmas();
    int findChristmas() const;
    bool receiveChristmas(int index);
    void resetChristmas(int state, long t);
    void resetChristmasFree(int state, long t);
    bool isXmasMusic() const;

    // ------------------------------------------------------------ language
    // The language codes the game has texts for: "en", "cn-hk", "jp", "kr".
    static bool isOfferedLanguage(const std::string& code);
    // The code for a system language: Chinese "cn-hk", Japanese "jp",
    // Korean "kr", anything else "en".
    static std::string languageCodeFor(engine::LanguageType system);
    // The system language of the running application (of the environment
    // when there is none) by the rule above.
    static std::string systemLanguageCode();
    // A code safe to use in a file path: `code` when it is offered, else the
    // system's. A saved code is outside data and may hold anything.
    static std::string usableLanguage(const std::string& code);
    // The pattern with its first "%s" replaced by the usable language code
    // ("data/%s/ui.json" -> "data/en/ui.json"); formatted by hand, never by printf.
    static std::string formatLanguage(const std::string& pattern);

protected:
    StorageData();

private:
    void loadDefaults();
    void initItems(const rapidjson::Value& defaults);
    void initPlayer(const rapidjson::Value& defaults);
    void initTask();
    void initChallenge();
    void initLevel();
    void initLucky();
    void initSupply();
    void initSystime();
    void normaliseThemes();
    void normaliseLadder();
    bool luckyIsSound() const;
    void savePlayer() { saveStorage(StorageType::Player, true); }
    void restartChallenge(int state, long now);
    void fillTask(zone::DailyTask& record, int set, int state, long now);
    std::string keyFor(StorageType type) const;
    std::string recordText(StorageType type);
    void playSound(int index, float volume) const;

    static StorageData* _gInstance;

    std::string language;
    zone::Star star;
    int newTheme = 0;
    int useThemeIndex = 0;
    int loadStep = 0;
    std::map<std::string, Item> items;
    std::vector<std::string> storageKeys;
    std::vector<zone::Guide> guides;
    std::vector<zone::Theme> themes;
    std::vector<zone::StarReward> starRewards;
    zone::Level level;
    zone::Lucky lucky;
    zone::ChristmasEvent christmas;
    zone::DailyTask task;
    zone::Player player;
    zone::Timer systime;
    zone::Timer supply;
    zone::Challenge challenge;

    SaveStore defaultStore;
    SaveStore* store = &defaultStore;
    SoundHook soundHook;
    StorageEvents noEvents;
    StorageEvents* events = &noEvents;
};
