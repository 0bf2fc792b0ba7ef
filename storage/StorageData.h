#pragma once

#include <string>

#include "platform/Application.h"

// The save data. For now it holds the language; the records join it later.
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

protected:
    StorageData();

private:
    static StorageData* _gInstance;

    std::string language;
};
