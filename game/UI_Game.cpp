/*
 * Runs the screen of a level in play, between the board, the level-flow manager and the player's
 * stock. initWidgets finds the nodes, creates the board and hands screen and board to the manager;
 * entering resets the counters, then moves the flow to InitData. Points arrive through addScore as
 * targets, and the ticks walk the visible score and bar towards them. A booster tap goes to the
 * manager first and to the stock only once accepted. The manager's links are plain pointers, so
 * they are cleared on exit and again on destruction.
 */
#include "game/UI_Game.h"

#include <algorithm>

#include <cmath>
#include <utility>

#include "core/DateTime.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/Item.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

// Walked wherever all boosters are refreshed or searched. onTouchProp tests the same three ids by
// hand, so a booster added here needs adding there too.
constexpr ItemID kBoosters[] = {ItemID::Undo, ItemID::Refresh, ItemID::Hint};

// A function-local static exists from its first use, so the hook can be set at any point of
// start-up. Until then it is empty, and calling an empty std::function throws: test it before each
// call.
UI_Game::VideoReady& videoReady() {
    static UI_Game::VideoReady hook;
    return hook;
}

UI_Game::HideBanner& hideBanner() {
    static UI_Game::HideBanner hook;
    return hook;
}

// Takes either kind of text node. A null or other node matches neither cast and is left alone, so
// callers pass lookup results unchecked.
void setLabel(engine::Node* node, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::Text*>(node)) t->setString(text);
    else if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(node)) b->setString(text);
}

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Passes null through, so nested lookups such as "CD" then "Props" end in null when a step is
// missing instead of crashing.
engine::Node* child(engine::Node* node, const std::string& name) { return node ? node->seekByName(name) : nullptr; }

Mgr_Game* flow() { return Mgr_Game::getInstance(); }

bool playing() {
    const Mgr_Game* g = flow();
    return g && g->isPlaying();
}

void changeState(int state) {
    if (Mgr_Game* g = flow()) g->setState(state, 0);
}

// Without a manager the level is 0, which is no booster's introduction level.
int currentLevel() {
    const Mgr_Game* g = flow();
    return g ? g->getLevel() : 0;
}

} // namespace

void UI_Game::setVideoReady(VideoReady hook) { videoReady() = std::move(hook); }
void UI_Game::setHideBanner(HideBanner hook) { hideBanner() = std::move(hook); }

UI_Game::~UI_Game() {
    // A screen made but never put on the scene leaves no link behind either.
    forgetLinks();
    // forgetLinks has to run before the pointers are cleared, since it compares the manager's
    // board with model.
    dropFinger(true);
    model = nullptr;
    supplyBox = nullptr;
    stars.clear();
}

bool UI_Game::isIntroLevel(ItemID id, int level) {
    switch (id) {
    case ItemID::Hint: return level == 2;
    case ItemID::Refresh: return level == 3;
    case ItemID::Undo: return level == 4;
    default: return false;
    }
}

// --- building

void UI_Game::initWidgets() {
    UI_Base::initWidgets();
    props = child(child(uiPanel, "CD"), "Props");

    // The board lies under the top bar, the buttons and the tray.
    if (Model* board = Model::create()) {
        // The board must exist before onInitGame below, which receives it. It is added at order 1
        // and the root node raised to 33, which keeps the widgets above it.
        model = board;
        addChild(board, 1);
    }
    if (rootNode) rootNode->setLocalZOrder(33);

    initTop();
    if (Mgr_Game* g = flow()) g->onInitGame(this, model);
    initSupply();
    updateAllProps(true);
}

void UI_Game::initTop() {
    engine::Node* top = child(child(uiPanel, "CU"), "Top");
    scoreText = child(top, "Score");
    scoreBar = dynamic_cast<engine::ui::LoadingBar*>(child(top, "ScoreBar"));
    stars.clear();
    for (int i = 0; i < 3; ++i) {
        // A missing star is skipped, not stored as null, so later ones move down: without
        // "Star_1", index 1 holds "Star_2".
        if (engine::Node* star = child(top, "Star_" + std::to_string(i))) stars.push_back(star);
    }
}

