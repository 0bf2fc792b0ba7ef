// The board's prefabs hold the nodes the board looks up by name, with the
// kinds it casts them to, and the clips it plays; each clip runs on the node
// the board runs it on and leaves alone what the board sets itself.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/ui/Widget.h"

namespace {

using engine::Node;

bool isBitmapLabel(Node* n) {
    return dynamic_cast<engine::ui::TextBMFont*>(n) != nullptr || dynamic_cast<engine::Label*>(n) != nullptr;
}

// A node found by successive name look-ups, as the board walks the tray.
Node* seek(Node* from, const std::vector<std::string>& names) {
    for (const std::string& n : names) {
        if (!from) return nullptr;
        from = from->seekByName(n);
    }
    return from;
}

class PrefabLayouts : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { engine::Director::getInstance()->reset(); }

    // Plays a clip of `file` once on `node` as the board does; true when its
    // end came within `seconds`.
    bool playToEnd(const std::string& file, const std::string& clip, Node* node, float seconds = 3) {
        engine::ActionTimeline* timeline = engine::ActionTimelineCache::createTimeline(file);
        if (!timeline || !timeline->IsAnimationInfoExists(clip)) return false;
        bool ended = false;
        timeline->play(clip, false);
        timeline->setAnimationEndCallFunc(clip, [&ended] { ended = true; });
        node->runAction(timeline);
        engine::Director* dir = engine::Director::getInstance();
        for (int i = 0; i < static_cast<int>(seconds * 60) && !ended; ++i) dir->stepFrames(1);
        return ended;
    }

    engine::Scene* scene = nullptr;
};

TEST_F(PrefabLayouts, TrayHoldsWhatTheBoardLooksUp) {
    Node* tray = engine::LayoutLoader::createNode("prefabs/CollectNode.csb");
    ASSERT_NE(tray, nullptr);
    Node* panel = tray->seekByName("CollectPanel");
    ASSERT_NE(panel, nullptr);
    const struct {
        std::vector<std::string> path;
        std::function<bool(Node*)> kind;
        const char* what;
    } wanted[] = {
        {{"ComboBar"}, [](Node* n) { return dynamic_cast<engine::ui::LoadingBar*>(n) != nullptr; }, "a loading bar"},
        {{"Add"}, [](Node* n) { return dynamic_cast<engine::ui::Widget*>(n) != nullptr; }, "a widget"},
        {{"ComboEft"}, [](Node* n) { return n != nullptr; }, "a node"},
        {{"ComboEft", "Num"}, isBitmapLabel, "a bitmap-font label"},
        {{"Warning"}, [](Node* n) { return n != nullptr; }, "a node"},
    };
    for (const auto& w : wanted) {
        Node* n = seek(panel, w.path);
        EXPECT_TRUE(n && w.kind(n)) << w.path.back() << " is not " << w.what;
    }
    // The sign shows only once the tray fills up.
    EXPECT_FALSE(panel->seekByName("Warning")->isVisible());

    engine::ActionTimeline* timeline = engine::ActionTimelineCache::createTimeline("prefabs/CollectNode.csb");
    ASSERT_NE(timeline, nullptr);
    for (const char* clip : {"enter", "exit"}) EXPECT_TRUE(timeline->IsAnimationInfoExists(clip)) << clip;
}

// The loading dots stand on the logo's light background beside the label:
// in the label's colour they can be seen.
TEST_F(PrefabLayouts, LoadingDotsTakeTheLabelsColour) {
    Node* load = engine::LayoutLoader::createNode("prefabs/LoadNode.csb");
    ASSERT_NE(load, nullptr);
    auto* label = dynamic_cast<engine::ui::Text*>(load->seekByName("Loading"));
    ASSERT_NE(label, nullptr);
    for (const char* name : {"Dot0", "Dot1", "Dot2"}) {
        auto* dot = dynamic_cast<engine::ui::Text*>(seek(load, {"Dots", name}));
        ASSERT_NE(dot, nullptr) << name;
        EXPECT_EQ(dot->getTextColor(), label->getTextColor()) << name;
    }
}

TEST_F(PrefabLayouts, ScoreLabelIsABitmapFontNum) {
    Node* effect = engine::LayoutLoader::createNode("prefabs/ScoreEffect.csb");
    ASSERT_NE(effect, nullptr);
    EXPECT_TRUE(isBitmapLabel(effect->seekByName("Num")));
}

// The board places the tray, shows and hides the sign and the combo, and
// scales the score label; the clips must not undo that, and must end where
// the board's slot points expect the panel.
TEST_F(PrefabLayouts, ClipsEndAndKeepWhatTheBoardSets) {
    Node* tray = engine::LayoutLoader::createNode("prefabs/CollectNode.csb");
    ASSERT_NE(tray, nullptr);
    scene->addChild(tray);
    Node* panel = tray->seekByName("CollectPanel");
    ASSERT_NE(panel, nullptr);
    const engine::Vec2 rest = panel->getPosition();
    tray->setPosition(405, 0);
    ASSERT_TRUE(playToEnd("prefabs/CollectNode.csb", "exit", tray));
    EXPECT_NE(panel->getPosition(), rest) << "the tray leaves";
    ASSERT_TRUE(playToEnd("prefabs/CollectNode.csb", "enter", tray));
    EXPECT_EQ(tray->getPosition(), engine::Vec2(405, 0));
    EXPECT_EQ(panel->getPosition(), rest);
    EXPECT_EQ(tray->getOpacity(), 255);

    // The combo clip of its own file, on the tray's node of that name.
    Node* combo = panel->seekByName("ComboEft");
    Node* num = combo->seekByName("Num");
    combo->setVisible(true);
    engine::ActionTimeline* show = engine::ActionTimelineCache::createTimeline("prefabs/ComboEft.csb");
    ASSERT_NE(show, nullptr);
    show->play("show", false);
    combo->runAction(show);
    engine::Director::getInstance()->stepFrames(3);
    EXPECT_LT(num->getScaleX(), 1.0f) << "the number pops in";
    ASSERT_TRUE(playToEnd("prefabs/ComboEft.csb", "show", combo));
    EXPECT_TRUE(combo->isVisible());
    EXPECT_EQ(combo->getOpacity(), 255);
    EXPECT_FLOAT_EQ(num->getScaleX(), 1.0f);

    // The sign pulses in a loop while the board keeps it hidden.
    Node* warning = panel->seekByName("Warning");
    engine::ActionTimeline* idle = engine::ActionTimelineCache::createTimeline("prefabs/Warning.csb");
    ASSERT_NE(idle, nullptr);
    ASSERT_TRUE(idle->IsAnimationInfoExists("idle"));
    int laps = 0;
    idle->play("idle", true);
    idle->setAnimationEndCallFunc("idle", [&laps] { ++laps; });
    warning->runAction(idle);
    engine::Director::getInstance()->stepSeconds(2.5f);
    EXPECT_GE(laps, 2);
    EXPECT_FALSE(warning->isVisible());

    Node* effect = engine::LayoutLoader::createNode("prefabs/ScoreEffect.csb");
    ASSERT_NE(effect, nullptr);
    scene->addChild(effect);
    effect->setScale(0.6f);
    ASSERT_TRUE(playToEnd("prefabs/ScoreEffect.csb", "show", effect));
    EXPECT_FLOAT_EQ(effect->getScaleX(), 0.6f);
}

}  // namespace
