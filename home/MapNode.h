/*
 * Ties a map key to an island and a level to one of five buttons on it. Call onInit before asking
 * for positions or screen state, since they use the island index it sets.
 */
#pragma once

#include <vector>

#include "platform/scene/Node.h"
#include "platform/ui/Widget.h"

namespace engine::ui {
class ImageView;
}
class LevelNode;

// One island of the scrolling world map, with its level buttons and a cloud
// drifting across it. Islands repeat in cycles of seven.
class MapNode : public engine::Node {
public:
    static constexpr int kIslands = 7;
    static constexpr float kCycleHeight = 5150;

    static MapNode* create();

    void onInit(int key, const engine::ui::Widget::ccWidgetTouchCallback& touch);

    // An index outside 0 to 6 gives height 0.
    static float getH(int index);
    static float countYByKey(int n);
    float countYByIndex(int key) const;
    engine::Vec2 countPosition(int key) const;
    // Lower keys are drawn in front: key 0 gets 1000 and key 3 gets 997.
    static int countZorder(int key) { return 1000 - key; }

    engine::Vec2 getLevelWorldPos(int level) const;
    engine::Vec2 getLevelNodePos(int level) const;
    LevelNode* getLevelNode(int level) const;
    void unlockLevelNode(int level);
    void unlockStar(engine::ui::ImageView* star);
    void initEndClouds(const engine::Vec2& point);

    bool isInScreen() const;
    int inScreenDir() const;
    int checkMapState() const;
    void randomCloud();

    void updateLevelNode() {}
    void playStarEft() {}
    void addCrown() {}
    void resetLevelNodes() {}
    engine::Vec2 getLevelNodeVec2(const void*, int) const { return engine::Vec2(0, 0); }

    int getStartLevel() const { return startLevel; }
    int getMapState() const { return mapState; }
    void setMapState(int state) { mapState = state; }
    const std::string& getInfoKey() const { return infoKey; }
    int getIslandIndex() const { return islandIndex; }
    engine::ui::ImageView* getCloud() const { return cloud; }
    // Callers can change this list. getLevelNode reads it by slot, so entry 0 must be the button
    // for levels 1, 6, 11 and so on. The pointers hold no reference.
    std::vector<LevelNode*>& getLevelNodes() { return levelNodes; }

private:
    // The name of the level button on the island for a level.
    static std::string levelSlot(int level);

    engine::Node* island = nullptr;
    engine::ui::ImageView* cloud = nullptr;
    std::string islandPath;
    int startLevel = 0;
    // The starting -1 counts as off screen in checkMapState, so the first visible check reports an
    // entry.
    int mapState = -1;
    std::string infoKey;
    std::vector<LevelNode*> levelNodes;
    int islandIndex = 0;
};
