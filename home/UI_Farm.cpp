/*
 * Builds the tab bar, opens the first tab and switches between tabs on touch. A touch runs through
 * onMenuTouch to changeUI, which pushes the new panel with pushTab, removes the old one and plays
 * the bar's clips. curMenu holds the open tab and guards both clip methods, so it must be set
 * before openMenu. Despite its name, this class's popUI pushes a panel; the scene manager's popUI
 * removes one.
 */
#include "home/UI_Farm.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/StorageData.h"

namespace {

// One entry of the bar: the flag becomes the node's tag, the name finds the node in the layout,
// and the icon is the picture to load.
struct Tab {
    UIFlag flag;
    const char* name;
    const char* icon;
};

// Zero or less hides the whole marker around the text and leaves the old number in it, unseen.
void showCount(engine::ui::Text* text, int n) {
    if (!text) return;
    if (engine::Node* marker = text->getParent()) marker->setVisible(n > 0);
    if (n > 0) text->setString(std::to_string(n));
}

} // namespace

UI_Farm::~UI_Farm() = default;

void UI_Farm::initWidgets() {
    UI_Base::initWidgets();
    curMenu = uiflag::None;
    initMenus();
}

// Clears the cached nodes first, because updateMenu sets only those it finds and onUpdateA relies
// on null for the rest.
void UI_Farm::initMenus() {
    menuBar = uiPanel ? uiPanel->getChildByName("CD") : nullptr;
    themeText = nullptr;
    starText = nullptr;
    challengeMarker = nullptr;
    StorageData* data = StorageData::getInstance();
    const bool locked = data && data->isChallengeLocked();
    const Tab tabs[] = {{uiflag::Challenge, "Challenge", locked ? "main(17).png" : "main(9).png"},
                        {uiflag::Level, "Level", "main(6).png"},
                        {uiflag::Theme, "Theme", "main(8).png"},
                        {uiflag::Star, "Star", "main(7).png"}};
    for (const Tab& tab : tabs) updateMenu(tab.flag, tab.name, menuBar, tab.icon);

    // Back from the challenge board, or a challenge just opened: its tab, once
    // per new challenge. A tab whose panel cannot be made falls back to the
    // level tab, and the new challenge stays announced for a later visit.
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    const bool fromChallenge = scenes && scenes->getFromUIFlag() == uiflag::ChallengeGame;
    const bool newChallenge = data && data->getChallenge().state == CState::New;
    if ((fromChallenge || newChallenge) && pushTab(uiflag::Challenge)) {
        curMenu = uiflag::Challenge;
        openMenu(curMenu);
        // Data cannot be null here: when not coming from the board, the branch is entered only
        // through newChallenge, which needs data. Moving the state on from New is what keeps the
        // tab from opening by itself next time.
        if (!fromChallenge) data->updateChallengeState(CState::Active);
        return;
    }
    if (pushTab(uiflag::Level)) {
        curMenu = uiflag::Level;
        openMenu(curMenu);
    }
}

// Tags two nodes with the same flag: openMenu and closeMenu look up the outer tab by its tag,
// while changeUI gets its flag from the inner touch panel. Returns null only when the bar has no
// such tab; one without a "Panel" is returned but cannot be touched.
engine::Node* UI_Farm::updateMenu(UIFlag flag, const std::string& name, engine::Node* bar, const std::string& icon) {
    engine::Node* tab = bar ? bar->getChildByName(name) : nullptr;
    if (!tab) return nullptr;
    tab->setTag(flag);
    auto* widget = dynamic_cast<Widget*>(tab->getChildByName("Panel"));
    const StorageData* data = StorageData::getInstance();
    if (engine::Node* lock = tab->getChildByName("Lock")) {
        // The lock stays only on the challenge tab, and only while storage reports it locked.
        if (flag != uiflag::Challenge || !data || !data->isChallengeLocked()) lock->removeFromParent();
    }
    if (!widget) return tab;
    UITool::loadImageView(widget->getChildByName("Icon"), icon);
    widget->setTag(flag);
    widget->setTouchEnabled(true);
    if (engine::Node* marker = widget->getChildByName("Marker")) {
        auto* text = dynamic_cast<engine::ui::Text*>(marker->getChildByName("Text"));
        // Star and Theme show a number, so their text is kept. Challenge is only on or off, so the
        // marker itself is kept. The remaining tab, Level, has nothing to announce and loses its
        // marker.
        if (flag == uiflag::Star) starText = text;
        else if (flag == uiflag::Theme) themeText = text;
        else if (flag == uiflag::Challenge) challengeMarker = marker;
        else marker->removeFromParent();
    }
    UITool::addTouchListener(widget, [this](engine::Ref* sender, TouchEventType event) { onMenuTouch(sender, event); });
    return tab;
}

