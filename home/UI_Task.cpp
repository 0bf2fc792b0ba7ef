/*
 * Lays out the daily task and its stage boxes, then keeps them in step with the saved record. A
 * tap on the main button sends the first claimable stage to the reward box as text; the same kind
 * of text coming back through onShowUI redraws that box and the button. The per-stage vector,
 * filled by initWidgets and emptied by onExit, links stage numbers to armatures. The timer text
 * and the self-closing are driven from onUpdateA.
 */
#include "home/UI_Task.h"

#include <algorithm>
#include <cstdlib>

#include "core/DateTime.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"
#include "storage/StorageDataShared.h"

namespace {

namespace sk = engine::skeletal;

// Lookups accept a null parent, so chained searches through a missing layout node end in null.
engine::Node* child(engine::Node* node, const char* name) { return node ? node->seekByName(name) : nullptr; }

engine::ui::Text* textOf(engine::Node* node, const char* name) {
    return dynamic_cast<engine::ui::Text*>(child(node, name));
}

std::string text(const std::string& key) {
    const LocalData* texts = LocalData::getInstance();
    // Without the text table the key itself is shown.
    return texts ? texts->getText(key) : key;
}

// The current stage, when the record has one there.
const zone::TaskInfo* currentStage(const zone::DailyTask& task) {
    if (task.index < 0 || task.index >= static_cast<int>(task.infos.size())) return nullptr;
    return &task.infos[static_cast<std::size_t>(task.index)];
}

// A stage index handed back in decimal; -1 for anything else.
int stageOf(const std::string& data) {
    char* end = nullptr;
    const long value = std::strtol(data.c_str(), &end, 10);
    // The whole string must be a number: "12" gives 12, while "12a", "-3" and "1001" give -1. The
    // upper limit also keeps the cast to int in range.
    if (data.empty() || !end || *end != '\0' || value < 0 || value > 1000) return -1;
    return static_cast<int>(value);
}

} // namespace

// Just the pointers are dropped here; detaching and disposing of the armatures is done by
// removeBoxes as the panel exits.
UI_Task::~UI_Task() { boxes.clear(); }

int UI_Task::boxX(long long cumulative, long long target) {
    // An empty target would divide by zero, so the box goes to the bar's left end.
    if (target == 0) return kBarLeft;
    // A damaged record's sums may point past either end of the bar.
    const long long along = std::clamp<long long>(kBarLength * cumulative / target, 0, kBarLength);
    return kBarLeft + static_cast<int>(along);
}

void UI_Task::initWidgets() {
    UI_Base::initWidgets();
    StorageData* data = StorageData::getInstance();
    if (!data || !infoPanel) return;
    const zone::DailyTask& task = data->getTask();

    if (engine::ui::Text* name = textOf(infoPanel, "Name")) name->setString(text(UITool::formatInt("TaskName_%d", task.id)));
    if (engine::ui::Text* info = textOf(infoPanel, "Info")) {
        const zone::TaskInfo* stage = currentStage(task);
        // Without a stage there is nothing left to count: the layout's text stays.
        if (task.state == CState::Active && stage) {
            const std::string pattern = text(UITool::formatInt("TaskInfo_%d", task.id));
            // The pattern receives the amount left first and the stage number second, counted from
            // 1 for display.
            info->setString(UITool::formatInt(pattern, storagedata::sub(stage->target, stage->amount), task.index + 1));
        } else if (task.state == CState::Complete) {
            info->setString(text("TaskComplete"));
        }
    }
    timerText = textOf(infoPanel, "Timer");
    const std::string icon = UITool::formatInt("taskIcon(%d).png", task.id);
    UITool::loadImageView(child(infoPanel, "Icon"), icon, false);
    UITool::loadImageView(child(infoPanel, "SmallIcon"), icon, false);
    if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(child(infoPanel, "Bar")))
        bar->setPercent(task.target > 0 ? static_cast<float>(task.amount) * 100.0f / static_cast<float>(task.target) : 0);

    operaBtn = child(infoPanel, "OperaBtn");
    operaText = textOf(operaBtn, "Text");
    if (operaBtn) UITool::playJellyEffectA(operaBtn, 2.0f, 0.05f);
    if (engine::Node* light = child(infoPanel, "Light")) UITool::playAnimation(kLightFile, "idle", light, nullptr, true);

    // Boxes from an earlier run are taken down first, so that a repeated setup leaves no
    // duplicates.
    removeBoxes();
    long long cumulative = 0;
    for (std::size_t i = 0; i < task.infos.size(); ++i) {
        // Boxes stand at running totals. Stage targets 10, 20 and 30 in a task of 60 give sums 10,
        // 30 and 60, hence x 202, 367 and 614.
        cumulative += task.infos[i].target;
        sk::ArmatureDisplay* box =
            sk::ArmatureFactory::getInstance()->buildArmatureDisplay(UITool::formatInt("TaskBox%d", static_cast<int>(i)));
        // A null is stored too, so that the vector index stays equal to the stage number.
        boxes.push_back(box);
        if (!box) continue;
        box->setScale(0.35f + 0.03f * static_cast<float>(i));
        box->setPosition(engine::Vec2(static_cast<float>(boxX(cumulative, task.target)), kBoxY));
        infoPanel->addChild(box);
        // This must follow the push, because updateBox finds the armature through the vector.
        updateBox(static_cast<int>(i));
    }
    updateOperaText();
}

