/*
 * Loads the bar's layout and finds the number and timer nodes in it. initPrefab comes first, since
 * the show and hide animations and the getters work on what it stores.
 */
#include "home/CommonNode.h"

#include "platform/layout/LayoutLoader.h"
#include "scene/UITool.h"

namespace {
const char* const kFile = "prefabs/CommonNode.csb";

// Looks inside the panel first because both panels hold a node named "Num"; a missing root or
// panel gives null.
engine::Node* under(engine::Node* root, const char* panel, const char* name) {
    engine::Node* node = root ? root->seekByName(panel) : nullptr;
    return node ? node->seekByName(name) : nullptr;
}
} // namespace

CommonNode* CommonNode::create() {
    auto* node = new (std::nothrow) CommonNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void CommonNode::initPrefab(const engine::ui::Widget::ccWidgetTouchCallback& touch) {
    prefab = engine::LayoutLoader::createNode(kFile);
    if (!prefab) return;
    prefab->setPosition(engine::Vec2(100, 0));
    addChild(prefab);
    if (touch) UITool::foreachAddTouchEventListener(prefab, touch);
    heartNum = under(prefab, "HeartPanel", "Num");
    heartTimer = under(prefab, "HeartPanel", "Timer");
    goldNum = under(prefab, "GoldPanel", "Num");
}

void CommonNode::onShow() { UITool::playAnimation(kFile, "show", prefab); }
void CommonNode::onHide() { UITool::playAnimation(kFile, "hide", prefab); }

// Forgets the pointers only; the layout stays attached as a child of this node.
void CommonNode::onClear(bool) {
    heartNum = heartTimer = goldNum = prefab = nullptr;
}
