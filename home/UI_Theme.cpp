/*
 * Presents the themes as cells and swaps the shared theme graphics when the chooser leaves with a
 * different choice. Entering the scene runs initTheme, which draws the cells and learns from their
 * states which theme is in use. A successful tap redraws the old and new cells and changes the
 * background at once, while the sprite frames and tiles wait for onExit. The pair useIndex and
 * openIndex records the current choice and the one whose resources are to be replaced.
 */
#include "home/UI_Theme.h"

#include "game/Mgr_Game.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/StorageData.h"
#include "storage/Theme.h"

namespace {

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

} // namespace

void UI_Theme::initWidgets() { UI_Base::initWidgets(); }

void UI_Theme::onShowUI(const UiIntent& intent) { UI_Base::onShowUI(intent); }

void UI_Theme::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void UI_Theme::onUpdate(float dt) { UI_Base::onUpdate(dt); }

void UI_Theme::onEnter() {
    UI_Base::onEnter();
    // This runs on scene entry, so the cells and both indexes are read afresh from storage if the
    // chooser is put back.
    initTheme();
}

void UI_Theme::initTheme() {
    useIndex = 0;
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    // The in-game chooser keeps its widgets under the info panel, the other one under the UI
    // panel.
    engine::Node* holder = uiFlag == uiflag::ThemeGame ? infoPanel : static_cast<engine::Node*>(uiPanel);
    engine::Node* list = holder ? holder->seekByName("ListPanel") : nullptr;
    engine::Node* starPanel = holder ? holder->seekByName("StarPanel") : nullptr;
    if (auto* star = dynamic_cast<engine::ui::Text*>(starPanel ? starPanel->getChildByName("Star") : nullptr))
        star->setString(std::to_string(data->starAmount()));
    themePanel = list ? list->getChildByName("ThemePanel") : nullptr;
    const int count = static_cast<int>(data->getThemes().size());
    for (int i = 0; themePanel && i < count; ++i) {
        // A layout with fewer cells than themes: the themes past it go unshown.
        engine::Node* cell = themePanel->getChildByName(UITool::formatInt("Theme_%d", i));
        if (!cell) continue;
        // Later redraws find the cell by this tag, and the icon's matching tag tells the touch
        // handler which theme was tapped.
        cell->setTag(i);
        if (auto* icon = dynamic_cast<Widget*>(cell->getChildByName("Icon"))) {
            icon->setTag(i);
            icon->setTouchEnabled(true);
            UITool::addTouchListener(icon, [this](engine::Ref* sender, TouchEventType event) { onThemeTouch(sender, event); });
        }
        updateTheme(i, true, cell);
    }
    // Taken after the loop, because updateTheme sets useIndex when it meets the theme in the New
    // state.
    openIndex = useIndex;
}

void UI_Theme::updateTheme(int index, bool animate, engine::Node* cell) {
    // Callers that pass no cell rely on the tags set by initTheme.
    if (!cell && themePanel) cell = themePanel->getChildByTag(index);
    StorageData* data = StorageData::getInstance();
    const zone::Theme* theme = data ? data->getTheme(index) : nullptr;
    if (!cell || !theme) return;
    engine::Node* icon = cell->getChildByName("Icon");
    UITool::loadImageView(icon, UITool::formatInt("themeIcon(%d).png", theme->index), true,
                          engine::ui::TextureResType::LOCAL);
    engine::Node* black = icon ? icon->getChildByName("Black") : nullptr;
    engine::Node* lock = icon ? icon->getChildByName("Lock") : nullptr;
    engine::Node* vcIcon = icon ? icon->getChildByName("VcIcon") : nullptr;
    auto* amount = dynamic_cast<engine::ui::Text*>(icon ? icon->getChildByName("Amount") : nullptr);
    // All lock decorations are hidden first and the default case brings them back, so a redraw
    // after a state change leaves none behind.
    for (engine::Node* node : {black, lock, vcIcon, static_cast<engine::Node*>(amount)}) show(node, false);
    if (amount) amount->setString(std::to_string(theme->amount));
    switch (theme->state) {
    case CState::Opened:
        // The name check prevents a second tip when an already marked cell is redrawn.
        if (!cell->getChildByName(kTipName)) {
            if (engine::Node* tip = UITool::loadCsb(kRedTipFile)) {
                tip->setName(kTipName);
                tip->setPosition(engine::Vec2(115, 135));
                cell->addChild(tip);
                UITool::playAnimation(kRedTipFile, "idle", tip, nullptr, true);
            }
        }
        break;
    case CState::Unlocked:
        // The flag governs this animation alone; the "on" animation below plays regardless.
        if (animate) UITool::playAnimation(kThemeNodeFile, "off", cell);
        break;
    case CState::New:
        // New is the state of the theme in use. Drawing such a cell therefore also moves useIndex,
        // which matters for the order of calls in onChangeTheme.
        useIndex = theme->index;
        UITool::playAnimation(kThemeNodeFile, "on", cell);
        if (engine::Node* tip = cell->getChildByName(kTipName)) tip->removeFromParent();
        break;
    // Any other state is drawn as locked, with the dark cover, the lock and the price.
    default:
        for (engine::Node* node : {black, lock, vcIcon, static_cast<engine::Node*>(amount)}) show(node, true);
        break;
    }
}

void UI_Theme::onThemeTouch(engine::Ref* sender, TouchEventType event) {
    engine::RefGuard keep(this);
    auto* icon = dynamic_cast<Widget*>(sender);
    if (!icon || !isTouchAvailable()) return;
    UITool::onMenuTouch(icon, event, [this, icon] {
        const int index = icon->getTag();
        StorageData* data = StorageData::getInstance();
        // If storage refuses the change, the cells and the background stay as they are.
        if (data && data->changeTheme(index)) onChangeTheme(index);
    });
}

void UI_Theme::onChangeTheme(int index) {
    // The old cell must be redrawn first: drawing the new one can overwrite useIndex, and the old
    // cell would then keep its "on" look.
    updateTheme(useIndex, true);
    updateTheme(index, true);
    useIndex = index;
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->changeBg(index);
}

void UI_Theme::onExit() {
    // Going from theme 0 to 2 drops the texture and frames of 0 and loads the frames of 2. Trying
    // 2 and returning to 0 leaves the indexes equal, so nothing is reloaded.
    if (useIndex != openIndex) {
        engine::TextureCache::getInstance()->removeTextureForKey(Mgr_Game::getThemeFile(openIndex));
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->removeSpriteFramesFromFile(Mgr_Game::getThemePlist(openIndex));
        frames->addSpriteFramesWithFile(Mgr_Game::getThemePlist(useIndex));
        // Once: a chooser put on the scene again starts from the theme now in use.
        openIndex = useIndex;
        // The tiles change last, when the new theme's frames are already in the cache.
        if (Mgr_Game* game = Mgr_Game::getInstance()) game->changeTiles();
    }
    UI_Base::onExit();
}

void UI_Theme::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}

void UI_Theme::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // Over a running level the chooser closes itself; in other scenes the back key brings up the
    // scene manager's exit UI.
    if (scenes && scenes->getSceneFlag() == uiflag::Game) onExitUI("exit");
    else if (scenes) scenes->showExitUI();
}
