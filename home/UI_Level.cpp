/*
 * Builds the home tab from its layout and keeps its side icons in step with the stored records.
 * initWidgets finds the two lists, then the init methods add icons for records in a fitting state;
 * onUpdateA refreshes their texts and takes an icon down once its record has ended. A non-null
 * icon pointer marks the icon as present, so a remove method must null it together with the labels
 * inside it. Popups open through popUI, by a tap on an icon or from autoPopupUI, while gotoGame
 * holds the tab Busy until the scene change.
 */
#include "home/UI_Level.h"

#include <algorithm>
#include <cmath>

#include "core/DateTime.h"
#include "game/Mgr_Game.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

const char* const kAutoPopupKey = "UI_Level.autoPopup";

// Whole seconds left on a saved countdown; a damaged record reads as none left.
long secondsLeft(const zone::Timer& timer) {
    // Truncation drops the started second, so 12.9 reads as 12. The negated test below also
    // catches NaN, which would slip past `left <= 0`.
    const double left = std::trunc(timer.end - timer.current);
    if (!(left > 0)) return 0;
    // Capped before the cast, because converting a double that does not fit a long is undefined;
    // 1e9 fits even a 32-bit long.
    return static_cast<long>(std::min(left, 1e9));
}

// Labels come from a dynamic_cast on the layout and may be null; the text is then dropped.
void setText(engine::ui::Text* text, const std::string& value) {
    if (text) text->setString(value);
}

// A prefab at a point of the icon; its "Text" label, when it has one.
engine::ui::Text* addPrefab(engine::Node* icon, const char* file, const engine::Vec2& at, engine::Node** made = nullptr,
                            int z = 0) {
    engine::Node* node = UITool::loadCsb(file);
    // Written even when the load failed, so the caller's pointer becomes null rather than keeping
    // an old value.
    if (made) *made = node;
    if (!node) return nullptr;
    node->setPosition(at);
    icon->addChild(node, z);
    return dynamic_cast<engine::ui::Text*>(node->getChildByName("Text"));
}

// The list takes the icon out by index; an icon that is in no list is detached from its parent
// instead. Either way the icon may be freed here, so callers null their pointers right after.
void removeFromList(engine::ui::ListView* list, engine::ui::Widget* icon) {
    if (!icon) return;
    const std::ptrdiff_t index = list ? list->getIndex(icon) : -1;
    if (index >= 0) list->removeItem(index);
    else icon->removeFromParent();
}

} // namespace

// A virtual call in a destructor runs this class's own onClear, so the armature is disposed while
// the members still exist.
UI_Level::~UI_Level() { onClear(false); }

// The constructor passes true, which only resets the pointers; false also releases the armature.
// The other pointers are plain observers of nodes held by the scene tree, so nulling them is
// enough.
void UI_Level::onClear(bool construct) {
    UI_Base::onClear(construct);
    if (!construct && christmasArmature) {
        // removeFromParent may drop the last reference; the guard keeps the armature alive for the
        // dispose that follows.
        engine::RefGuard keep(christmasArmature);
        christmasArmature->removeFromParent();
        christmasArmature->dispose();
    }
    goldText = nullptr;
    luckyIcon = nullptr;
    luckyTimeText = nullptr;
    luckyCountText = nullptr;
    taskIcon = nullptr;
    taskTimeText = nullptr;
    taskMarker = nullptr;
    taskProgress = nullptr;
    christmasIcon = nullptr;
    christmasTimeText = nullptr;
    christmasArmature = nullptr;
    leftList = nullptr;
    rightList = nullptr;
}

