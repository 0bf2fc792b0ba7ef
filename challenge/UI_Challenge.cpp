/*
 * Draws the challenge path from the stored record and carries the avatar's step to the next stage.
 * The record holds two positions, index and next; when they differ on entry, the walk clip plays
 * and its end calls openBox. That steps the record on, redraws the nodes and, at certain stages,
 * opens the reward panel. The challenge pointer refers to the storage's own record, so a step made
 * there is seen here without a reload.
 */
#include "challenge/UI_Challenge.h"

#include <algorithm>
#include <string>

#include "core/DateTime.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/Challenge.h"
#include "storage/StorageData.h"

namespace {

const char* const kAvatarFile = "prefabs/Avatar.csb";
const char* const kAvatarAnimFile = "prefabs/AvatarAnim.csb";
constexpr int kLastStage = StorageData::kChallengeStages;
// Caps the countdown at 604800 s, which reads 168:00:00.
constexpr double kMaxLeft = 7 * 86400.0;

// Shared by the help, level and reward panels, so all three open with the same z-order, push mode
// and Cover state.
void pushCover(UI_Base* panel, UIFlag flag, const std::string& data) {
    UiIntent intent;
    intent.flag = flag;
    intent.data = data;
    intent.zOrder = 1000;
    intent.mode = PushMode::AtOnce;
    panel->pushUI(intent, UIState::Cover);
}

} // namespace

void UI_Challenge::initWidgets() {
    UI_Base::initWidgets();
    playBtn = infoPanel ? infoPanel->seekByName("PlayBtn") : nullptr;
    timerText = playBtn ? dynamic_cast<engine::ui::Text*>(playBtn->seekByName("Timer")) : nullptr;
    avatar = infoPanel ? infoPanel->seekByName("Avatar") : nullptr;
    StorageData* data = StorageData::getInstance();
    challenge = data ? &data->getChallenge() : nullptr;
    for (int i = 0; i < kLastStage; ++i) updateLevel(i);
    // Run once by hand, so the button and timer are right before the first tick.
    onUpdateA(0);
    updateBox();
    // updateLevel doubles as a lookup here: the node it returns gives the avatar its place, and an
    // index of kLastStage gives the last box.
    engine::Node* stage = challenge ? updateLevel(challenge->index) : nullptr;
    if (avatar && stage) avatar->setPosition(stage->getPosition());
}

void UI_Challenge::onEnterTransitionCallback() { UI_Base::onEnterTransitionCallback(); }

void UI_Challenge::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    if (!challenge || challenge->index == challenge->next) {
        idleAvatar();
        return;
    }
    uiState = UIState::Busy;
    const engine::RefPtr<UI_Challenge> self(this);
    UITool::playAnimation(kAvatarFile, UITool::formatInt("move%d", challenge->next), avatar, [self] {
        // The walk's end may come after the panel has left the stack.
        const Mgr_Scene* scenes = Mgr_Scene::getInstance();
        if (scenes && scenes->isStacked(self.get()) && self->getUIState() == UIState::Busy) self->openBox();
    });
}

void UI_Challenge::onUpdateA(float) {
    if (!playBtn || !playBtn->isVisible() || !challenge) return;
    // The timer is a child of the button and is hidden with it; later ticks then stop at the
    // visibility check above.
    if (challenge->state == CState::Complete) playBtn->setVisible(false);
    StorageData* data = StorageData::getInstance();
    if (!timerText || !data) return;
    const zone::Timer& timer = data->challengeTimer();
    // Past the end (the day's rollover not run yet) or a damaged timer reads
    // as no time left, never as a negative or out-of-range count.
    const double left = std::clamp(timer.end - timer.current, 0.0, kMaxLeft);
    timerText->setString(DateTime::FormatNormal(static_cast<long>(left)));
}

engine::Node* UI_Challenge::updateLevel(int i) {
    if (!infoPanel) return nullptr;
    if (i == kLastStage) return infoPanel->seekByName("Reward_2");
    engine::Node* stage = infoPanel->seekByName(UITool::formatInt("Level_%d", i));
    // With index 2, Level_0 and Level_1 lose their number and take the new image, while Level_2
    // stays as it is.
    if (stage && challenge && i < challenge->index) {
        if (engine::Node* num = stage->getChildByName("Num")) num->setVisible(false);
        UITool::loadImageView(stage, "challenge(2).png", true);
    }
    return stage;
}

void UI_Challenge::updateBox() {
    if (!infoPanel || !challenge) return;
    // Index 2 or 3 changes the first box only, index 4 and up both.
    if (challenge->index > 1) UITool::loadImageView(infoPanel->seekByName("Reward_0"), "challenge(10).png", true);
    if (challenge->index > 3) UITool::loadImageView(infoPanel->seekByName("Reward_1"), "challenge(10).png", true);
}

void UI_Challenge::openBox() {
    StorageData* data = StorageData::getInstance();
    if (!challenge || !data) return;
    // Kept because nextChallenge may move index: the stage left behind and the one reached both
    // need a redraw.
    const int before = challenge->index;
    data->nextChallenge();
    updateLevel(before);
    updateLevel(challenge->index);
    updateBox();
    // Set before pushCover, so it cannot overwrite the state the push brings.
    uiState = UIState::Idle;
    idleAvatar();
    const int index = challenge->index;
    // These numbers must match the stages rewardCountOf accepts, since the index travels as the
    // panel's data; one unknown there would open a box with no reward.
    if (index == 2 || index == 4 || index == 5) pushCover(this, uiflag::ChallengeReward, std::to_string(index));
}

void UI_Challenge::idleAvatar() {
    // The idle clip loops on the inner figure, while the walk clip is played on the outer avatar
    // node.
    if (engine::Node* figure = avatar ? avatar->getChildByName("Avatar") : nullptr)
        UITool::playAnimation(kAvatarAnimFile, "idle", figure, nullptr, true);
}

void UI_Challenge::onTEnd(Widget* widget) {
    UI_Base::onTEnd(widget);
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "HelpBtn") pushCover(this, uiflag::Tutorial, "challenge");
    else if (name == "PlayBtn") pushCover(this, uiflag::ChallengeLevel, "challenge");
}

void UI_Challenge::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showExitUI();
}
