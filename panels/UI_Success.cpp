/*
 * Plays out a won level as a chain of states, then lets the player leave with the gold. The stars
 * are counted in one by one, statsTask works out what the daily task gains, onUpdate moves the
 * task ring, and a filled stage opens the task panel before the chain ends in Done. The chain
 * starts with uiState at Busy, and setSucState returns it to Idle at the end. Both ways out,
 * gotoGame and gotoMap, pay through grantGold, which pays once, and panels on top are opened
 * through popUI.
 */
#include "panels/UI_Success.h"

#include <cstdio>
#include <cstdlib>

#include "bridge/Mgr_Ads.h"
#include "bridge/Mgr_Social.h"
#include "core/DateTime.h"
#include "game/Mgr_Game.h"
#include "panels/PanelVideo.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/DelayTime.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/StorageData.h"

namespace {

namespace sk = engine::skeletal;

constexpr const char* kStarKey = "UI_Success.star";
constexpr float kFirstStarDelay = 0.2f;
constexpr float kStarInterval = 0.3f;
constexpr float kButtonGrow = 0.3f;
constexpr float kNextDelay = 2.0f;
constexpr float kDoubledWait = 1.0f;
constexpr int kPopupZ = 1001;
constexpr int kFingerZ = 1000;
// Gold grants of the level carry this statistics source.
constexpr int kLevelGoldSource = 2;

// Patterns may hold up to two int conversions; with a single one, b is passed but ignored. Text
// beyond 63 characters is cut off.
std::string printed(const char* pattern, int a, int b = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, a, b);
    return buffer;
}

// A null parent gives null, so lookups can be nested without a check at each level, as for
// "Marker" and its "Text".
engine::Node* childOf(engine::Node* parent, const char* name) { return parent ? parent->seekByName(name) : nullptr; }

void setShown(engine::Node* node, bool shown) {
    if (node) node->setVisible(shown);
}

int levelStars() { return Mgr_Game::getInstance()->getGameInfo().star; }

} // namespace

UI_Success* UI_Success::create(const std::string& name) { return createPanel<UI_Success>(name); }

// The star effects and the finger are taken off their parent here. The finger may already be
// empty, because a tap on the star button clears it.
UI_Success::~UI_Success() {
    for (const auto& effect : starEffects)
        if (effect) effect->removeFromParent();
    if (finger) finger->removeFromParent();
}

// ---------------------------------------------------------------- draws and gains

int UI_Success::drawPercent(int randValue) {
    // The divisor is 2^31, so 1073741824 gives 0.5 and a result of 50. The largest int rounds up
    // to 2^31 as a float and gives 100, which multipleFor still handles in its last case.
    const float fraction = static_cast<float>(randValue) / 2147483648.0f;
    return static_cast<int>(fraction * 100.0f);
}

// With percent spread evenly over 0 to 99, the chances are 40 in 100 for x10, 20 each for x5 and
// x4, and 10 each for x3 and x2.
int UI_Success::multipleFor(int percent) {
    if (percent < 40) return 10;
    if (percent < 60) return 5;
    if (percent < 80) return 4;
    if (percent < 90) return 3;
    return 2;
}

// Maps a task id to the progress this win adds. Three stars, a score of 1200 and no prop used give
// 3, 1, 1200, 1, 1, 1 and 30 for ids 0 to 6. An unknown id gives 0, which makes statsTask skip the
// gain animation.
int UI_Success::taskGainFor(int taskId, int stars, int score, bool usedProp) {
    switch (taskId) {
    case 0: return stars;
    case 1: return usedProp ? 0 : 1;
    case 2: return score;
    case 3: return stars == 3 ? 1 : 0;
    case 4: return 1;
    case 5: return score >= 1000 ? 1 : 0;
    case 6: return stars * 10;
    default: return 0;
    }
}

// ---------------------------------------------------------------- build

