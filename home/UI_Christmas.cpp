/*
 * Keeps the event panel in step with the stored event record and turns touches into claims.
 * initWidgets takes a pointer to that record, and the update methods draw the free box and the two
 * rewards from it. A claim goes to StorageData::receiveChristmas first; only when that accepts is
 * anything granted and the matching part redrawn. Each redraw also runs updateFinger, so the
 * finger follows what findChristmas names next.
 */
#include "home/UI_Christmas.h"

#include <cstdio>

#include "core/DateTime.h"
#include "game/Mgr_Game.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

namespace {

constexpr int kBoxSource = 2;
// The rewards are nodes "Reward_0" and "Reward_1". onTEnd matches those two names one by one, so
// raising this count also needs a new branch there.
constexpr int kRewardCount = 2;

// Without a LocalData instance the key itself is shown, so a label is never left without text.
std::string text(const char* key) {
    const LocalData* texts = LocalData::getInstance();
    return texts ? texts->getText(key) : key;
}

std::string rewardName(int index) { return "Reward_" + std::to_string(index); }

} // namespace

UI_Christmas::~UI_Christmas() { dropFinger(); }

// Any state other than Received or Available counts as still in progress. With target 20 and
// amount 13, a format of "Pass %d levels" becomes "Pass 7 levels".
std::string UI_Christmas::rewardText(int state, int target, int amount) {
    if (state == CState::Received) return text("Received");
    if (state == CState::Available) return text("ClickReceive");
    // The format comes from the language files: only its one number is filled in.
    const std::string format = text("CompleteLvl");
    const std::size_t at = format.find("%d");
    const std::string left = std::to_string(target - amount);
    // Skipping two characters drops "%d" itself. A format without it is returned whole, with no
    // number.
    return at == std::string::npos ? format : format.substr(0, at) + left + format.substr(at + 2);
}

void UI_Christmas::initWidgets() {
    UI_Base::initWidgets();
    engine::Node* free = infoPanel ? infoPanel->seekByName("Free") : nullptr;
    timerText = free ? free->seekByName("Timer") : nullptr;
    boxImg = free ? free->seekByName("Box") : nullptr;
    // Set before the first updates, because they draw nothing from a null record.
    if (StorageData* data = StorageData::getInstance()) record = &data->getChristmas();
    updateFree();
    for (int i = 0; i < kRewardCount; ++i) updateReward(i);
    updateFinger();
}

// The box has two looks: Ready invites a touch, while every other state shows the time left, end
// minus current, over the claimed picture.
void UI_Christmas::updateFree() {
    updateFinger();
    if (!record) return;
    if (record->reward_timer.state == CState::Ready) {
        UITool::loadImageView(boxImg, "Box_Locked.png");
        UITool::setText(timerText, text("ClickReceive"));
    } else {
        const zone::Timer& t = record->reward_timer;
        UITool::setText(timerText, DateTime::FormatNormal(static_cast<long>(t.end - t.current)));
        UITool::loadImageView(boxImg, "Box_Claimed.png");
    }
}

// The finger is refreshed even when the index is rejected. The bound is the size of the stored
// list, not kRewardCount, so a shorter list leaves the remaining rewards as the layout has them.
void UI_Christmas::updateReward(int index) {
    updateFinger();
    if (!record || index < 0 || index >= static_cast<int>(record->infos.size())) return;
    engine::Node* node = infoPanel ? infoPanel->seekByName(rewardName(index)) : nullptr;
    const zone::TaskInfo& info = record->infos[static_cast<std::size_t>(index)];
    if (node) UITool::setText(node->seekByName("Info"), rewardText(info.state, info.target, info.amount));
}

void UI_Christmas::initFinger() {
    finger = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay("Finger");
    if (!finger || !infoPanel) return;
    // This reference is the panel's own, on top of the one addChild takes; dropFinger gives it
    // back.
    finger->retain();
    if (engine::skeletal::Animation* anim = finger->getAnimation()) anim->play("idle");
    infoPanel->addChild(finger, 100);
}

// findChristmas answers -2 for nothing to take, -1 for the free box, or a reward's index: 1 leads
// to "Reward_1". The finger is built on first need and hidden when there is no target node.
void UI_Christmas::updateFinger() {
    if (!finger) initFinger();
    if (!finger) return;
    const StorageData* data = StorageData::getInstance();
    const int next = data ? data->findChristmas() : -2;
    engine::Node* target = nullptr;
    if (next != -2 && infoPanel) target = infoPanel->seekByName(next == -1 ? "Free" : rewardName(next));
    finger->setVisible(target != nullptr);
    // The finger is a child of infoPanel, so it lands 200 units to the right of the target's own
    // position.
    if (target) finger->setPosition(target->getPosition() + engine::Vec2(200, 0));
}

// Runs from both onExit and the destructor. Clearing the pointer makes the second call do nothing,
// so the reference is released once.
void UI_Christmas::dropFinger() {
    if (!finger) return;
    finger->removeFromParent();
    finger->release();
    finger = nullptr;
}

void UI_Christmas::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    StorageData* data = StorageData::getInstance();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "Free") {
        // The index -1 stands for the free box, as in findChristmas. A refused claim leaves before
        // any item is added or shown.
        if (!data || !data->receiveChristmas(-1)) return;
        const LocalData* texts = LocalData::getInstance();
        if (Mgr_Game* game = Mgr_Game::getInstance(); game && texts)
            if (const rapidjson::Value& event = texts->getEvent("christmas"); event.IsObject() && event.HasMember("free_reward"))
                game->addItem(event["free_reward"], kBoxSource);
        Mgr_Scene::getInstance()->showGetItemUI(1005);
        updateFree();
    } else if (name == "Reward_0") {
        takeReward(0);
    } else if (name == "Reward_1") {
        takeReward(1);
    }
}

void UI_Christmas::takeReward(int index) {
    StorageData* data = StorageData::getInstance();
    // Claimed before the theme is unlocked, so a refusal unlocks nothing and opens no notice.
    if (!data || !data->receiveChristmas(index)) return;
    updateReward(index);
    data->unlockTheme(0, index == 0 ? zone::ThemeType::EventBg : zone::ThemeType::EventTile);
    Mgr_Scene::getInstance()->showNewThemeUI(index == 0 ? "sbgIcon(0).png" : "stileIcon(0).png", this, PushMode::AtOnce,
                                             UIState::Cover);
}

void UI_Christmas::onUpdateA(float) {
    if (!record) return;
    // Rewrites the countdown only while the timer runs; in the Ready state the "ClickReceive" text
    // from updateFree must stay.
    if (record->reward_timer.state == CState::Active) {
        const zone::Timer& t = record->reward_timer;
        UITool::setText(timerText, DateTime::FormatNormal(static_cast<long>(t.end - t.current)));
    }
    if (record->state == CState::Finished) delayExitUI(0.2f);
}

void UI_Christmas::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    fromUiIntent.data = "none";
    onExitUI("exit");
}

void UI_Christmas::onExit() {
    dropFinger();
    UI_Base::onExit();
}
