/*
 * Places one island of the map by its key, finds the buttons on it by level, and tells whether it
 * is on screen. onInit picks one of seven layouts, then sets the position and starts the cloud,
 * both of which depend on the island index chosen there. The cloud keeps itself going: the end of
 * each crossing starts the next.
 */
#include "home/MapNode.h"

#include <algorithm>
#include <cstdio>

#include "home/LevelNode.h"
#include "platform/base/Random.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Director.h"
#include "platform/scene/actions/CallFunc.h"
#include "platform/scene/actions/FadeTo.h"
#include "platform/scene/actions/MoveBy.h"
#include "platform/scene/actions/RemoveSelf.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/scene/actions/Sequence.h"
#include "platform/scene/actions/Spawn.h"
#include "platform/ui/ImageView.h"
#include "scene/UITool.h"

namespace {

// The heights add up to 5150, which is kCycleHeight. Change them together, or islands overlap or
// leave a gap where one cycle meets the next.
constexpr float kHeights[MapNode::kIslands] = {700, 650, 750, 800, 850, 750, 650};

double fraction() { return engine::Random::rand() / 2147483648.0; }

} // namespace

MapNode* MapNode::create() {
    auto* node = new (std::nothrow) MapNode();
    if (node && node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

void MapNode::onInit(int key, const engine::ui::Widget::ccWidgetTouchCallback& touch) {
    if (!island) {
        // The second remainder keeps negative keys in range: -1 gives 6, and 9 gives 2. A later
        // call keeps the loaded island and its index, so reuse suits keys that differ by a
        // multiple of seven.
        islandIndex = ((key % kIslands) + kIslands) % kIslands;
        char path[48];
        std::snprintf(path, sizeof path, "prefabs/IsLand_%d.csb", islandIndex);
        islandPath = path;
        island = engine::LayoutLoader::createNode(islandPath);
        if (island) {
            addChild(island);
            if (touch) UITool::foreachAddTouchEventListener(island, touch);
        }
    }
    setPosition(countPosition(key));
    setLocalZOrder(countZorder(key));
    randomCloud();
}

float MapNode::getH(int index) { return index >= 0 && index < kIslands ? kHeights[index] : 0; }

// Adds up the heights of the islands below number n: 2 gives 700 + 650 = 1350. Zero or less gives
// 0, and more than seven counts as seven.
float MapNode::countYByKey(int n) {
    float y = 0;
    for (int i = 0; i < std::min(n, kIslands); ++i) y += kHeights[i];
    return y;
}

// The integer division counts whole cycles. Key 9 with island index 2 gives 1 * 5150 + 1350 =
// 6500.
float MapNode::countYByIndex(int key) const { return static_cast<float>(key / kIslands) * kCycleHeight + countYByKey(islandIndex); }

engine::Vec2 MapNode::countPosition(int key) const { return engine::Vec2(540, countYByIndex(key)); }

// Five buttons an island, with levels counted from 1: level 5 gives "LevelNode_4" and level 6
// gives "LevelNode_0".
std::string MapNode::levelSlot(int level) { return "LevelNode_" + std::to_string((level - 1) % 5); }

engine::Vec2 MapNode::getLevelWorldPos(int level) const {
    engine::Node* slot = island ? island->seekByName(levelSlot(level)) : nullptr;
    // A missing button yields the zero vector, which callers cannot tell from a real position at
    // the origin.
    if (!slot || !slot->getParent()) return engine::Vec2();
    return slot->getParent()->convertToWorldSpace(slot->getPosition());
}

// Adding the node's own position turns the local point into one in the parent's space, as long as
// the node is neither scaled nor rotated.
engine::Vec2 MapNode::getLevelNodePos(int level) const { return convertToNodeSpace(getLevelWorldPos(level)) + getPosition(); }

LevelNode* MapNode::getLevelNode(int level) const {
    const int at = (level - 1) % 5;
    // Level 0 gives -1 here, so the lower bound is needed as well as the upper.
    return at >= 0 && at < static_cast<int>(levelNodes.size()) ? levelNodes[static_cast<std::size_t>(at)] : nullptr;
}

void MapNode::unlockLevelNode(int level) {
    if (LevelNode* node = getLevelNode(level)) UITool::playAnimation("prefabs/LevelNode.csb", "unlock", node->getPrefab());
}

void MapNode::unlockStar(engine::ui::ImageView* star) {
    if (!star) return;
    UITool::loadImageView(star, "uiMap(7).png");
    engine::Node* parent = star->getParent();
    // A second picture over the star grows to double size while it fades, then removes itself; the
    // star keeps the new image.
    auto* copy = engine::ui::ImageView::create("uiMap(7).png", engine::ui::TextureResType::PLIST);
    if (!parent || !copy) return;
    copy->setPosition(star->getPosition());
    parent->addChild(copy);
    copy->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeTo::create(0.2f, 0), engine::ScaleTo::create(0.2f, 2)), engine::RemoveSelf::create()));
}

void MapNode::initEndClouds(const engine::Vec2& point) {
    if (auto* picture = engine::ui::ImageView::create("res/maps/MapCloud.png", engine::ui::TextureResType::LOCAL)) {
        picture->setAnchorPoint(engine::Vec2(0.5f, 0));
        picture->setPosition(engine::Vec2(0, point.y + 225));
        addChild(picture, 1);
    }
    if (engine::Node* soon = engine::LayoutLoader::createNode("prefabs/ComeSoon.csb")) {
        soon->setPosition(engine::Vec2(0, point.y + 150));
        addChild(soon, 1);
    }
}

bool MapNode::isInScreen() const { return inScreenDir() == 0; }

// Returns 1 above the top edge, -1 wholly below the bottom and 0 otherwise. An island 700 high is
// still on screen at y -700 but not at -701.
int MapNode::inScreenDir() const {
    const float y = getParent() ? getParent()->convertToWorldSpace(getPosition()).y : getPosition().y;
    const float visible = engine::Director::getInstance()->getVisibleSize().height;
    if (y > visible) return 1;
    if (y + getH(islandIndex) < 0) return -1;
    return 0;
}

// Reports a change, not the state: 0 for just entered, 1 for just left, -1 for no change. It
// stores nothing, so the caller must record the result with setMapState or get the same answer
// again.
int MapNode::checkMapState() const {
    const bool on = isInScreen();
    if (on && (mapState == -1 || mapState == 1)) return 0;
    if (!on && mapState == 0) return 1;
    return -1;
}

void MapNode::randomCloud() {
    if (!cloud) {
        cloud = engine::ui::ImageView::create("uiLevel(0).png", engine::ui::TextureResType::PLIST);
        if (!cloud) return;
        cloud->setOpacity(200);
        addChild(cloud);
    }
    const bool left = fraction() < 0.5;
    const float y = static_cast<float>(fraction() * getH(islandIndex));
    const float scale = static_cast<float>(1 + fraction() * 2);
    const float duration = static_cast<float>(5 + fraction() * 4);
    UITool::loadImageView(cloud, fraction() < 0.5 ? "uiLevel(0).png" : "uiLevel(1).png");
    cloud->setScale(scale);
    cloud->setPosition(engine::Vec2(left ? -800 : 800, y));
    // Ends a crossing still under way, so that a repeated onInit does not leave two sequences
    // moving one cloud.
    cloud->stopAllActions();
    // The cloud starts 800 to one side and travels 1600, ending as far out on the other.
    cloud->runAction(engine::Sequence::create(engine::MoveBy::create(duration, engine::Vec2(left ? 1600 : -1600, 0)),
                                              engine::CallFunc::create([this] { randomCloud(); })));
}
