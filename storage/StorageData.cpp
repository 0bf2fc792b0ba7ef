#include "storage/StorageData.h"

#include <new>

#include "platform/UserDefault.h"

StorageData* StorageData::_gInstance = nullptr;

StorageData* StorageData::getInstance() {
    if (!_gInstance) {
        auto* data = new (std::nothrow) StorageData();
        if (data && data->init()) _gInstance = data;
        else delete data;
    }
    return _gInstance;
}

StorageData::StorageData() { onClear(true); }

StorageData::~StorageData() { onClear(false); }

bool StorageData::init() { return true; }

void StorageData::onClear(bool) {
    language.clear();
    loadStep = 0;
}

void StorageData::onInit(engine::LanguageType system) {
    const std::string saved = engine::UserDefault::getInstance()->getStringForKey("lang");
    language = isOfferedLanguage(saved) ? saved : languageCodeFor(system);
}

void StorageData::onLoad() {
    if (isComplete()) return;
    // The last step writes what the earlier ones read.
    if (loadStep == kLoadSteps - 1) onSave();
    ++loadStep;
}

void StorageData::onSave() { engine::UserDefault::getInstance()->flush(); }

void StorageData::onUpdate(float) {}

void StorageData::onPause() {
    if (isComplete()) onSave();
}

void StorageData::onResume() {}

// The record reaches the store once the keyed records are saved.
void StorageData::setMusic(bool on) { player.music = on; }

void StorageData::setSound(bool on) { player.sound = on; }

bool StorageData::isOfferedLanguage(const std::string& code) {
    return code == "en" || code == "cn-hk" || code == "jp" || code == "kr";
}

std::string StorageData::languageCodeFor(engine::LanguageType system) {
    switch (system) {
    case engine::LanguageType::CHINESE: return "cn-hk";
    case engine::LanguageType::JAPANESE: return "jp";
    case engine::LanguageType::KOREAN: return "kr";
    case engine::LanguageType::ENGLISH:
    case engine::LanguageType::OTHER: break;
    }
    return "en";
}

std::string StorageData::systemLanguageCode() {
    const engine::Application* app = engine::Application::getInstance();
    return languageCodeFor(app ? app->getCurrentLanguage()
                               : engine::Application::languageFromLocale(engine::Application::systemLocale()));
}

std::string StorageData::usableLanguage(const std::string& code) {
    return isOfferedLanguage(code) ? code : systemLanguageCode();
}

std::string StorageData::formatLanguage(const std::string& pattern) {
    const StorageData* data = StorageData::getInstance();
    const std::string code = StorageData::usableLanguage(data ? data->getLanguage() : std::string());
    // Formatted by hand: the pattern is never handed to printf.
    std::string out;
    out.reserve(pattern.size() + code.size());
    bool used = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '%' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (pattern[i + 1] == 's' && !used) {
                out += code;
                used = true;
                ++i;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}
