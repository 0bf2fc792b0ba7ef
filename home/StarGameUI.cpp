/*
 * Lists the stages found by findStarReward and lets the player claim them. initWidgets queues the
 * stages, onUpdate turns one into a cell on each call, and a touch on a cell's button claims it
 * and removes the cell. When the last cell goes, a flag is set and a later onUpdate closes the
 * panel.
 */
#include "home/StarGameUI.h"

#include <vector>

#include "home/StarRewardCell.h"
#include "platform/ui/ListView.h"
#include "platform/ui/Text.h"
#include "scene/UITool.h"
#include "storage/StarReward.h"
#include "storage/StorageData.h"

void StarGameUI::initWidgets() {
    UI_Base::initWidgets();
    queue.clear();
    emptied = false;
    StorageData* data = StorageData::getInstance();
    std::vector<int> found;
    const int stars = data ? data->findStarReward(found) : 0;
    queue.assign(found.begin(), found.end());
    engine::Node* starPanel = infoPanel ? infoPanel->seekByName("StarPanel") : nullptr;
    if (auto* text = dynamic_cast<engine::ui::Text*>(starPanel ? starPanel->getChildByName("Star") : nullptr))
        text->setString(std::to_string(stars));
    listView = rootNode ? dynamic_cast<engine::ui::ListView*>(rootNode->seekByName("ListPanel")) : nullptr;
    if (listView) listView->setScrollBarEnabled(false);
}

void StarGameUI::onUpdate(float dt) {
    UI_Base::onUpdate(dt);
    // Closed only once idle: a claim's popup keeps this panel beneath it.
    if (emptied && uiState == UIState::Idle) {
        emptied = false;
        onTouchKeyBack();
        return;
    }
    if (queue.empty() || !listView) return;
    const int stage = queue.front();
    // Taken off the queue before loading, so a cell whose layout fails is skipped rather than
    // tried again every frame.
    queue.pop_front();
    engine::Node* prefab = UITool::loadCsb(kCellFile);
    auto* panel = dynamic_cast<Widget*>(prefab ? prefab->getChildByName("Panel") : nullptr);
    if (!panel) return;
    // Keeps the cell alive between leaving its prefab and joining the list.
    engine::RefGuard keep(panel);
    panel->removeFromParent();
    listView->pushBackCustomItem(panel);
    if (auto* button = dynamic_cast<Widget*>(panel->getChildByName("ReceiveBtn"))) {
        button->setTouchEnabled(true);
        UITool::addTouchListener(button, [this](engine::Ref* sender, TouchEventType event) { onReceiveTouch(sender, event); });
    }
    // Drawing also puts the stage's index on the button's tag, which the claim reads.
    updateReward(stage, panel);
}

void StarGameUI::updateReward(int stage, Widget* cell) {
    StorageData* data = StorageData::getInstance();
    const zone::StarReward* reward = data ? data->getStarReward(stage) : nullptr;
    if (reward) StarRewardCell::draw(cell, *reward);
}

void StarGameUI::onReceiveTouch(engine::Ref* sender, TouchEventType event) {
    engine::RefGuard keep(this);
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button || !isTouchAvailable()) return;
    UITool::onMenuTouch(button, event, [this, button] {
        // A refused claim leaves the cell in place.
        if (!StarRewardCell::claim(this, button->getTag())) return;
        auto* cell = dynamic_cast<Widget*>(button->getParent());
        // Removing the cell from the list could free it, and the button with it, while the touch
        // is still being handled.
        engine::RefGuard keepCell(cell);
        const std::ptrdiff_t at = listView && cell ? listView->getIndex(cell) : -1;
        if (at >= 0) listView->removeItem(at);
        // The layout's own item stays in the list. Two cells make a count of 3, and claiming both
        // brings it to 1. The queue must be empty too, as more cells may be waiting.
        if (listView && listView->getItemCount() <= 1 && queue.empty()) emptied = true;
    });
}

void StarGameUI::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}
