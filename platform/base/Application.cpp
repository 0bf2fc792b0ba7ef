/*
 * Works out the user's language and passes URLs on to be opened. The language queries use the
 * override if one is set, otherwise the environment, and languagePart cuts the locale down to a
 * short code. openURL logs each URL before giving it to the opener. getInstance returns the
 * Application constructed last, while it lives.
 */
#include "platform/base/Application.h"

#include <cstddef>
#include <cstdlib>
#include <string>

namespace engine {

namespace {

Application* s_instance = nullptr;

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The language part of "ll_CC.charset@modifier" (also "ll-CC" and a
// colon-separated list, of which the first entry counts), lower case; empty
// when it is not two or three letters ("C", "POSIX", garbage).
std::string languagePart(const std::string& locale) {
    // "pt-BR:en" stops at the dash with "pt", while "POSIX" is given up at its fourth letter.
    std::string lang;
    for (char c : locale) {
        if (c == '_' || c == '-' || c == '.' || c == '@' || c == ':') break;
        if (!isAsciiLetter(c)) return {};
        lang.push_back(lowerAscii(c));
        if (lang.size() > 3) return {};
    }
    if (lang.size() < 2 || lang == "c") return {};
    return lang;
}

constexpr std::size_t kMaxUrl = 4096;

// Only the string is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(const std::string& s, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i]; ++i) {
        if (i >= s.size()) return false;
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

} // namespace

Application::Application() { s_instance = this; }

Application::~Application() {
    // Destroying an older instance must not clear the pointer to a newer one.
    if (s_instance == this) s_instance = nullptr;
}

Application* Application::getInstance() { return s_instance; }

std::string Application::systemLocale() {
    // The first variable that is set and not empty wins, so LC_ALL overrides LANG.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return {};
}

LanguageType Application::languageFromLocale(const std::string& locale) {
    const std::string lang = languagePart(locale);
    // A missing or unreadable locale counts as English, while a readable but unlisted one such as
    // "fr_FR" gives OTHER.
    if (lang.empty() || lang == "en") return LanguageType::ENGLISH;
    if (lang == "zh") return LanguageType::CHINESE;
    if (lang == "ja") return LanguageType::JAPANESE;
    if (lang == "ko") return LanguageType::KOREAN;
    return LanguageType::OTHER;
}

std::string Application::languageCodeFromLocale(const std::string& locale) {
    const std::string lang = languagePart(locale);
    return lang.empty() ? "en" : lang;
}

std::string Application::currentLocale() const {
    return _localeOverride.empty() ? systemLocale() : _localeOverride;
}

LanguageType Application::getCurrentLanguage() const { return languageFromLocale(currentLocale()); }

std::string Application::getCurrentLanguageCode() const { return languageCodeFromLocale(currentLocale()); }

bool Application::openURL(const std::string& url) {
    _openedURLs.push_back(url);
    // Without an opener the URL is only logged and the call reports success.
    if (!_urlOpener) return true;
    // A copy: the opener may replace itself.
    URLOpener opener = _urlOpener;
    return opener(url);
}

bool Application::isOpenableURL(const std::string& url) {
    if (url.size() > kMaxUrl) return false;
    for (char ch : url) {
        // Where char is signed, bytes from 0x80 up would be negative and fail the next test as
        // control characters; the cast lets them pass.
        const auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c == 0x7F) return false;
    }
    for (const char* scheme : {"http://", "https://", "market://"})
        if (startsWithNoCase(url, scheme) && url.size() > std::char_traits<char>::length(scheme)) return true;
    return false;
}

} // namespace engine
