// The in-level screen's layout holds every node the screen looks up, with
// the kinds it casts them to, and the clips it and its prefabs play; it
// leaves the board's part of the screen open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Director.h"
#include "platform/scene/Node.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"

namespace {

using engine::Node;

Node* seek(Node* from, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
        if (!from) return nullptr;
        from = from->seekByName(n);
    }
    return from;
}

template <class T>
bool is(Node* n) {
    return dynamic_cast<T*>(n) != nullptr;
}

bool hasClips(const std::string& file, const std::vector<std::string>& clips) {
    engine::ActionTimeline* timeline = engine::ActionTimelineCache::createTimeline(file);
    if (!timeline) return false;
    for (const std::string& clip : clips)
        if (!timeline->IsAnimationInfoExists(clip)) return false;
    return true;
}

class GameScreenLayout : public ::testing::Test {
protected:
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

TEST_F(GameScreenLayout, HoldsWhatTheScreenLooksUp) {
    Node* root = engine::LayoutLoader::createNode("ui/UIGame.csb");
    ASSERT_NE(root, nullptr);
    Node* panel = root->seekByName("UIPanel");
    ASSERT_TRUE(is<engine::ui::Layout>(panel));
    const struct {
        std::vector<std::string> path;
        std::function<bool(Node*)> kind;
    } wanted[] = {
        {{"CU", "Top", "Score"}, is<engine::ui::Text>},
        {{"CU", "Top", "ScoreBar"}, is<engine::ui::LoadingBar>},
        {{"CU", "Top", "PauseBtn"}, is<engine::ui::Widget>},
        {{"CU", "Top", "Pass"}, is<engine::ui::Widget>},
        {{"CD", "Props", "SupplyBox"}, is<engine::ui::Widget>},
        {{"CD", "Props", "SupplyBox", "LightNode"}, is<Node>},
        {{"CD", "Props", "SupplyBox", "Timer", "Text"}, is<engine::ui::Text>},
    };
    for (const auto& w : wanted) EXPECT_TRUE(w.kind(seek(panel, w.path))) << w.path.back();
    for (const char* star : {"Star_0", "Star_1", "Star_2"}) {
        Node* s = seek(panel, {"CU", "Top", star});
        ASSERT_NE(s, nullptr) << star;
        EXPECT_NE(s->seekByName("On"), nullptr) << star << " is an instance of the star prefab";
        EXPECT_FALSE(s->seekByName("On")->isVisible()) << star << " starts unlit";
    }
    for (const char* booster : {"Undo", "Refresh", "Hint"}) {
        Node* prop = seek(panel, {"CD", "Props", booster, "Prop"});
        ASSERT_TRUE(is<engine::ui::ImageView>(prop)) << booster;
        EXPECT_TRUE(is<engine::ui::Text>(prop->getChildByName("Text"))) << booster;
        ASSERT_NE(prop->getChildByName("VideoPanel"), nullptr) << booster;
        // The screen hooks the picture itself; a touch-enabled one would
        // also reach the panel's own handler.
        EXPECT_FALSE(static_cast<engine::ui::Widget*>(prop)->isTouchEnabled()) << booster;
        // The finger points at the picture's local (60, 60): its middle.
        EXPECT_EQ(prop->getContentSize(), engine::Size(120, 120)) << booster;
    }
    EXPECT_TRUE(static_cast<engine::ui::Widget*>(seek(panel, {"CD", "Props", "SupplyBox"}))->isTouchEnabled());

    EXPECT_TRUE(hasClips("ui/UIGame.csb", {"enter", "exit", "hide", "show"}));
    EXPECT_TRUE(hasClips("prefabs/Star.csb", {"on", "off"}));
    EXPECT_TRUE(hasClips("prefabs/SupplyBox.csb", {"idle"}));
    EXPECT_TRUE(hasClips("prefabs/LightNode.csb", {"light"}));
    EXPECT_TRUE(hasClips("prefabs/GameProp.csb", {"tip"}));
}

// The board lies beneath the layout: nothing over its part of the screen
// may be drawn opaque or take its touches.
TEST_F(GameScreenLayout, LeavesTheBoardOpen) {
    Node* root = engine::LayoutLoader::createNode("ui/UIGame.csb");
    ASSERT_NE(root, nullptr);
    for (const char* name : {"UIGame", "UIPanel", "CU", "CD"}) {
        auto* layout = dynamic_cast<engine::ui::Layout*>(name == std::string("UIGame") ? root : root->seekByName(name));
        ASSERT_NE(layout, nullptr) << name;
        EXPECT_EQ(layout->getBackGroundColorType(), engine::ui::Layout::BackGroundColorType::NONE) << name;
        EXPECT_TRUE(layout->getBackGroundImageFile().empty()) << name;
        EXPECT_FALSE(layout->isTouchEnabled()) << name;
    }
    // The board's frame spans y 440 to 1300 of the 1440 high screen.
    Node* top = root->seekByName("CU");
    Node* bottom = root->seekByName("CD");
    // Built as authored, UIPanel is the screen's rectangle, so these are screen places.
    EXPECT_GE(top->getBoundingBox().getMinY(), 1280.0f);
    EXPECT_LE(bottom->getBoundingBox().getMaxY(), 440.0f);
    // Above the tray, its combo bar (y 240) and the combo label over it.
    EXPECT_GE(bottom->getBoundingBox().getMinY(), 290.0f);
}

} // namespace