void UI_Farm::onMenuTouch(engine::Ref* sender, TouchEventType event) {
    engine::RefGuard keep(this);
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget || !isTouchAvailable()) return;
    UITool::onMenuTouch(widget, event, [this, widget] { changeUI(widget->getTag()); });
}

// From Level to Star: the Star panel is pushed, Level's "close" clip plays, the Level panel is
// removed, curMenu becomes Star and its "open" clip plays. Touching the open tab or a locked
// challenge changes nothing.
void UI_Farm::changeUI(UIFlag flag) {
    if (curMenu != uiflag::None && curMenu == flag) return;
    const StorageData* data = StorageData::getInstance();
    if (flag == uiflag::Challenge && data && data->isChallengeLocked()) return;
    const UIFlag old = curMenu;
    // Pushed before the old tab goes and before "open" plays: the clip's end
    // makes this screen idle, and must come after the push has made it busy.
    // A tab without a panel leaves the open one as it is.
    if (!pushTab(flag)) return;
    // Must run while curMenu still names the old tab: with None, as before the first tab,
    // closeMenu plays nothing.
    closeMenu(old);
    if (old != uiflag::None) {
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->popUI(old);
    }
    curMenu = flag;
    openMenu(flag);
}

// The push itself reports nothing, so success is read back from the scene manager: the flag must
// have a panel, and that panel must be on the stack.
bool UI_Farm::pushTab(UIFlag flag) {
    popUI(flag, 1);
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    const UI_Base* tab = scenes ? scenes->getUi(flag) : nullptr;
    return tab && scenes->isStacked(tab);
}

void UI_Farm::openMenu(UIFlag flag) {
    engine::Node* tab = curMenu != uiflag::None && menuBar ? menuBar->getChildByTag(flag) : nullptr;
    if (!tab) return;
    UITool::playAnimation(kMenuFile, "open", tab, [this] {
        // The first tab opens while this screen is still being built; its own
        // entry ends in idle.
        if (uiState != UIState::Init && uiState != UIState::Enter) uiState = UIState::Idle;
    });
}

void UI_Farm::closeMenu(UIFlag flag) {
    engine::Node* tab = curMenu != uiflag::None && menuBar ? menuBar->getChildByTag(flag) : nullptr;
    if (tab) UITool::playAnimation(kMenuFile, "close", tab);
}

void UI_Farm::popUI(UIFlag flag, int zOrder) {
    UiIntent intent;
    intent.zOrder = zOrder;
    intent.globalZOrder = 0;
    intent.flag = flag;
    intent.mode = PushMode::AtOnce;
    pushUI(intent, UIState::Cover);
}

void UI_Farm::showMenuUI(UIFlag flag) {
    popUI(flag, 1);
    curMenu = flag;
}

void UI_Farm::onShowUI(const UiIntent& intent) { UI_Base::onShowUI(intent); }

// Polls storage on every update, so the markers follow changes made in the tab panels without
// being told.
void UI_Farm::onUpdateA(float) {
    const StorageData* data = StorageData::getInstance();
    if (!data) return;
    showCount(themeText, data->haveTheme());
    showCount(starText, data->haveStarReward());
    if (challengeMarker) challengeMarker->setVisible(data->haveChallenge());
}

// Tab touches arrive through the listeners added in updateMenu, so there is nothing to handle
// here.
void UI_Farm::onTEnd(Widget*) {}

// The home screen does not close on the back key; it asks for the quit confirmation instead.
void UI_Farm::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showExitUI();
}