void UI_Task::updateBox(int stage) {
    StorageData* data = StorageData::getInstance();
    // A stage of -1 from unreadable data, a stage without an armature and a call after the boxes
    // were removed all end here.
    if (!data || stage < 0 || stage >= static_cast<int>(boxes.size()) || !boxes[static_cast<std::size_t>(stage)]) return;
    const zone::DailyTask& task = data->getTask();
    if (stage >= static_cast<int>(task.infos.size())) return;
    sk::Animation* animation = boxes[static_cast<std::size_t>(stage)]->getAnimation();
    if (!animation) return;
    // The animation follows the saved state, so calling this again after a claim is enough to
    // refresh the box.
    const int state = task.infos[static_cast<std::size_t>(stage)].state;
    if (state == CState::Opened) animation->play("opened", 1);
    else if (state == CState::Complete) animation->play("complete", -1);
    else animation->play("idle", -1);
}

void UI_Task::updateOperaText() {
    const StorageData* data = StorageData::getInstance();
    if (!operaText || !data) return;
    // The label uses the same findTask test as the tap handler, so "Receive" appears when a tap
    // would open a reward.
    operaText->setString(text(data->findTask() == -1 ? "Continue" : "Receive"));
}

void UI_Task::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "ExitBtn") {
        onTouchKeyBack();
    } else if (name == "OperaBtn") {
        const StorageData* data = StorageData::getInstance();
        const int stage = data ? data->findTask() : -1;
        // With nothing to claim, the button acts as a delayed close.
        if (stage == -1) {
            delayExitUI(kExitDelay);
            return;
        }
        UiIntent intent;
        // The stage travels as decimal text, the form stageOf reads when data comes back.
        intent.data = std::to_string(stage);
        intent.zOrder = kPopupZ;
        intent.globalZOrder = 0;
        intent.flag = uiflag::RewardBox;
        intent.mode = PushMode::AtOnce;
        pushUI(intent, UIState::Cover);
    }
}

void UI_Task::onShowUI(const UiIntent& intent) {
    UI_Base::onShowUI(intent);
    // Empty data names no stage, so neither the box nor the button needs a redraw.
    if (intent.data.empty()) return;
    updateBox(stageOf(intent.data));
    updateOperaText();
}

void UI_Task::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void UI_Task::onUpdateA(float) {
    StorageData* data = StorageData::getInstance();
    if (!data) return;
    // The clamp shows zero instead of a negative time once the timer has run out.
    if (timerText) timerText->setString(DateTime::FormatNormal(std::max(0L, storagedata::remaining(data->taskTimer()))));
    // Closes itself once idle after the last stage reward.
    if (data->getTask().state == CState::Finished) onTouchKeyBack();
}

void UI_Task::onExit() {
    UI_Base::onExit();
    removeBoxes();
}

void UI_Task::removeBoxes() {
    for (sk::ArmatureDisplay* box : boxes) {
        if (!box) continue;
        // Removal from the parent may drop the last reference, and dispose still has to run on the
        // box afterwards.
        engine::RefGuard keep(box);
        box->removeFromParent();
        box->dispose();
    }
    // Clearing leaves no stale pointers for updateBox or a second removal.
    boxes.clear();
}