void UI_Success::initWidgets() {
    UI_Base::initWidgets();
    StorageData* data = StorageData::getInstance();
    // Decided once while the panel is built; finish reads it to choose whether "next" also goes to
    // the map.
    nextToMap = data && (data->getUnlockLevel() == 13 || data->getChallenge().state == CState::New);

    starBar = dynamic_cast<engine::ui::LoadingBar*>(childOf(infoPanel, "Bar"));
    starTargetText = childOf(infoPanel, "SarTarget");
    goldText = childOf(infoPanel, "Num");
    gold = levelStars() * kGoldPerStar;
    // The multiple is drawn here, so the button shows the same factor that gotoGame applies after
    // the video.
    multiple = multipleFor(drawPercent(std::rand()));

    starBtn = childOf(infoPanel, "StarBtn");
    starMarkerText = childOf(childOf(starBtn, "Marker"), "Text");
    videoBtn = childOf(infoPanel, "VideoBtn");
    nextBtn = childOf(infoPanel, "NextBtn");
    // Both buttons start at scale 0 and stay invisible until onEnterUICallback grows them.
    if (videoBtn) videoBtn->setScale(0);
    if (nextBtn) nextBtn->setScale(0);
    UITool::setText(childOf(videoBtn, "Mul"), printed("x%d", multiple));
    UITool::setText(childOf(infoPanel, "Level"), UITool::formatText("Level", Mgr_Game::getInstance()->getLevel()));
    updateGold();

    initTask();
    updateStarReward();
    // Nothing follows from the answer.
    Mgr_Ads::getInstance()->showInterstitialAds(1, nullptr);
}

void UI_Success::initTask() {
    listView = dynamic_cast<engine::ui::ListView*>(childOf(uiPanel, "LUListView"));
    if (!listView) return;
    listView->setScrollBarEnabled(false);
    StorageData* data = StorageData::getInstance();
    // An existing item is kept, so a second call does not add another one to the list.
    if (!data || taskItem) return;
    const zone::DailyTask& task = data->getTask();
    if (task.state == CState::Finished || task.state == CState::Locked) return;

    taskItem = engine::ui::ImageView::create("main(14).png", engine::ui::TextureResType::PLIST);
    if (!taskItem) return;
    taskItem->setTouchEnabled(true);
    taskItem->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onMenuTouch(sender, type); });
    // onMenuTouch passes this tag to popUI as the flag of the panel to open.
    taskItem->setTag(kTaskItemTag);
    listView->pushBackCustomItem(taskItem);

    const engine::Vec2 middle(76.5f, 76.5f);
    if (engine::Sprite* ring = engine::Sprite::createWithSpriteFrameName("main(13).png")) {
        taskProgress = engine::ProgressTimer::create(ring);
        if (taskProgress) {
            taskProgress->setType(engine::ProgressTimer::Type::RADIAL);
            // An index outside the stage list shows an empty ring instead of reading past the
            // list.
            const bool inRange = task.index >= 0 && task.index < static_cast<int>(task.infos.size());
            taskProgress->setPercentage(inRange ? static_cast<float>(task.infos[task.index].shown) : 0.0f);
            taskProgress->setPosition(middle);
            taskItem->addChild(taskProgress);
        }
    }
    if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(printed("taskIcon(%d).png", task.id))) {
        icon->setPosition(middle);
        icon->setScale(0.5f);
        taskItem->addChild(icon);
    }
    taskMarker = UITool::loadCsb(kMarkerFile);
    if (taskMarker) {
        taskMarker->setPosition(engine::Vec2(125, 130));
        taskItem->addChild(taskMarker);
    }
    if (engine::Node* timer = UITool::loadCsb(kTimerFile)) {
        timer->setPosition(engine::Vec2(76.5f, -20));
        taskItem->addChild(timer);
        taskTimerText = childOf(timer, "Text");
    }
}

