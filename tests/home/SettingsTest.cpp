// The settings popup of the level tab and its language choice, tapped
// through the dispatcher over the shipped layouts and texts: the switches
// follow the saved settings, and a new language reloads the home screen.
#include <gtest/gtest.h>

#include <string>

#include "bridge/SocialLinks.h"
#include "home/UI_Language.h"
#include "home/UI_Set.h"
#include "platform/audio/AudioEngine.h"
#include "tests/support/GameTest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "tests/support/HomeKit.h"
#include "tests/support/SaveKit.h"
#include "tests/support/TempDir.h"

namespace {

using homekit::HomeTest;

// Walks the path a player takes, from the level tab to the settings popup and on to the language
// list, and checks the saved data, the buttons and the home screen at each end. The helpers build
// on each other: openLanguages goes through openSettings, which opens the home screen only when it
// is not stacked. Panels are looked up again by flag after every step, since a closed or reloaded
// one leaves its old pointer useless. Language writes land in a store owned by the fixture, whose
// log and values the tests read back.
class Settings : public HomeTest {
protected:
    void SetUp() override {
        HomeTest::SetUp();
        // The language goes to a store of the test's own, never the shared one.
        data()->setSaveStore(&store);
        manager()->registerUI(uiflag::Set, [](const std::string& name) -> UI_Base* { return UI_Set::create(name); });
        manager()->registerUI(uiflag::Language,
                              [](const std::string& name) -> UI_Base* { return UI_Language::create(name); });
        records(CState::Locked, CState::Locked, CState::Locked, true);
    }
    // The manager can know a panel that is not on its stack; such a panel counts as absent here
    // and gives null.
    static UI_Base* top(UIFlag flag) {
        UI_Base* panel = manager()->getUi(flag);
        return panel && manager()->isStacked(panel) ? panel : nullptr;
    }
    static bool idle(UIFlag flag) { return top(flag) && top(flag)->getUIState() == UIState::Idle; }
    // A failed ASSERT returns from this helper only, so the calling test carries on to its own
    // checks.
    static void tapOn(UIFlag flag, const std::string& name) {
        UI_Base* panel = top(flag);
        ASSERT_NE(panel, nullptr) << uiflag::name(flag);
        tapNode(panel->seekByName(name));
    }
    // From the level tab; the home screen opens first when it is not up.
    UI_Set* openSettings() {
        if (!top(uiflag::Farm)) openHome();
        tapNode(levelTab()->getUIPanel()->seekByName("SetBtn"));
        seconds(0.5f);
        // ASSERT cannot be used in a function that returns a value, so a failure is only noted
        // here and callers test the result for null.
        EXPECT_TRUE(idle(uiflag::Set));
        return dynamic_cast<UI_Set*>(top(uiflag::Set));
    }
    UI_Language* openLanguages() {
        openSettings();
        tapOn(uiflag::Set, "Language");
        seconds(0.8f);
        EXPECT_TRUE(idle(uiflag::Language));
        return dynamic_cast<UI_Language*>(top(uiflag::Language));
    }
    // The code of each bright row of the language list.
    static std::string brightRows(UI_Language* panel) {
        std::string out;
        for (engine::Node* row : panel->getInfoPanel()->seekByName("Languages")->getChildren()) {
            // A row and the button inside it share one name, the language code. Rows without such
            // a button are skipped, codes are joined by spaces in child order, and no bright row
            // gives an empty string: "en" for one, "en jp" if two were bright.
            auto* button = dynamic_cast<engine::ui::Button*>(row->getChildByName(row->getName()));
            if (button && button->isBright()) out += (out.empty() ? "" : " ") + row->getName();
        }
        return out;
    }
    static std::string homeTabText() {
        auto* home = dynamic_cast<UI_Farm*>(top(uiflag::Farm));
        auto* label = dynamic_cast<engine::ui::Text*>(home ? home->seekByName("TabLevel_ML") : nullptr);
        return label ? label->getString() : "<none>";
    }
    // Until the loading panel has put the home screen back, idle.
    void untilHomeAgain() {
        // Both conditions matter: the loading panel has to be gone and the home screen idle before
        // it can be tapped. The limit of 600 frames lets a load that never ends fail the checks
        // that follow instead of hanging the run.
        for (int i = 0; i < 600 && !(manager()->getUi(uiflag::Load) == nullptr && idle(uiflag::Farm)); ++i) frames(1);
    }

