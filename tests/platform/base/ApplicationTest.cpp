/*
 * Checks how Application picks a language from the environment, tracks its current instance and
 * handles addresses, and how GLContextAttrs stores requests. All of these but the address handling
 * rest on state shared by the whole process, so the fixture clears and restores the locale
 * variables and resets the GL attributes. The address filter is a static function that needs none
 * of this, which is why its test stands outside the fixture.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Application.h"
#include "platform/base/GLContextAttrs.h"

using namespace engine;

namespace {

// The smallest concrete Application. Its GL hook requests fixed values that the attribute test
// looks for afterwards.
class TestApp : public Application {
public:
    void initGLContextAttrs() override {
        GLContextAttrs attrs{8, 8, 8, 8, 24, 8, 0};
        GLContextAttrs::set(attrs);
    }
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

// The order matters: `saved` and the `values` array in the precedence test are matched to these
// names by index.
const char* const kLocaleVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};

// Every case starts with no locale variable set and leaves the environment
// as it found it.
class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : kLocaleVars) {
            const char* v = std::getenv(name);
            // Copied into a string because the pointer from getenv may not survive unsetenv.
            // nullopt marks a variable that was unset, as opposed to one set to empty, so teardown
            // can restore either.
            saved.push_back(v ? std::optional<std::string>(v) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < saved.size(); ++i) {
            if (saved[i])
                setenv(kLocaleVars[i], saved[i]->c_str(), 1);
            else
                unsetenv(kLocaleVars[i]);
        }
        // The attributes are static and would otherwise carry over into the next test.
        GLContextAttrs::reset();
    }
    std::vector<std::optional<std::string>> saved;
};

TEST_F(ApplicationTest, LanguageComesFromTheLocaleVariable) {
    struct Case {
        const char* lang;  // null: unset
        LanguageType type;
        const char* code;
    };
    // The code is the part before the first `_`, `-`, `.` or `@`, in lower case: "KO_kr.eucKR"
    // gives "ko". Three letters pass, as in "fil", while "japanese" and "z" are not taken as codes
    // and fall back to English. A well-formed code without a type of its own gives OTHER but keeps
    // its code, as "fr" does.
    const Case cases[] = {
        {"zh_CN.UTF-8", LanguageType::CHINESE, "zh"},
        {"zh_TW", LanguageType::CHINESE, "zh"},
        {"zh-Hant-HK", LanguageType::CHINESE, "zh"},
        {"ja_JP.UTF-8", LanguageType::JAPANESE, "ja"},
        {"ko_KR", LanguageType::KOREAN, "ko"},
        {"KO_kr.eucKR", LanguageType::KOREAN, "ko"},
        {"en_US", LanguageType::ENGLISH, "en"},
        {"en_GB.UTF-8@euro", LanguageType::ENGLISH, "en"},
        {"C", LanguageType::ENGLISH, "en"},
        {"C.UTF-8", LanguageType::ENGLISH, "en"},
        {"POSIX", LanguageType::ENGLISH, "en"},
        {nullptr, LanguageType::ENGLISH, "en"},
        {"", LanguageType::ENGLISH, "en"},
        {"fr_FR", LanguageType::OTHER, "fr"},
        {"de_DE@euro", LanguageType::OTHER, "de"},
        {"fil_PH", LanguageType::OTHER, "fil"},
        // Garbage from outside reads as English.
        {"\xff\xfe_ZZ", LanguageType::ENGLISH, "en"},
        {"../../etc/passwd", LanguageType::ENGLISH, "en"},
        {"japanese", LanguageType::ENGLISH, "en"},
        {"z", LanguageType::ENGLISH, "en"},
    };
    // One app serves all the cases, so the language must be worked out afresh on each call and not
    // remembered from the first.
    TestApp app;
    for (const Case& c : cases) {
        // The trace text cannot be built from a null pointer, so the unset case gets a label.
        SCOPED_TRACE(c.lang ? c.lang : "(unset)");
        if (c.lang)
            setenv("LANG", c.lang, 1);
        else
            unsetenv("LANG");
        EXPECT_EQ(app.getCurrentLanguage(), c.type);
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code);
    }
}

TEST_F(ApplicationTest, LcAllThenLcMessagesThenLangAndEmptyOnesAreSkipped) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        LanguageType type;
    };
    // The first variable that is set and not empty decides. In the third case LC_ALL is empty, so
    // LC_MESSAGES gives Korean and LANG is not consulted.
    const Case cases[] = {
        {"ja_JP", "ko_KR", "zh_CN", LanguageType::JAPANESE},
        {nullptr, "ko_KR", "zh_CN", LanguageType::KOREAN},
        {"", "ko_KR", "zh_CN", LanguageType::KOREAN},
        {nullptr, nullptr, "zh_CN", LanguageType::CHINESE},
        {"", "", "zh_CN", LanguageType::CHINESE},
        // "C" is a setting, not an empty one: it wins and means English.
        {"C", "ko_KR", "zh_CN", LanguageType::ENGLISH},
    };
    TestApp app;
    for (const Case& c : cases) {
        const char* values[] = {c.lcAll, c.lcMessages, c.lang};
        for (int i = 0; i < 3; ++i) {
            // Unsetting matters as much as setting here: a value left by the previous case would
            // change which variable wins.
            if (values[i])
                setenv(kLocaleVars[i], values[i], 1);
            else
                unsetenv(kLocaleVars[i]);
        }
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + "/" + (c.lcMessages ? c.lcMessages : "-"));
        EXPECT_EQ(app.getCurrentLanguage(), c.type);
    }
}

TEST_F(ApplicationTest, LocaleOverrideWinsUntilCleared) {
    setenv("LANG", "ja_JP.UTF-8", 1);
    TestApp app;
    app.setLocaleOverride("ko_KR");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::KOREAN);
    EXPECT_EQ(app.getCurrentLanguageCode(), "ko");
    // An empty override means none, so LANG counts again and gives Japanese.
    app.setLocaleOverride("");
    EXPECT_EQ(app.getCurrentLanguage(), LanguageType::JAPANESE);
}

TEST_F(ApplicationTest, InstanceIsTheNewestAppUntilItIsDestroyed) {
    // Holds only if no Application from an earlier test is still alive.
    EXPECT_EQ(Application::getInstance(), nullptr);
    auto* first = new TestApp;
    EXPECT_EQ(Application::getInstance(), first);
    // The game's holder makes the new object before destroying the old one.
    auto* second = new TestApp;
    // Destroying the older app must not clear the instance, which already points to `second`. A
    // destructor that cleared it without comparing would fail the next check.
    delete first;
    EXPECT_EQ(Application::getInstance(), second);
    delete second;
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST_F(ApplicationTest, OpenURLRecordsEveryAddressAndNeverRunsIt) {
    const auto marker = std::filesystem::temp_directory_path() / "tt_openurl_marker";
    // Removes a marker left by an earlier run, so that finding one at the end can only mean this
    // run created it.
    std::filesystem::remove(marker);
    // Carries three ways for a shell to run a command: `;`, `$(...)` and backticks. If the address
    // were passed to a shell, touch would create the marker.
    const std::string hostile = "https://example.invalid/?a=1;touch " + marker.string() + "&$(touch " +
                                marker.string() + ")`touch " + marker.string() + "`";
    TestApp app;
    // With no opener set, openURL just records the address and reports success, even for an empty
    // one.
    EXPECT_TRUE(app.openURL("https://example.invalid/privacy"));
    EXPECT_TRUE(app.openURL(hostile));
    EXPECT_TRUE(app.openURL(""));
    EXPECT_EQ(app.getOpenedURLs(), (std::vector<std::string>{"https://example.invalid/privacy", hostile, ""}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST_F(ApplicationTest, OpenURLHandsTheExactAddressToTheOpener) {
    TestApp app;
    std::vector<std::string> handed;
    // The opener's false becomes openURL's own result, as checked below.
    app.setURLOpener([&](const std::string& url) {
        handed.push_back(url);
        return false;
    });
    // The space and the quotes must arrive as they are, with no escaping or trimming.
    const std::string url = "market://details?id=x y&z=\"1\"";
    EXPECT_FALSE(app.openURL(url));
    EXPECT_EQ(handed, std::vector<std::string>{url});
    // Recorded even when the opener fails.
    EXPECT_EQ(app.getOpenedURLs(), std::vector<std::string>{url});
}

TEST_F(ApplicationTest, GLContextAttrsStoreWhatTheHookRequests) {
    // Values unlike those TestApp requests, so the check after the hook shows that it really
    // replaced them.
    GLContextAttrs::set({5, 6, 5, 0, 16, 0, 4});
    EXPECT_EQ(GLContextAttrs::get(), (GLContextAttrs{5, 6, 5, 0, 16, 0, 4}));
    TestApp app;
    app.initGLContextAttrs();
    const GLContextAttrs a = GLContextAttrs::get();
    EXPECT_EQ(a, (GLContextAttrs{8, 8, 8, 8, 24, 8, 0}));
    // Negative entries are stored as 0, and the others are kept.
    GLContextAttrs::set({-1, 8, 8, 8, -24, 8, -2});
    EXPECT_EQ(GLContextAttrs::get(), (GLContextAttrs{0, 8, 8, 8, 0, 8, 0}));
    GLContextAttrs::reset();
    EXPECT_EQ(GLContextAttrs::get(), GLContextAttrs{});
}

TEST(ApplicationUrl, OpensOnlyWebAndStoreAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/terms?a=1&b=2", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"market://details?id=org.example.game", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"-https://example.org", false},
        {"", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n", false},
        {"ftp://example.org", false},
        {"/usr/bin/xterm", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Application::isOpenableURL(c.url), c.allowed) << c.url;
    // Scheme and characters are fine here, so the length of 5020 is what gets it refused.
    EXPECT_FALSE(Application::isOpenableURL("https://example.org/" + std::string(5000, 'a')));
}

} // namespace