void UI_Success::updateStarReward() {
    StorageData* data = StorageData::getInstance();
    const zone::StarReward* stage = data ? data->currentStarReward() : nullptr;
    if (!stage) return;
    UITool::setText(starTargetText, printed("%d/%d", stage->amount, stage->target));
    // An amount of 3 with a target of 10 gives 30 percent. A target of zero or less shows a full
    // bar and avoids the division.
    if (starBar) starBar->setPercent(stage->target > 0 ? stage->amount * 100.0f / stage->target : 100.0f);
}

void UI_Success::updateGold() { UITool::setText(goldText, std::to_string(gold)); }

// The marker, timer text and ring are children of the item, so their pointers are cleared along
// with it; onUpdate and onUpdateA test them before use.
void UI_Success::removeTask() {
    if (listView && taskItem) listView->removeItem(listView->getIndex(taskItem));
    taskItem = nullptr;
    taskTimerText = nullptr;
    taskMarker = nullptr;
    taskProgress = nullptr;
}

// ---------------------------------------------------------------- the win played out

void UI_Success::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    // Busy lasts through the whole chain of stars and task gain, until setSucState reaches
    // Passing.
    uiState = UIState::Busy;
    sucState = Stars;
    // Centres the row for the number of stars: three stars start at 430 - 85 * 3 = 175, and the
    // next two land at 325 and 475.
    starOrigin = engine::Vec2(430.0f - 85.0f * static_cast<float>(levelStars()), 540.0f);
    scheduleOnce([this](float dt) { startStarEffect(dt); }, kFirstStarDelay, kStarKey);
    // The video button grows at once, while the next button waits for kNextDelay first.
    if (videoBtn) videoBtn->runAction(engine::ScaleTo::create(kButtonGrow, 1));
    if (nextBtn)
        nextBtn->runAction(engine::Sequence::create(
            {engine::DelayTime::create(kNextDelay), engine::ScaleTo::create(kButtonGrow, 1)}));
}

void UI_Success::startStarEffect(float) {
    engine::RefGuard keep(this);
    // Each run adds one star and schedules the next, so three stars take four runs, the last of
    // which moves on to the task. A level with no stars gets there on the first run.
    if (starCount >= levelStars()) {
        sucState = TaskGain;
        statsTask();
        return;
    }
    sk::ArmatureDisplay* effect = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("StarBomb");
    if (effect && infoPanel) {
        if (sk::Animation* anim = effect->getAnimation()) anim->play("show", 1);
        effect->setPosition(starOrigin + engine::Vec2(150.0f * static_cast<float>(starCount), 0));
        effect->setScale(1.2f);
        infoPanel->addChild(effect);
        starEffects.emplace_back(effect);
    }
    // The star is counted even if its effect could not be built; otherwise the chain would never
    // reach the task step.
    ++starCount;
    StorageData* data = StorageData::getInstance();
    if (data && data->addStar(1) == CState::Complete) tipComplete();
    updateStarReward();
    scheduleOnce([this](float dt) { startStarEffect(dt); }, kStarInterval, kStarKey);
}

void UI_Success::tipComplete() {
    // Several stars can report a complete stage in one win, and this check keeps it to one finger.
    if (finger || !starBtn || !infoPanel) return;
    finger = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Finger");
    if (!finger) return;
    if (sk::Animation* anim = finger->getAnimation()) {
        if (sk::AnimationState* state = anim->play("idle")) state->timeScale = 0.25f;
    }
    finger->setPosition(starBtn->getPosition());
    infoPanel->addChild(finger.get(), kFingerZ);
    UITool::playAnimation(kStarBtnFile, "idle", starBtn, nullptr, true);
}