void UI_Game::initSupply() {
    supplyBox = child(props, "SupplyBox");
    supplyLight = child(supplyBox, "LightNode");
    supplyTimer = child(supplyBox, "Timer");
    supplyText = child(supplyTimer, "Text");
    if (supplyBox) UITool::playAnimation(kSupplyFile, "idle", supplyBox, nullptr, true);
    if (supplyLight) UITool::playAnimation(kLightFile, "light", supplyLight, nullptr, true);
    updateSupply();
}

void UI_Game::onClear(bool construct) {
    UI_Base::onClear(construct);
    model = nullptr;
    supplyBox = nullptr;
    dropFinger(!construct);
}

// With dispose false only the pointer is forgotten. Otherwise the guard holds a reference, because
// removeFromParent may drop the last one before dispose is called.
void UI_Game::dropFinger(bool dispose) {
    if (finger && dispose) {
        engine::RefGuard keep(finger);
        finger->stopAllActions();
        finger->removeFromParent();
        finger->dispose();
    }
    finger = nullptr;
}

// --- life cycle

void UI_Game::onEnterTransitionCallback() {
    UI_Base::onEnterTransitionCallback();
    onReset(true);
}

void UI_Game::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    changeState(game::InitData);
}

void UI_Game::onExit() {
    UI_Base::onExit();
    if (const HideBanner& hide = hideBanner()) hide();
    // The manager's links are plain: once the screen is off the scene it
    // may be freed at any time, and the board with it.
    forgetLinks();
}

void UI_Game::forgetLinks() {
    Mgr_Game* g = flow();
    if (!g) return;
    // Only links that still point here are cleared; if another screen or board has registered
    // since, its link stays.
    if (g->getGameUI() == this) g->setGameUI(nullptr);
    if (model && g->getModel() == model) g->setModel(nullptr);
}

// Zeroes the shown values together with their targets; a leftover pendingScore or targetPercent
// would go on counting into the new level. With reloadIcons the booster icons are loaded and their
// touch listeners attached as well.
void UI_Game::onReset(bool reloadIcons) {
    shownScore = litStars = barPercent = targetPercent = pendingScore = 0;
    if (scoreBar) scoreBar->setPercent(0);
    setLabel(scoreText, "0");
    for (engine::Node* star : stars) UITool::playAnimation(kStarFile, "off", star);
    updateAllProps(reloadIcons);
}

// --- ticks

void UI_Game::onUpdate(float dt) {
    if (model) model->onUpdate(dt);
    updateScore();
}

void UI_Game::onUpdateA(float dt) {
    if (model) model->onUpdateA(dt);
    updateSupply();
}

void UI_Game::onUpdateB(float dt) {
    if (model) model->onUpdateB(dt);
}

// --- score and stars

void UI_Game::addScore(int points, int percent) {
    // The percent replaces the old target while the points add up, so calls arriving faster than
    // the ticks lose no score.
    targetPercent = percent;
    pendingScore += points;
}

// Moves the bar by at most one percent and the score by at most one point per tick, so 30 pending
// points take 30 ticks. Stars light as the bar reaches 33, 66 and 99: a target of 50 lights only
// the first. litStars rises even when the star's node is missing, which keeps the thresholds in
// step.
void UI_Game::updateScore() {
    if (barPercent < targetPercent) {
        ++barPercent;
        if (scoreBar) scoreBar->setPercent(static_cast<float>(barPercent));
        if (litStars <= 2 && barPercent >= 33 * litStars + 33) {
            if (litStars < static_cast<int>(stars.size()))
                UITool::playAnimation(kStarFile, "on", stars[static_cast<std::size_t>(litStars)]);
            ++litStars;
        }
    }
    if (pendingScore > 0) {
        --pendingScore;
        ++shownScore;
        setLabel(scoreText, std::to_string(shownScore));
    }
}

// --- boosters

engine::Node* UI_Game::propButton(ItemID id) const {
    StorageData* data = StorageData::getInstance();
    const Item* item = data ? data->getItem(id) : nullptr;
    return item ? child(props, item->id) : nullptr;
}

void UI_Game::updateAllProps(bool attach) {
    for (ItemID id : kBoosters) {
        engine::ui::ImageView* image = updateProp(id, attach);
        if (!attach || !image) continue;
        image->setTouchEnabled(true);
        // The tag carries the booster's id to onTouchProp and autoTipProp, which tell the buttons
        // apart by it.
        image->setTag(static_cast<int>(id));
        addTouchListener(image, [this](engine::Ref* sender, TouchEventType event) { onTouchProp(sender, event); });
    }
}

