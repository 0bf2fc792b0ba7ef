#include "panels/RewardBoxUI.h"

#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "bridge/Mgr_Ads.h"
#include "platform/base/RandomDevice.h"
#include "platform/base/Random.h"
#include "platform/ui/Layout.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/actions/DelayTime.h"
#include "platform/scene/actions/JumpBy.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/scene/actions/Spawn.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/skeletal/Armature.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/skeletal/SkeletalSlot.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/StorageData.h"

namespace {

namespace sk = engine::skeletal;

const char* const kItemFile = "prefabs/ItemInfoB.csb";
const char* const kFxFile = "fx/fx_reward_box.plist";
const char* const kShowKey = "RewardBoxUI.showReward";
const char* const kExitKey = "RewardBoxUI.exit";
constexpr int kBonusSource = 2;
constexpr float kRewardStep = 190.0f;

double fraction() { return engine::Random::rand() / 2147483648.0; }

std::string rewardName(int index) {
    char name[24];
    std::snprintf(name, sizeof name, "reward_%d", index);
    return name;
}

bool isTaskKind(int kind) { return kind >= 0 && kind <= 2; }

} // namespace

RewardBoxUI::~RewardBoxUI() { rewards.clear(); }

int RewardBoxUI::rewardCount(int kind) {
    if (isTaskKind(kind)) return kind + 2;
    return kind == 3 ? 4 : 0;
}

int RewardBoxUI::goldFor(int kind, double r) {
    if (isTaskKind(kind)) return static_cast<int>(r * (rewardCount(kind) + 8)) * 5 + 20;
    return kind == 3 ? static_cast<int>(r * 10) * 5 + 50 : 0;
}

std::string RewardBoxUI::armatureOf(int kind) { return isTaskKind(kind) ? "TaskBox" + std::to_string(kind) : "StarBox"; }

void RewardBoxUI::initWidgets() {
    UI_Base::initWidgets();
    receiveBtn = centerPanel ? centerPanel->seekByName("ReceiveBtn") : nullptr;
    videoBtn = centerPanel ? centerPanel->seekByName("VideoBtn") : nullptr;
    if (receiveBtn) receiveBtn->setVisible(false);
    if (videoBtn) videoBtn->setVisible(false);
}

void RewardBoxUI::onEnterTransitionCallback() { UI_Base::onEnterTransitionCallback(); }

void RewardBoxUI::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    const std::string& data = fromUiIntent.data;
    if (!data.empty()) {
        // Damaged data is no box kind: the plain box with nothing in it.
        char* end = nullptr;
        const long value = std::strtol(data.c_str(), &end, 10);
        kind = end && *end == '\0' && value >= -1 && value <= 3 ? static_cast<int>(value) : -1;
    }
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::RewardBox, 0.5f);
    initBox();
}

void RewardBoxUI::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ReceiveBtn") {
        getReward(false);
    } else if (name == "VideoBtn") {
        const engine::RefPtr<RewardBoxUI> self(this);
        Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::RewardX2, [self](int answer) {
            const Mgr_Scene* scenes = Mgr_Scene::getInstance();
            if (scenes && scenes->isStacked(self.get())) self->getReward(answer == VideoResult::Success);
        });
    }
}

void RewardBoxUI::onTouchKeyBack() {}

void RewardBoxUI::onExit() {
    UI_Base::onExit();
    rewards.clear();
    removeBox();
}

void RewardBoxUI::removeBox() {
    if (!box) return;
    sk::ArmatureDisplay* gone = box;
    box = nullptr;
    gone->removeFromParent();
}

void RewardBoxUI::randomReward(int n) {
    Item gold;
    gold.id = itemName(ItemID::Gold);
    gold.amount = goldFor(kind, fraction());
    rewards.push_back(gold);
    for (const Item& booster : drawBoosters(n - 1)) rewards.push_back(booster);
}

std::vector<Item> RewardBoxUI::drawBoosters(int count) {
    ItemID boosters[] = {ItemID::Undo, ItemID::Refresh, ItemID::Hint};
    engine::RandomDevice device;
    std::mt19937 engine(device());
    for (int i = 0; i < 3; ++i) {
        const int j = std::uniform_int_distribution<int>(i, 2)(engine);
        std::swap(boosters[i], boosters[j]);
    }
    std::vector<Item> drawn;
    for (int i = 0; i < count && i < 3; ++i) {
        Item booster;
        booster.id = itemName(boosters[i]);
        booster.amount = 1;
        drawn.push_back(booster);
    }
    return drawn;
}

