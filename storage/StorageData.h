#pragma once

#include <string>

#include "platform/Application.h"
#include "storage/Player.h"

// The save data. For now it holds the language and the player record; the
// other records join it later.
class StorageData {
public:
    static StorageData* getInstance();

    StorageData(const StorageData&) = delete;
    StorageData& operator=(const StorageData&) = delete;
    virtual ~StorageData();

    virtual const std::string& getLanguage() const { return language; }
    // Sets the field only; nothing is stored.
    virtual void setLanguage(const std::string& code) { language = code; }
    virtual bool init();
    virtual void onClear(bool construct);

    // Start-up: the saved "lang" key, or on a first start the system's.
    void onInit(engine::LanguageType system);
    // One load step per call; complete after the last.
    void onLoad();
    bool isComplete() const { return loadStep >= kLoadSteps; }
    // Writes the keyed records and flushes the store.
    void onSave();
    // The 0.1 s tick of the records' timers.
    void onUpdate(float dt);
    // Background and foreground; nothing before the load is complete.
    void onPause();
    void onResume();

    zone::Player& getPlayer() { return player; }

    // The player's switches, read by the sound manager at every call.
    bool isMusic() const { return player.music; }
    void setMusic(bool on);
    bool isSound() const { return player.sound; }
    void setSound(bool on);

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
    static StorageData* _gInstance;

    static constexpr int kLoadSteps = 9;

    std::string language;
    zone::Player player;
    int loadStep = 0;
};
