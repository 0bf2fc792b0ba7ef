/*
 * Takes the supply panel from the offer of a video to the grant of the drawn items. A successful
 * answer leads through onVideo to openBox, which fills rewards and plays the box open; showReward
 * then lays the items out one at a time. getSupply empties rewards into storage before it leaves.
 * That vector is the shared state: it is empty before the box opens and again after the grant, and
 * both onVideo and onTouchKeyBack decide by it.
 */
#include "panels/UI_Supply.h"

#include <cstdio>

#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Social.h"
#include "platform/base/Random.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Spawn.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/StorageData.h"

namespace {

const char* const kBoxFile = "prefabs/SupplyBox.csb";
const char* const kLightFile = "prefabs/LightNode.csb";
const char* const kItemFile = "prefabs/ItemInfoB.csb";
const char* const kShowKey = "UI_Supply.showReward";
// Source code of a grant from a box or a prize.
constexpr int kBonusSource = 2;

// Stays below 1 for every value up to 2147483647. The division is done in double because a float
// would round that largest value up to exactly 1.
double fraction() { return engine::Random::rand() / 2147483648.0; }

engine::Node* child(engine::Node* node, const char* name) { return node ? node->seekByName(name) : nullptr; }

void setShown(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

Item reward(ItemID id, int amount) {
    Item item;
    item.id = itemName(id);
    item.amount = amount;
    return item;
}

} // namespace

UI_Supply::~UI_Supply() { rewards.clear(); }

// Truncation gives 0 to 29, so the gold is 20 to 49; r = 0.5 gives 15 + 20 = 35.
int UI_Supply::goldFor(double r) { return static_cast<int>(r * 30) + 20; }

// Three equal chances for the item ids 3, 4 and 5: r = 0.7 gives 3 + 2 = 5.
ItemID UI_Supply::boosterFor(double r) { return static_cast<ItemID>(3 + static_cast<int>(r * 3)); }

void UI_Supply::initWidgets() {
    UI_Base::initWidgets();
    watchBtn = child(infoPanel, "WatchBtn");
    exitBtn = child(infoPanel, "ExitBtn");
    receiveBtn = child(infoPanel, "ReceiveBtn");
    rewardsNode = child(infoPanel, "Rewards");
    supplyBox = child(infoPanel, "SupplyBox");
    if (supplyBox) UITool::playAnimation(kBoxFile, "idle", supplyBox, nullptr, true);
    if (engine::Node* light = child(supplyBox, "LightNode")) UITool::playAnimation(kLightFile, "light", light, nullptr, true);
    if (watchBtn) UITool::playJellyEffectA(watchBtn, 2.0f, 0.05f);
    if (receiveBtn) UITool::playJellyEffectA(receiveBtn, 2.0f, 0.05f);
    setShown(receiveBtn, false);
    setShown(child(supplyBox, "Timer"), false);

    if (engine::Node* ads = child(child(uiPanel, "CD"), "Ads")) {
        const int index = Mgr_Social::getInstance()->randomAd();
        // The tag carries the drawn index to onTEnd, so a tap opens the same entry whose picture
        // is shown.
        ads->setTag(index);
        // Room for any int: 8 characters before the number, at most 11 for it, 5 after it and the
        // terminator make 25.
        char file[32];
        std::snprintf(file, sizeof file, "res/ads(%d).jpg", index);
        UITool::loadImageView(child(ads, "Icon"), file, false, engine::ui::TextureResType::LOCAL);
    }
    Mgr_Ads::getInstance()->hideBannerAds();
}

void UI_Supply::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "Ads") {
        Mgr_Social::getInstance()->openMoreGame(widget->getTag());
    } else if (name == "WatchBtn") {
        // Kept until the host answers; an answer for a panel already gone opens nothing.
        const engine::RefPtr<UI_Supply> self(this);
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::Supply, [self](int answer) { self->onVideo(answer); });
    } else if (name == "ReceiveBtn") {
        getSupply();
    }
}

void UI_Supply::onVideo(int answer) {
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // Rewards already drawn mean the box is open, so a repeated answer can neither draw again nor
    // close the panel.
    if (!scenes || !scenes->isStacked(this) || !rewards.empty()) return;
    if (answer == VideoResult::Success) openBox();
    else onTouchKeyBack();
}

void UI_Supply::onTouchKeyBack() {
    // The timer already runs again once the box is open: leaving without the
    // drawn rewards would lose them for good.
    if (isTouchAvailable() && !rewards.empty()) {
        // getSupply calls back into this method, but with rewards empty by then, so the second
        // pass goes on to the base class.
        getSupply();
        return;
    }
    UI_Base::onTouchKeyBack();
}

void UI_Supply::openBox() {
    setShown(exitBtn, false);
    if (supplyBox) supplyBox->stopAllActions();
    rewards.push_back(reward(ItemID::Gold, goldFor(fraction())));
    if (StorageData* data = StorageData::getInstance()) data->resetSupply(CState::Active, 0);
    rewards.push_back(reward(boosterFor(fraction()), 1));
    // Stays Busy until showReward finds no item left to lay out.
    uiState = UIState::Busy;
    rewardOrigin = engine::Vec2(240, 350);
    UITool::playAnimation(kBoxFile, "open", supplyBox, [this] {
        setShown(receiveBtn, true);
        setShown(watchBtn, false);
        setShown(rewardsNode, false);
        showReward(0);
    });
}

// Each call shows one item and schedules the next after 0.2 s. With two rewards the third call
// finds none left and sets Idle. The counter also moves on when no node could be made, so the
// chain still ends.
void UI_Supply::showReward(float) {
    if (shownRewards >= static_cast<int>(rewards.size())) {
        uiState = UIState::Idle;
        return;
    }
    if (engine::Node* item = UITool::createItem(rewards[shownRewards], kItemFile)) {
        const engine::Vec2 from = supplyBox ? supplyBox->getPosition() : engine::Vec2();
        item->setPosition(from + engine::Vec2(0, -50));
        item->setScale(0);
        if (infoPanel) infoPanel->addChild(item);
        // Items stand 180 units apart: the first lands at (240, 350), the second at (420, 350).
        const engine::Vec2 to = rewardOrigin + engine::Vec2(180.0f * shownRewards, 0);
        item->runAction(engine::Spawn::create(engine::JumpTo::create(0.4f, to, 300, 1), engine::ScaleTo::create(0.2f, 1)));
    }
    ++shownRewards;
    scheduleOnce([this](float dt) { showReward(dt); }, 0.2f, kShowKey);
}

void UI_Supply::getSupply() {
    StorageData* data = StorageData::getInstance();
    while (!rewards.empty()) {
        if (data) data->bonusItem(rewards.front(), kBonusSource);
        rewards.erase(rewards.begin());
    }
    setHandBack("supply");
    onTouchKeyBack();
}
