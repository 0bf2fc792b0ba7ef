/*
 * Binds a pooled level button to a key, loading its layout only when none is held. onClear unbinds
 * it and removes the layout only when asked to.
 */
#include "home/LevelNode.h"

#include "platform/layout/LayoutLoader.h"
#include "scene/UITool.h"

void LevelNode::initPrefab(int k, const engine::ui::Widget::ccWidgetTouchCallback& touch) {
    key = k;
    setTag(k);
    if (!prefab) {
        prefab = engine::LayoutLoader::createNode("prefabs/LevelNode.csb");
        if (!prefab) return;
        prefab->setScale(0.9f);
        addChild(prefab);
    }
    levelImg = prefab->seekByName("Level");
    if (!levelImg) return;
    levelImg->setScale(1);
    // The image carries the key too, so a touch handler can read it from the touched node.
    levelImg->setTag(k);
    numText = levelImg->seekByName("Num");
    useIcon = levelImg->seekByName("Icon_USE");
    if (touch) UITool::addTouchListener(levelImg, touch);
}

void LevelNode::onClear(bool construct) {
    if (construct) {
        if (prefab) prefab->removeFromParent();
        prefab = nullptr;
    }
    // Stops actions left from the last use before the node is borrowed again.
    stopAllActions();
    levelImg = nullptr;
    numText = nullptr;
    useIcon = nullptr;
    key = -1;
}
