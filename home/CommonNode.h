/*
 * Puts a layout with heart and gold counts on screen and hands out its text nodes; the class
 * itself writes no numbers into them.
 */
#pragma once

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

// The world map's top bar: hearts with their timer, and Gold.
class CommonNode : public engine::Node {
public:
    static CommonNode* create();

    void initPrefab(const engine::ui::Widget::ccWidgetTouchCallback& touch);
    void onShow();
    void onHide();
    void onClear(bool);
    void onTouch(engine::Ref*, engine::ui::Widget::TouchEventType) {}
    void onUpdate(float) {}

    // This getter and the next two return null before initPrefab, after onClear, or when the
    // layout lacks the node.
    engine::Node* getHeartNum() const { return heartNum; }
    engine::Node* getHeartTimer() const { return heartTimer; }
    engine::Node* getGoldNum() const { return goldNum; }

private:
    engine::Node* heartNum = nullptr;
    engine::Node* heartTimer = nullptr;
    engine::Node* goldNum = nullptr;
    engine::Node* prefab = nullptr;
};