void UI_Success::statsTask() {
    StorageData* data = StorageData::getInstance();
    // The gain stays 0 unless the daily task is active, and a gain of 0 goes straight to Passing.
    taskGain = 0;
    if (data && data->getTask().state == CState::Active) {
        const Mgr_Game* game = Mgr_Game::getInstance();
        taskGain = taskGainFor(data->getTask().id, levelStars(), game->getTotalScore(), game->isUsedProp());
    }
    engine::Node* goal = taskGain != 0 && uiPanel ? UITool::loadCsb(kTaskGoalFile) : nullptr;
    if (!goal) {
        setSucState(Passing);
        return;
    }
    const int taskId = data->getTask().id;
    UITool::loadImageView(childOf(goal, "Icon"), printed("taskIcon(%d).png", taskId));
    UITool::setText(childOf(goal, "Amount"), printed("+%d", taskGain));
    uiPanel->addChild(goal);
    goal->setScale(0.8f);
    // The goal starts near the task item. The item's origin is taken to world space, offset, and
    // brought back into uiPanel's space, since the two nodes have different parents. Without an
    // item, uiPanel's own origin is used.
    const engine::Vec2 from = taskItem ? taskItem->convertToWorldSpace(engine::Vec2::ZERO)
                                       : uiPanel->convertToWorldSpace(engine::Vec2::ZERO);
    goal->setPosition(uiPanel->convertToNodeSpace(from + engine::Vec2(160, -160)));
    // The callback holds its own reference, so the goal still exists when it is removed there.
    engine::RefPtr<engine::Node> held(goal);
    UITool::playAnimation(kTaskGoalFile, "show", goal, [this, held] {
        engine::RefGuard keep(this);
        held->removeFromParent();
        sucState = TaskRing;
        // The gain is stored once the animation has ended; onUpdate then has a running task to
        // move the ring for.
        if (StorageData* store = StorageData::getInstance()) store->collectTask(taskGain, 1);
    });
}

void UI_Success::onUpdate(float) {
    if (sucState != TaskRing) return;
    StorageData* data = StorageData::getInstance();
    zone::TaskInfo* running = data ? data->findRunningTask() : nullptr;
    // The ring moves one point per update for as long as a running task is found. Reaching 100,
    // the step where before is 99, plays the reward sound and marks the stage as filled.
    if (running) {
        const int before = running->shown;
        running->shown = before + 1;
        if (taskProgress) taskProgress->setPercentage(static_cast<float>(running->shown));
        if (before >= 99) {
            if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Reward, 0.5f);
            stageFilled = true;
        }
        return;
    }
    if (!stageFilled) {
        setSucState(Passing);
        return;
    }
    // The state is set before the panel opens because onShowUI looks for TaskPanel when this panel
    // is shown again, and ends the chain from there.
    sucState = TaskPanel;
    // A task panel that cannot be opened would never show this one again.
    if (!popUI(uiflag::Task, kPopupZ)) setSucState(Passing);
}

// Passing is not a resting state: it turns into Done at once, and uiState is Idle before the
// rating panel is tried.
void UI_Success::setSucState(int state) {
    sucState = state;
    if (state != Passing) return;
    sucState = Done;
    uiState = UIState::Idle;
    if (Mgr_Social::getInstance()->isReadyRate()) popUI(uiflag::Rate, kPopupZ);
}

void UI_Success::onShowUI(const UiIntent& intent) {
    engine::RefGuard keep(this);
    UI_Base::onShowUI(intent);
    if (sucState == TaskPanel) setSucState(Passing);
}

void UI_Success::onUpdateA(float) {
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    if (taskItem) {
        const zone::DailyTask& task = data->getTask();
        // A task can finish while this panel is open, and its item is then taken off the list.
        if (task.state == CState::Finished) {
            removeTask();
        } else if (task.state != CState::Locked) {
            const double left = task.timer.end - task.timer.current;
            // Time that has run out is shown as zero, not as a negative value.
            UITool::setText(taskTimerText, DateTime::FormatNormal(static_cast<long>(left > 0 ? left : 0)));
            setShown(taskMarker, data->findTask() != -1);
        }
    }
    if (engine::Node* marker = childOf(starBtn, "Marker")) {
        const int claimable = data->haveStarReward();
        marker->setVisible(claimable > 0);
        if (claimable > 0) UITool::setText(starMarkerText, std::to_string(claimable));
    }
}

// ---------------------------------------------------------------- taps and the ways out