engine::ui::ImageView* UI_Game::updateProp(ItemID id, bool reloadIcon) {
    StorageData* data = StorageData::getInstance();
    Item* item = data ? data->getItem(id) : nullptr;
    engine::Node* button = item ? child(props, item->id) : nullptr;
    auto* image = dynamic_cast<engine::ui::ImageView*>(child(button, "Prop"));
    if (!image) return nullptr;
    engine::Node* text = child(image, "Text");
    engine::Node* video = child(image, "VideoPanel");
    setShown(video, false);
    if (reloadIcon) UITool::loadImageView(image, item->id + ".png");
    // Shown again on each refresh, since an earlier one may have hidden the button while the
    // booster was locked.
    button->setVisible(true);
    // Comes before the lock test, so on its introduction level a booster is shown with the
    // "Endless" label even while still locked.
    if (isIntroLevel(id, currentLevel())) {
        const LocalData* texts = LocalData::getInstance();
        setLabel(text, texts ? texts->getText("Endless") : std::string("Endless"));
        return image;
    }
    if (item->state == CState::Locked) {
        button->setVisible(false);
    } else if (item->state == CState::Unlocked) {
        if (item->amount > 0) {
            setLabel(text, std::to_string(item->amount));
        } else {
            setLabel(text, "+");
            const VideoReady& ready = videoReady();
            // The video mark needs both a free item on offer and a hook that is set and answers
            // yes; otherwise "+" stands alone.
            if (data->haveFreeItem(id, 1) && ready && ready()) setShown(video, true);
        }
    }
    return image;
}

void UI_Game::onTouchProp(engine::Ref* sender, TouchEventType event) {
    // Both are held until the handler returns, because the calls below can change panels and so
    // release the screen or the button under it.
    engine::RefGuard keepPanel(this);
    engine::RefGuard keepWidget(sender);
    if (!isTouchAvailable() && playing()) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    const bool feedback = widget->getName().find("Panel") == std::string::npos;
    switch (event) {
    case TouchEventType::BEGAN:
        if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Click, 0.5f);
        if (feedback) UITool::onTouchDown(widget);
        return;
    case TouchEventType::CANCELED:
        if (feedback) UITool::onTouchUp(widget);
        return;
    case TouchEventType::MOVED: return;
    case TouchEventType::ENDED: break;
    }
    if (feedback) UITool::onTouchUp(widget);

    const int tag = widget->getTag();
    if (tag != static_cast<int>(ItemID::Undo) && tag != static_cast<int>(ItemID::Refresh) &&
        tag != static_cast<int>(ItemID::Hint))
        return;
    const auto id = static_cast<ItemID>(tag);
    Mgr_Game* g = flow();
    StorageData* data = StorageData::getInstance();
    if (!g || !data) return;
    // Free use: neither the lock nor the stock is looked at, and nothing is deducted.
    if (isIntroLevel(id, g->getLevel())) {
        g->useItem(tag);
        return;
    }
    const Item* item = data->getItem(id);
    if (!item || item->state != CState::Unlocked) return;
    if (!data->enoughItem(id, 1)) {
        showPropUI(id);
        return;
    }
    // The stock goes only for a booster the board has run.
    if (g->useItem(tag)) {
        data->useItem(id, 1);
        // Redraws the count at once; using the last one turns the label from "1" into "+".
        updateProp(id, false);
    }
}

void UI_Game::showPropUI(ItemID id) {
    pushUI(uiflag::Prop, PushMode::AfterAnim, UIState::Hide, std::to_string(static_cast<int>(id)), "hide", "show");
}

void UI_Game::onShowUICallback() {
    UI_Base::onShowUICallback();
    // A panel that covered the screen may have changed the stock, so labels are read anew; icons
    // stay as loaded.
    for (ItemID id : kBoosters) updateProp(id, false);
}

// --- other buttons, popups and the back key