void RewardBoxUI::initBox() {
    if (const int n = rewardCount(kind); n > 0) randomReward(n);
    removeBox();
    box = sk::ArmatureFactory::getInstance()->buildArmatureDisplay(armatureOf(kind));
    if (!box) return;
    if (sk::Slot* slot = box->getArmature() ? box->getArmature()->getSlot("light") : nullptr) {
        engine::Node* display = slot->getDisplay();
        if (engine::ParticleSystemQuad* fx = display ? UITool::createPsq(kFxFile, false) : nullptr) {
            const engine::Size size = display->getContentSize();
            fx->setScale(2);
            fx->setPosition(engine::Vec2(size.width / 2 + 40, size.height / 2 - 45));
            display->addChild(fx);
        }
    }
    if (sk::Animation* animation = box->getAnimation()) {
        animation->timeScale = 1.5f;
        animation->play("fall", 1);
    }
    box->setEventDispatcherEnabled(true);
    box->addDBEventListener(sk::EventObject::COMPLETE, [this](sk::EventObject* event) { boxAnimListener(event); });
    box->setPosition(engine::Vec2(540, 730));
    if (centerPanel) centerPanel->addChild(box);
}

void RewardBoxUI::boxAnimListener(sk::EventObject* event) {
    if (!event || !box) return;
    if (event->animationName == "fall") {
        if (sk::Animation* animation = box->getAnimation()) animation->play("open", 1);
    } else if (event->animationName == "open") {
        const int n = static_cast<int>(rewards.size());
        rewardTarget = engine::Vec2(540 - 95.0f * (n - 1), 1200);
        rewardStart = engine::Vec2(540, 850);
        shownRewards = 0;
        schedule([this](float dt) { showReward(dt); }, 0.15f, kShowKey);
    }
}

void RewardBoxUI::showReward(float) {
    if (shownRewards >= static_cast<int>(rewards.size())) {
        unschedule(kShowKey);
        showBtn();
        return;
    }
    const int index = shownRewards;
    if (engine::Node* item = UITool::createItem(rewards[index], kItemFile)) {
        item->setScale(0.3f);
        item->setName(rewardName(index));
        if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Select, 0.5f);
        item->setPosition(rewardStart);
        if (centerPanel) centerPanel->addChild(item);
        const engine::Vec2 to = rewardTarget + engine::Vec2(kRewardStep * index, 0);
        item->runAction(engine::Spawn::create(engine::JumpTo::create(0.3f, to, 200, 1), engine::ScaleTo::create(0.2f, 1)));
    }
    ++shownRewards;
}

void RewardBoxUI::showBtn() {
    if (!videoBtn || !receiveBtn) return;
    videoBtn->setScale(0);
    videoBtn->setVisible(true);
    videoBtn->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.3f, 1),
                                                 engine::CallFunc::create([this] {
                                                     // A tap on the growing video button may have granted already.
                                                     if (granted) return;
                                                     receiveBtn->setScale(0);
                                                     receiveBtn->setVisible(true);
                                                     receiveBtn->runAction(engine::ScaleTo::create(0.3f, 1));
                                                 })));
}

void RewardBoxUI::updateItemNode() {
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        engine::Node* cell = centerPanel ? centerPanel->getChildByName(rewardName(static_cast<int>(i))) : nullptr;
        UITool::initItem(cell, rewards[i].id, rewards[i].amount);
    }
}

void RewardBoxUI::getReward(bool doubled) {
    if (granted) return;
    granted = true;
    StorageData* data = StorageData::getInstance();
    if (data && isTaskKind(kind)) data->receiveTask(kind);
    uiState = UIState::Busy;
    if (receiveBtn) receiveBtn->setVisible(false);
    if (videoBtn) videoBtn->setVisible(false);
    removeBox();
    if (doubled) {
        for (Item& reward : rewards) {
            reward.amount *= 2;
            if (data) data->bonusItem(reward.id, reward.amount, kBonusSource);
        }
        updateItemNode();
        scheduleOnce([this](float) { onExitUI("exit"); }, 0.7f, kExitKey);
        return;
    }
    for (std::size_t i = 0; i < rewards.size(); ++i) {
        if (engine::Node* cell = centerPanel ? centerPanel->getChildByName(rewardName(static_cast<int>(i))) : nullptr)
            cell->removeFromParent();
        if (data) data->bonusItem(rewards[i], kBonusSource);
    }
    onExitUI("exit");
}