    // The pages the game opens.
    LocaleApp app{"en_US.UTF-8"};
    // Has to be declared before the store, whose path is made from it; members are built in this
    // order and destroyed in reverse, so the store goes before its directory.
    TempDir dir;
    RecordingStore store{dir.file("save.store")};
};

TEST_F(Settings, EachSwitchToggledTwiceReturnsToWhereItWasAndTheButtonFollows) {
    Mgr_Sound::getInstance()->playMusic(Music::Main);
    // Taken before the first toggle, so that the end of the test can tell a resumed track from one
    // started anew, which would have another id.
    const int track = Mgr_Sound::getInstance()->getMusicId();
    UI_Set* set = openSettings();
    ASSERT_NE(set, nullptr);
    ASSERT_TRUE(data()->isMusic());
    ASSERT_TRUE(data()->isSound());

    // Each row pairs a button's name with the saved flag and the button getter it must agree with,
    // as member pointers, so one loop checks both switches.
    const struct {
        const char* button;
        bool (StorageData::*setting)() const;
        engine::ui::Button* (UI_Set::*look)() const;
    } cases[] = {{"MusicBtn", &StorageData::isMusic, &UI_Set::getMusicBtn},
                 {"SoundBtn", &StorageData::isSound, &UI_Set::getSoundBtn}};
    for (const auto& c : cases) {
        tapOn(uiflag::Set, c.button);
        EXPECT_FALSE((data()->*c.setting)()) << c.button;
        EXPECT_FALSE((set->*c.look)()->isBright()) << c.button;
        // Only the music switch acts on the running track, which must be paused rather than
        // stopped for the second tap to resume it.
        if (c.setting == &StorageData::isMusic) {
            EXPECT_EQ(engine::AudioEngine::getState(track), engine::AudioState::PAUSED);
        }
        tapOn(uiflag::Set, c.button);
        EXPECT_TRUE((data()->*c.setting)()) << c.button;
        EXPECT_TRUE((set->*c.look)()->isBright()) << c.button;
    }
    EXPECT_EQ(Mgr_Sound::getInstance()->getMusicId(), track) << "the same track, resumed";
    EXPECT_EQ(engine::AudioEngine::getState(track), engine::AudioState::PLAYING);
}

TEST_F(Settings, ASettingSavedOffOpensDimmed) {
    // Set before the popup exists, so the look must come from the saved value and not from a tap.
    // Sound stays bright, which shows that the two are read separately.
    data()->setMusic(false);
    UI_Set* set = openSettings();
    ASSERT_NE(set, nullptr);
    EXPECT_FALSE(set->getMusicBtn()->isBright());
    EXPECT_TRUE(set->getSoundBtn()->isBright());
}

TEST_F(Settings, PolicyButtonsOpenTheirPages) {
    openSettings();
    const struct {
        const char* button;
        const char* page;
    } cases[] = {{"Privacy", SocialLinks::kPrivacyPolicy}, {"Service", SocialLinks::kTermsOfUse}};
    for (const auto& c : cases) {
        tapOn(uiflag::Set, c.button);
        const auto& opened = app.getOpenedURLs();
        ASSERT_FALSE(opened.empty()) << c.button;
        // The list keeps the first page when the second is opened, so the newest entry is the one
        // to compare.
        EXPECT_EQ(opened.back(), c.page);
    }
    EXPECT_TRUE(idle(uiflag::Set)) << "the pages open beside the panel";
}

TEST_F(Settings, ApplyWithoutAChangeOrExitOnlyClosesAndTheSettingsComeBack) {
    // Each case: the row tapped first (none: nothing), then the button.
    const struct {
        const char* row;
        // In order: Apply with nothing tapped, Apply on the language already in use, another
        // choice dropped by the exit button, and one dropped by the back key.
        const char* button;
    } cases[] = {{nullptr, "ApplyBtn"}, {"en", "ApplyBtn"}, {"jp", "ExitBtn"}, {"kr", nullptr}};
    for (const auto& c : cases) {
        UI_Language* choice = openLanguages();
        ASSERT_NE(choice, nullptr);
        // Still "en" in the rounds after "jp" and "kr" were tapped, so a dropped choice is not
        // remembered.
        EXPECT_EQ(brightRows(choice), "en");
        EXPECT_NE(top(uiflag::Set)->getUIState(), UIState::Idle) << "hidden beneath";
        if (c.row) tapOn(uiflag::Language, c.row);
        // Emptied after the row tap, so the log checked below holds just what the button or the
        // back key causes.
        store.clearOps();
        if (c.button) tapOn(uiflag::Language, c.button);
        else backKey();
        seconds(0.8f);
        EXPECT_EQ(top(uiflag::Language), nullptr) << (c.row ? c.row : "-");
        EXPECT_TRUE(idle(uiflag::Set)) << "shown again";
        EXPECT_EQ(manager()->getUi(uiflag::Load), nullptr) << "no reload";
        EXPECT_EQ(data()->getLanguage(), "en");
        EXPECT_TRUE(store.ops().empty());
        EXPECT_EQ(homeTabText(), "Levels");
        // Back to the level tab for the next case.
        backKey();
        seconds(0.8f);
        ASSERT_EQ(top(uiflag::Set), nullptr);
    }
}

TEST_F(Settings, ApplyWithAChangeStoresTheCodeAndReloadsTheHomeScreenInThatLanguage) {
    const struct {
        const char* code;
        // Each case starts from the language the one before left in use, and "en" comes last so
        // that it is a real change too, from "kr".
        const char* tab;
    } cases[] = {{"cn-hk", "關卡"}, {"jp", "レベル"}, {"kr", "레벨"}, {"en", "Levels"}};
    std::string inUse = "en";
    for (const auto& c : cases) {
        UI_Language* choice = openLanguages();
        ASSERT_NE(choice, nullptr);
        EXPECT_EQ(brightRows(choice), inUse);
        tapOn(uiflag::Language, c.code);
        EXPECT_EQ(brightRows(choice), c.code) << "only the new choice is bright";
        tapOn(uiflag::Language, "ApplyBtn");
        // Read before any further frame is asked for, so the code must be stored by the tap and
        // not by the reload.
        EXPECT_EQ(store.value("lang"), c.code);
        EXPECT_EQ(data()->getLanguage(), c.code);
        untilHomeAgain();
        EXPECT_EQ(top(uiflag::Language), nullptr);
        EXPECT_EQ(top(uiflag::Set), nullptr) << "the scene change removed the popups";
        EXPECT_EQ(homeTabText(), c.tab) << c.code;
        ASSERT_NE(levelTab(), nullptr);
        inUse = c.code;
        seconds(0.6f);
    }
}

TEST_F(Settings, ALanguageTheLayoutDoesNotOfferMarksNothingAndATapSelects) {
    data()->setLanguage("fr");
    UI_Language* choice = openLanguages();
    ASSERT_NE(choice, nullptr);
    // With no row for the saved code there is no button to dim, so the first tap must cope with
    // null. The second tap then has to dim "kr", the row chosen by the first.
    EXPECT_EQ(choice->getSavedBtn(), nullptr);
    EXPECT_EQ(brightRows(choice), "");
    tapOn(uiflag::Language, "kr");
    EXPECT_EQ(brightRows(choice), "kr");
    tapOn(uiflag::Language, "jp");
    EXPECT_EQ(brightRows(choice), "jp");
    tapOn(uiflag::Language, "ApplyBtn");
    EXPECT_EQ(store.value("lang"), "jp");
}

}  // namespace