void UI_Game::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "PauseBtn") {
        onTouchKeyBack();
    } else if (name == "SupplyBox") {
        StorageData* data = StorageData::getInstance();
        // Until the box's timer is complete a tap on it does nothing.
        if (data && data->getSupply().state == CState::Complete) showPopupUI(uiflag::Supply);
    } else if (name == "Pass") {
        showPopupUI(uiflag::Pass);
    }
}

void UI_Game::onTouchKeyBack() {
    // The pause button comes through here too, so neither it nor the back key opens the pause
    // panel unless a level is being played.
    if (!playing()) return;
    pushUI(uiflag::Pause, PushMode::AtOnce, UIState::Cover, "", "hide", "show");
}

void UI_Game::showPopupUI(int flag) { pushUI(flag, PushMode::AfterAnim, UIState::Cover, "", "hide", "show"); }

void UI_Game::onNotice(const std::string&) {}

void UI_Game::onShowUI(const UiIntent& intent) {
    engine::RefGuard keep(this);
    UI_Base::onShowUI(intent);
    const std::string& word = intent.data;
    if (word == "next") {
        changeState(game::GotoNext);
    } else if (word == "replay") {
        changeState(game::GotoReplay);
    } else if (word == "supply") {
        for (ItemID id : kBoosters) updateProp(id, false);
    } else if (word == "add_grid") {
        if (model) model->doAddGrid();
    }
}

// --- supply box

void UI_Game::updateSupply() {
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    const zone::Timer& supply = data->getSupply();
    // States other than Active and Complete leave the nodes as they were.
    if (supply.state == CState::Active) {
        setShown(supplyLight, false);
        setShown(supplyTimer, true);
        // A damaged record may hold any number: shown within 0 to a billion seconds.
        const double left = supply.end - supply.current;
        // With end 1000 and current 940 this formats 60. The cap is applied before the cast, as
        // converting a double outside the range of long is undefined.
        setLabel(supplyText, DateTime::FormatMinute(left > 0 ? static_cast<long>(std::min(left, 1e9)) : 0));
    } else if (supply.state == CState::Complete) {
        setShown(supplyBox, true);
        setShown(supplyLight, true);
        setShown(supplyTimer, false);
    }
}

// --- end of a level

void UI_Game::gotoWin() { onHideUI("exit"); }

void UI_Game::gotoFail() {}

void UI_Game::gotoReplay() {
    // The screen plays "enter" again with an empty callback; the rebuild is started by the 0.3
    // second delay below.
    onShowUI("enter", [] {});
    UITool::doCallFunc(this, [] { changeState(game::InitData); }, 0.3f);
}

// --- the finger

void UI_Game::showFinger(const engine::Vec2& position, float seconds) {
    namespace sk = engine::skeletal;
    // Built on first use and kept, so later calls only move and show it. If it cannot be built,
    // nothing is shown and the next call tries again.
    if (!finger) {
        finger = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Finger");
        if (!finger) return;
        if (sk::Animation* anim = finger->getAnimation()) {
            if (sk::AnimationState* state = anim->play("idle")) state->timeScale = 0.25f;
        }
        finger->setScale(1.2f);
        finger->setVisible(false);
        addChild(finger, kFingerZ);
    }
    finger->stopAllActions();
    finger->setPosition(position);
    finger->setVisible(true);
    // Zero sets no timed hide: the finger stays until hideFinger is called.
    if (seconds != 0) {
        UI_Game* self = this;
        UITool::doCallFunc(finger, [self] { self->hideFinger(); }, seconds);
    }
}

void UI_Game::hideFinger() { setShown(finger, false); }

void UI_Game::autoTipProp(int id) {
    if (id == -1) return;
    engine::Node* image = nullptr;
    for (ItemID booster : kBoosters) {
        engine::Node* prop = child(propButton(booster), "Prop");
        // Matches on the tag set by updateAllProps, so a button never attached there is not found
        // by its id.
        if (prop && prop->getTag() == id) image = prop;
    }
    if (!image) return;
    // The finger is a child of this screen, not of the button, so the point (60, 60) in the
    // image's space goes through world space into the screen's. It gets no time limit because the
    // end of the "tip" clip hides it.
    showFinger(convertToNodeSpace(image->convertToWorldSpace(engine::Vec2(60, 60))), 0);
    UI_Game* self = this;
    UITool::playAnimation(kPropFile, "tip", image, [self] { self->hideFinger(); });
}