void UI_Level::initWidgets() {
    UI_Base::initWidgets();
    engine::Node* panel = uiPanel;
    if (!panel) return;
    const StorageData* data = StorageData::getInstance();
    const int level = data ? data->currentLevel() : 1;
    if (engine::Node* button = panel->seekByName("LevelBtn")) {
        // The tag carries the level to the tap: onTEnd reads it back and hands it to gotoGame.
        button->setTag(level);
        UITool::playJellyEffect(button, 2.0f, 0.05f);
        const LocalData* texts = LocalData::getInstance();
        const std::string pattern = texts ? texts->getText("Level") : std::string("Level");
        setText(dynamic_cast<engine::ui::Text*>(button->getChildByName("Level")), UITool::formatInt(pattern, level));
    }
    // Both lists must be found before the init methods below, which return without adding anything
    // when their list is null.
    leftList = dynamic_cast<engine::ui::ListView*>(panel->seekByName("LUListView"));
    rightList = dynamic_cast<engine::ui::ListView*>(panel->seekByName("RUListView"));
    if (leftList) leftList->setScrollBarEnabled(false);
    if (rightList) rightList->setScrollBarEnabled(false);
    if (engine::Node* gold = panel->seekByName("GoldPanel"))
        goldText = dynamic_cast<engine::ui::Text*>(gold->getChildByName("Gold"));
    initLucky();
    initTask();
    initChristmas();
    // Fills the gold and the countdowns now, so the tab does not show the layout's placeholder
    // texts until the next update.
    onUpdateA(0);
}

// The tag is the flag of the panel to open, which onMenuTouch passes on to popUI.
void UI_Level::hookIcon(Widget* icon, UIFlag flag) {
    icon->setTouchEnabled(true);
    icon->setTag(flag);
    UITool::addTouchListener(icon, [this](engine::Ref* sender, TouchEventType event) { onMenuTouch(sender, event); });
}

// May be called again at any time: an existing icon is left as it is, so autoPopupUI can call it
// before each popup without adding a second one.
void UI_Level::initLucky() {
    StorageData* data = StorageData::getInstance();
    if (luckyIcon || !leftList || !data) return;
    const int state = data->getLucky().state;
    if (state == CState::Complete || state == CState::Locked) return;
    luckyIcon = engine::ui::ImageView::create("common(20).png", engine::ui::TextureResType::PLIST);
    hookIcon(luckyIcon, uiflag::Lucky);
    luckyCountText = addPrefab(luckyIcon, kMarkerFile, {150, 150});
    luckyTimeText = addPrefab(luckyIcon, kTimerFile, {100, -15});
    // First in the list whenever it comes back.
    leftList->insertCustomItem(luckyIcon, 0);
}

void UI_Level::initTask() {
    StorageData* data = StorageData::getInstance();
    if (taskIcon || !leftList || !data) return;
    const zone::DailyTask& task = data->getTask();
    if (task.state == CState::Finished || task.state == CState::Locked) return;
    taskIcon = engine::ui::ImageView::create("main(14).png", engine::ui::TextureResType::PLIST);
    hookIcon(taskIcon, uiflag::Task);
    // Half of 153, the side length initChristmas gives its own icon, so the ring and the picture
    // share one centre.
    const engine::Vec2 middle(76.5f, 76.5f);
    if (engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("main(13).png")) {
        taskProgress = engine::ProgressTimer::create(ring);
        taskProgress->setType(engine::ProgressTimer::Type::RADIAL);
        taskProgress->setPosition(middle);
        // The record's index may point outside its list of infos; the ring is then empty rather
        // than read out of bounds. onUpdateA does not touch the ring, so the percentage is the one
        // read here.
        const bool inRange = task.index >= 0 && task.index < static_cast<int>(task.infos.size());
        taskProgress->setPercentage(inRange ? static_cast<float>(task.infos[static_cast<std::size_t>(task.index)].shown) : 0);
        taskIcon->addChild(taskProgress);
    }
    auto* picture = engine::ui::ImageView::create(UITool::formatInt("taskIcon(%d).png", task.id),
                                                  engine::ui::TextureResType::PLIST);
    picture->setScale(0.5f);
    picture->setPosition(middle);
    taskIcon->addChild(picture);
    // The marker node is kept besides its label's prefab because onUpdateA shows and hides the
    // whole node.
    addPrefab(taskIcon, kMarkerFile, {125, 130}, &taskMarker);
    taskTimeText = addPrefab(taskIcon, kTimerFile, {76.5f, -35});
    // Goes to the end while initLucky inserts at 0, so the wheel's icon stays first whichever of
    // the two is made later.
    leftList->pushBackCustomItem(taskIcon);
}

