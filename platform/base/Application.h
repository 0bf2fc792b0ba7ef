#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

// The languages the game tells apart; every other one is OTHER.
enum class LanguageType { ENGLISH, CHINESE, JAPANESE, KOREAN, OTHER };

// The application the game subclasses. The engine calls its hooks on the
// main thread: the GL context hook before the view exists, the launch hook
// once, then background and foreground any number of times.
class Application {
public:
    // Opens a URL for real; returns whether it did. The desktop backend
    // installs one that starts the system opener with an argument vector,
    // never through a shell.
    using URLOpener = std::function<bool(const std::string& url)>;

    // The newest application becomes the instance; a destroyed one that is
    // still the instance leaves none.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application the game created, or null.
    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // From the locale override when set, else from the environment
    // (LC_ALL, then LC_MESSAGES, then LANG, the first one set and not empty).
    LanguageType getCurrentLanguage() const;
    // The ISO 639 language code of the same locale ("en", "zh", "ja", "ko",
    // "fr", ...); "en" when the locale names no language.
    std::string getCurrentLanguageCode() const;
    // A locale such as "ja_JP.UTF-8" used instead of the environment (tests,
    // the desktop runner's command line); empty returns to the environment.
    void setLocaleOverride(const std::string& locale) { _localeOverride = locale; }
    const std::string& getLocaleOverride() const { return _localeOverride; }

    // The locale the environment names, or empty.
    static std::string systemLocale();
    static LanguageType languageFromLocale(const std::string& locale);
    static std::string languageCodeFromLocale(const std::string& locale);

    // Every address is recorded; with an opener installed it is handed on and
    // the opener's answer returned, without one the result is true.
    bool openURL(const std::string& url);
    // The addresses the game may hand to an opener: web and store pages
    // (http, https, market) with no spaces or control characters, so an
    // opener never sees an option or a local file.
    static bool isOpenableURL(const std::string& url);
    void setURLOpener(URLOpener opener) { _urlOpener = std::move(opener); }
    const std::vector<std::string>& getOpenedURLs() const { return _openedURLs; }
    void clearOpenedURLs() { _openedURLs.clear(); }

private:
    std::string currentLocale() const;

    std::string _localeOverride;
    URLOpener _urlOpener;
    std::vector<std::string> _openedURLs;
};

} // namespace engine