bool UI_Success::popUI(UIFlag flag, int zOrder) {
    engine::RefGuard keep(this);
    UiIntent intent;
    intent.flag = flag;
    intent.zOrder = zOrder;
    intent.globalZOrder = 0;
    intent.mode = PushMode::AtOnce;
    const UIState before = uiState;
    pushUI(intent, UIState::Cover);
    // Success is judged by uiState: anything but Idle after pushUI means a panel is opening. On
    // failure the earlier state returns, so a Busy chain does not become open to taps.
    if (uiState != UIState::Idle) return true;
    // Nothing opened: the panel keeps the state it had.
    uiState = before;
    return false;
}

void UI_Success::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "VideoBtn") {
        // Busy holds until the video is answered; any result but success makes the buttons usable
        // again.
        uiState = UIState::Busy;
        PanelVideo::request(this, AdPlacement::Double, [this](int result) {
            if (result == VideoResult::Success) gotoGame(true);
            else uiState = UIState::Idle;
        });
    } else if (name == "NextBtn") {
        uiState = UIState::Busy;
        gotoGame(false);
    } else if (name == "HomeBtn") {
        uiState = UIState::Busy;
        gotoMap(false);
    } else if (name == "Star") {
        StorageData* data = StorageData::getInstance();
        if (!data || data->haveStarReward() <= 0) return;
        if (finger) {
            // The hint has done its work once the button is tapped, so the finger goes and "hide"
            // follows the "idle" clip from tipComplete.
            finger->removeFromParent();
            finger.reset();
        }
        if (starBtn) {
            starBtn->stopAllActions();
            UITool::playAnimation(kStarBtnFile, "hide", starBtn);
        }
        popUI(uiflag::StarGame, kPopupZ);
    } else if (name == "ThemeBtn") {
        popUI(uiflag::ThemeGame, kPopupZ);
    }
}

void UI_Success::onMenuTouch(engine::Ref* sender, TouchEventType type) {
    if (!isTouchAvailable()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    switch (type) {
    case TouchEventType::BEGAN:
        UITool::onTouchDown(node);
        if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Click, 0.5f);
        break;
    case TouchEventType::ENDED:
        UITool::onTouchUp(node);
        popUI(node ? node->getTag() : kTaskItemTag, kPopupZ);
        break;
    case TouchEventType::CANCELED: UITool::onTouchUp(node); break;
    default: break;
    }
}

void UI_Success::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    uiState = UIState::Busy;
    gotoMap(false);
}

void UI_Success::grantGold() {
    // The flag keeps a second call from paying again.
    if (goldGranted) return;
    goldGranted = true;
    if (StorageData* data = StorageData::getInstance()) data->bonusItem(ItemID::Gold, gold, kLevelGoldSource);
}

void UI_Success::gotoGame(bool doubled) {
    engine::RefGuard keep(this);
    if (doubled) {
        // The multiplication must come before grantGold, which pays the current value: 30 gold
        // with a multiple of 4 is paid as 120.
        gold *= multiple;
        updateGold();
    }
    grantGold();
    setHandBack("next");
    if (!doubled) {
        finish();
        return;
    }
    // The wait leaves the multiplied amount on screen before the panel goes.
    runAction(engine::Sequence::create({engine::DelayTime::create(kDoubledWait), engine::CallFunc::create([this] {
                                            engine::RefGuard hold(this);
                                            finish();
                                        })}));
}

void UI_Success::finish() {
    if (nextToMap) Mgr_Game::getInstance()->gotoMap(false);
    onExitUI("exit");
}

void UI_Success::gotoMap(bool flag) {
    // Held because leaving for the map and exiting could otherwise release the panel between these
    // calls.
    engine::RefGuard keep(this);
    Mgr_Game::getInstance()->gotoMap(flag);
    grantGold();
    onExitUI("exit");
}

void UI_Success::onExitUI(const std::string& name) {
    engine::RefGuard keep(this);
    // The base exit runs first, and the guard keeps the panel valid until the music has been
    // resumed.
    UI_Base::onExitUI(name);
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->resumePlayingMusic(Music::Main);
}