// Adds the icon only for an Active record, but onUpdateA lets an existing one stay through New as
// well.
void UI_Level::initChristmas() {
    StorageData* data = StorageData::getInstance();
    if (christmasIcon || !rightList || !data || data->getChristmas().state != CState::Active) return;
    auto* icon = engine::ui::Layout::create();
    // A bare layout has no picture to take its size from, so the touch area has to be set by hand.
    icon->setContentSize(engine::Size(153, 153));
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    christmasIcon = icon;
    hookIcon(icon, uiflag::Christmas);
    christmasArmature = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay("ChristmasItem");
    if (christmasArmature) {
        if (engine::skeletal::Animation* anim = christmasArmature->getAnimation()) anim->play("idle");
        christmasArmature->setPosition(engine::Vec2(76.5f, 50));
        icon->addChild(christmasArmature);
    }
    // The z of 10 draws the countdown over the armature, which was added at the default order.
    christmasTimeText = addPrefab(icon, kTimerFile, {76.5f, -20}, nullptr, 10);
    rightList->pushBackCustomItem(icon);
}

// The labels are children of the icon and go with it, so their pointers are nulled too; setText
// then skips them until initLucky makes new ones.
void UI_Level::removeLucky() {
    removeFromList(leftList, luckyIcon);
    luckyIcon = nullptr;
    luckyTimeText = nullptr;
    luckyCountText = nullptr;
}

void UI_Level::removeTask() {
    removeFromList(leftList, taskIcon);
    taskIcon = nullptr;
    taskTimeText = nullptr;
    taskMarker = nullptr;
    taskProgress = nullptr;
}

void UI_Level::removeChristmas() {
    // The armature needs its own dispose, so it is taken out of the icon first; removing the icon
    // alone would only detach it along with its parent.
    if (christmasArmature) {
        engine::RefGuard keep(christmasArmature);
        christmasArmature->removeFromParent();
        christmasArmature->dispose();
        christmasArmature = nullptr;
    }
    removeFromList(rightList, christmasIcon);
    christmasIcon = nullptr;
    christmasTimeText = nullptr;
}

void UI_Level::popUI(UIFlag flag, int zOrder) {
    UiIntent intent;
    intent.zOrder = zOrder;
    intent.globalZOrder = 0;
    intent.flag = flag;
    intent.mode = PushMode::AtOnce;
    pushUI(intent, UIState::Cover);
}

void UI_Level::onMenuTouch(engine::Ref* sender, TouchEventType event) {
    // Holds the panel for the length of the call, since the handler below may open another panel
    // or change this one's state.
    engine::RefGuard keep(this);
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget || !isTouchAvailable()) return;
    UITool::onMenuTouch(widget, event, [this, widget] { popUI(widget->getTag(), kPopupZ); });
}

void UI_Level::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "SetBtn") popUI(uiflag::Set, kPopupZ);
    else if (name == "LevelBtn") gotoGame(widget->getTag());
}

// The level is the one from the button's tag. The work is split in two: the state changes at the
// tap, the scene change follows after kDelay.
void UI_Level::gotoGame(int level) {
    // Busy from the tap: a second tap, an icon or the back key within the
    // delay would start a second scene change.
    if (!isTouchAvailable()) return;
    uiState = UIState::Busy;
    UITool::doCallFunc(
        this,
        [this, level] {
            engine::RefGuard keep(this);
            if (Mgr_Game* game = Mgr_Game::getInstance()) game->gotoGame(level, false);
            Mgr_Scene* scenes = Mgr_Scene::getInstance();
            // The switch to the game runs only from the Farm scene; from another scene the tab
            // still exits below.
            if (scenes && scenes->getSceneFlag() == uiflag::Farm) scenes->changeUI(uiflag::Load, uiflag::Farm, uiflag::Game);
            // The home screen goes with the scene change; it is not shown again.
            setFromUI(nullptr);
            onExitUI("exit");
        },
        kDelay);
}

