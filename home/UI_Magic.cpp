/*
 * Shows the panel, or passes a level it was opened with to the Level tab and closes, and adds
 * press feedback and a slide animation for its nodes.
 */
#include "home/UI_Magic.h"

#include <charconv>

#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/MoveBy.h"
#include "platform/scene/actions/Sequence.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"

void UI_Magic::onClear(bool construct) {
    UI_Base::onClear(construct);
    makeNodes.clear();
}

bool UI_Magic::isLevelData(const std::string& data) {
    if (data.empty()) return false;
    int n = 0;
    // The whole text must parse as -1 to be refused. "-1" returns false, while "12", "abc" and
    // "-1x" return true.
    const auto [at, error] = std::from_chars(data.data(), data.data() + data.size(), n);
    return !(error == std::errc() && at == data.data() + data.size() && n == -1);
}

void UI_Magic::onShowUI(const UiIntent& intent) {
    if (!isLevelData(intent.data)) {
        UI_Base::onShowUI(intent);
        return;
    }
    // The Level intent is queued before this panel starts its exit, and carries the data
    // unchanged.
    Mgr_Scene::getInstance()->insertUiItent(uiflag::Level, PushMode::AtOnce, 1000, intent.data);
    onExitUI("exit");
}

void UI_Magic::pressFeedback(engine::Ref* sender, TouchEventType event) {
    if (!isTouchAvailable()) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    // CANCELED releases the node too, or a finger sliding off would leave it pressed.
    if (event == TouchEventType::BEGAN) UITool::onTouchDown(node);
    else if (event == TouchEventType::ENDED || event == TouchEventType::CANCELED) UITool::onTouchUp(node);
}

void UI_Magic::onMakeTouch(engine::Ref* sender, TouchEventType event) { pressFeedback(sender, event); }
void UI_Magic::onPotionTouch(engine::Ref* sender, TouchEventType event) { pressFeedback(sender, event); }

void UI_Magic::getMake(int index) {
    // Also covers an empty list, where no index is valid.
    if (index < 0 || index >= static_cast<int>(makeNodes.size())) return;
    engine::Node* panel = makeNodes[static_cast<std::size_t>(index)]->getChildByName("MakePanel");
    if (!panel) return;
    // Slides the panel to x 1700 and back to 550, 0.2 s each way.
    panel->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(1700, 0)),
                                              engine::CallFunc::create([] {}),
                                              engine::MoveTo::create(0.2f, engine::Vec2(550, 0))));
}

void UI_Magic::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ExitBtn") onTouchKeyBack();
}
