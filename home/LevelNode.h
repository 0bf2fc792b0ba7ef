#pragma once

#include "core/Root_Node.h"
#include "platform/ui/Widget.h"

// One level button on a world-map island; pooled, and keeps its layout
// across borrows unless cleared for good.
class LevelNode : public Root_Node {
public:
    LevelNode() { onClear(true); }

    void initPrefab(int key, const engine::ui::Widget::ccWidgetTouchCallback& touch);
    void onClear(bool construct) override;
    void updateInfo(bool) {}

    int getKey() const { return key; }
    engine::Node* getPrefab() const { return prefab; }
    engine::Node* getLevelImage() const { return levelImg; }
    engine::Node* getNumText() const { return numText; }
    engine::Node* getUseIcon() const { return useIcon; }

private:
    int key = -1;
    engine::Node* prefab = nullptr;
    engine::Node* levelImg = nullptr;
    engine::Node* numText = nullptr;
    engine::Node* useIcon = nullptr;
};