void UI_Level::onEnterTransitionCallback() { UI_Base::onEnterTransitionCallback(); }

void UI_Level::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    autoPopupUI(0);
}

void UI_Level::onShowUI(const UiIntent& intent) {
    UI_Base::onShowUI(intent);
    // A caller that brings the tab back with the data "none" gets no automatic popup this time.
    if (intent.data == "none") return;
    scheduleOnce([this](float dt) { autoPopupUI(dt); }, kDelay, kAutoPopupKey);
}

void UI_Level::onShowUICallback() { UI_Base::onShowUICallback(); }

void UI_Level::autoPopupUI(float) {
    engine::RefGuard keep(this);
    // Only over an idle tab: the player may have opened a popup meanwhile,
    // or started a level.
    StorageData* data = StorageData::getInstance();
    if (!isTouchAvailable() || !data) return;
    // Each of the three checks restores its icon before the popup covers the tab, and returns
    // whether it opened one, so that the chain below can stop.
    auto lucky = [this, data] {
        if (!data->haveLucky()) return false;
        initLucky();
        popUI(uiflag::Lucky, kPopupZ);
        return true;
    };
    auto task = [this, data] {
        if (!data->haveTask()) return false;
        initTask();
        popUI(uiflag::Task, kPopupZ);
        return true;
    };
    auto christmas = [this, data] {
        if (!data->haveChristmas()) return false;
        initChristmas();
        popUI(uiflag::Christmas, kPopupZ);
        return true;
    };
    // The || chain opens one popup at most, and the records after the first hit are not even
    // asked. With havePlayed() true, no wheel and a task due, the task panel opens and
    // haveChristmas() waits for the next look. A player who has not played yet gets the task
    // before the wheel.
    const bool opened = data->havePlayed() ? (lucky() || task() || christmas()) : (task() || lucky() || christmas());
    if (!opened && data->findChristmas() != -2) popUI(uiflag::Christmas, kPopupZ);
}

// Complete or Finished takes an icon down, while a Locked record leaves the icon with its last
// texts. The remove methods null the pointers, so later updates skip that block.
void UI_Level::onUpdateA(float) {
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    setText(goldText, std::to_string(data->getItemAmount(ItemID::Gold)));
    if (luckyIcon) {
        const zone::Lucky& lucky = data->getLucky();
        if (lucky.state == CState::Complete) {
            removeLucky();
        } else if (lucky.state != CState::Locked) {
            setText(luckyTimeText, DateTime::FormatNormal(secondsLeft(lucky.timer)));
            setText(luckyCountText, std::to_string(lucky.index));
        }
    }
    if (taskIcon) {
        const zone::DailyTask& task = data->getTask();
        if (task.state == CState::Finished) {
            removeTask();
        } else if (task.state != CState::Locked) {
            setText(taskTimeText, DateTime::FormatNormal(secondsLeft(task.timer)));
            // The marker is hidden exactly when findTask() returns -1.
            if (taskMarker) taskMarker->setVisible(data->findTask() != -1);
        }
    }
    if (christmasIcon) {
        const zone::ChristmasEvent& christmas = data->getChristmas();
        if (christmas.state == CState::New || christmas.state == CState::Active)
            setText(christmasTimeText, DateTime::FormatAuto(secondsLeft(christmas.timer)));
        else removeChristmas();
    }
}

// Ignored while touches are not available, for example in the delay that gotoGame starts.
void UI_Level::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showExitUI();
}
