/*
 * Builds a long ladder of reward cells over several frames and redraws a cell when its reward is
 * claimed. initWidgets sizes the bar and the scroll view, scrolls to the current stage and sets
 * the build cursor; onUpdate then moves that cursor until it leaves the ladder. Taps on a cell's
 * button go through onReceiveTouch to the claim, then back to updateReward, which serves both
 * building and redrawing.
 */
#include "home/UI_Star.h"

#include <algorithm>

#include "home/StarRewardCell.h"
#include "platform/scene/Director.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/StarReward.h"
#include "storage/StorageData.h"

namespace {
constexpr int kCellsPerFrame = 2;
const char* const kCellName = "StarCell";

// The inner container also holds the bar, so a tag alone is not a cell.
engine::Node* findCell(engine::Node* inner, int stage) {
    for (engine::Node* child : inner->getChildren())
        if (child->getTag() == stage && child->getName() == kCellName) return child;
    return nullptr;
}
} // namespace

float UI_Star::barFraction(int stars) {
    const float s = static_cast<float>(stars);
    // The first 30 stars fill at half the rate of the later ones. For example, 1200 stars give 0.5
    // - 0.0083 = 0.4917, about 9441 units of the bar, and from 2420 stars the clamp holds it at
    // full.
    const float f = stars <= 30 ? s / 4800.0f : s / 2400.0f - 0.0083f;
    return std::clamp(f, 0.0f, 1.0f);
}

void UI_Star::initWidgets() {
    UI_Base::initWidgets();
    StorageData* data = StorageData::getInstance();
    // The count must be set before scrollTo below, which divides by it.
    cellCount = data ? static_cast<int>(data->getStarRewards().size()) : 0;
    const int stars = data ? data->starAmount() : 0;
    engine::Node* panel = uiPanel;
    if (engine::Node* starPanel = panel ? panel->seekByName("StarPanel") : nullptr) {
        if (auto* text = dynamic_cast<engine::ui::Text*>(starPanel->getChildByName("Star")))
            text->setString(std::to_string(stars));
    }
    viewPanel = panel ? dynamic_cast<engine::ui::ScrollView*>(panel->seekByName("ViewPanel")) : nullptr;
    if (viewPanel) {
        if (auto* back = dynamic_cast<Widget*>(viewPanel->seekByName("BarImg"))) {
            // With content adaptation left on, the widget would take its image's own size instead
            // of the one set next.
            back->ignoreContentAdaptWithSize(false);
            back->setContentSize(engine::Size(55, kBarHeight + 10));
        }
        barImg = dynamic_cast<engine::ui::ImageView*>(viewPanel->seekByName("Bar"));
    }
    if (barImg) {
        barImg->ignoreContentAdaptWithSize(false);
        barImg->setContentSize(engine::Size(45, barFraction(stars) * kBarHeight));
    }
    if (viewPanel) {
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        viewPanel->setScrollBarEnabled(false);
        viewPanel->setContentSize(engine::Size(1080, visible.height));
        // Both sizes must be in place before the scroll at the end, as a percentage refers to the
        // inner height beyond the visible part.
        viewPanel->setInnerContainerSize(engine::Size(visible.width, kInnerHeight));
    }
    buildDir = scrollTo(0, -1);
    // Building upward starts at cell 0, downward at the last one. An empty ladder starts at 0,
    // which onUpdate finds out of range, ending the build.
    cellCursor = buildDir == 1 ? 0 : cellCount - 1;
}

int UI_Star::scrollTo(float seconds, int stage) {
    const StorageData* data = StorageData::getInstance();
    if (stage == -1) stage = data ? data->getStar().current : 0;
    // Stage 60 of 80 gives p = 75 and d = 72: the view goes to 28 percent from the top and cells
    // are built downward. Stage 40 gives d = 47, so 53 percent and upward. The 3 percent taken off
    // scrolls slightly below the stage, and small values stop at 0.
    const int p = cellCount > 0 ? stage * 100 / cellCount : 0;
    const int d = p < 3 ? 0 : p - 3;
    if (viewPanel) viewPanel->scrollToPercentVertical(static_cast<float>(100 - d), seconds, true);
    return d > 50 ? -1 : 1;
}

void UI_Star::onUpdate(float dt) {
    UI_Base::onUpdate(dt);
    if (buildDir == 0) return;
    for (int built = 0; built < kCellsPerFrame; ++built) {
        // Running off either end finishes the build; a zero direction makes later frames return
        // early.
        if (cellCursor < 0 || cellCursor >= cellCount) {
            buildDir = 0;
            return;
        }
        updateReward(cellCursor, true);
        cellCursor += buildDir;
    }
}

void UI_Star::updateReward(int stage, bool first) {
    StorageData* data = StorageData::getInstance();
    const zone::StarReward* reward = data ? data->getStarReward(stage) : nullptr;
    if (!reward || !viewPanel) return;
    engine::Node* inner = viewPanel->getInnerContainer();
    engine::Node* cell = findCell(inner, stage);
    if (!cell) {
        // Even and odd stages use different layouts, and the enter animation below must come from
        // the same file.
        cell = UITool::loadCsb(stage % 2 == 0 ? kCellFile : kCellFileB);
        if (!cell) return;
        cell->setName(kCellName);
        cell->setTag(stage);
        // Stages rise from the bottom, 240 units apart: stage 3 stands at y 400 + 720 = 1120.
        cell->setPosition(engine::Vec2(648.5f, 400.0f + 240.0f * static_cast<float>(stage)));
        inner->addChild(cell);
        if (first) UITool::playAnimation(stage % 2 == 0 ? kCellFile : kCellFileB, "enter", cell);
    }
    Widget* button = StarRewardCell::draw(cell, *reward);
    // The listener is attached on the first build alone, so a redraw after a claim does not
    // register the button again.
    if (button && first) {
        button->setTouchEnabled(true);
        UITool::addTouchListener(button, [this](engine::Ref* sender, TouchEventType event) { onReceiveTouch(sender, event); });
    }
}

void UI_Star::onReceiveTouch(engine::Ref* sender, TouchEventType event) {
    // The panel is held while the touch runs, in case the claim leads to its removal.
    engine::RefGuard keep(this);
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button || !isTouchAvailable()) return;
    UITool::onMenuTouch(button, event, [this, button] {
        const int stage = button->getTag();
        // The cell is redrawn only if the claim succeeds.
        if (StarRewardCell::claim(this, stage)) updateReward(stage, false);
    });
}

void UI_Star::onTEnd(Widget* widget) {
    // A null widget yields an empty name, which matches no button.
    const std::string& name = widget ? widget->getName() : std::string();
    if (name == "ExitBtn") onTouchKeyBack();
    else if (name == "Home") scrollTo(0.2f, -1);
}

void UI_Star::onTouchKeyBack() {
    if (!isTouchAvailable()) return;
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->showExitUI();
}

void UI_Star::onEnterUICallback() { UI_Base::onEnterUICallback(); }

void UI_Star::onEnter() { UI_Base::onEnter(); }
