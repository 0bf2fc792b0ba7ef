/*
 * Plays timeline clips on live nodes and checks the values, callbacks and running state left after
 * an exact number of director steps. Layout JSON is stored in `files` under a .json path and asked
 * for by the same path ending in .csb. Playback takes two calls: play picks the clip and runAction
 * ties the timeline to a node, after which director steps move it. The first step shows the clip's
 * first frame, so 1 + k steps reach frame k at normal speed. The preset parser is tested at the
 * end without any scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LayoutTestFiles.h"
#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/scene/Director.h"
#include "platform/io/FileUtils.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

// Two clips of 30 frames on the target: "a" moves x 0 -> 30, "b" y 0 -> 60.
const char* kTwoClips = R"({
  "root": {"name": "Root"},
  "timeline": {"clips": [
    {"name": "a", "length": 30, "nodes": {"": {"position": [[0, [0, 0]], [30, [30, 0]]]}}},
    {"name": "b", "length": 30, "nodes": {"": {"position": [[0, [0, 0]], [30, [0, 60]]]}}}
  ]}
})";

// Gives each test its own scene and file set, with the two-clip layout already registered. The
// Director is one shared instance, so whatever a test leaves running there has to be cleared
// before the next one.
class Timeline : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        files["prefabs/Two.json"] = kTwoClips;
    }
    void TearDown() override { Director::getInstance()->reset(); }

    // The scene keeps the node alive, so the raw pointer holds for as long as the node stays in
    // the tree. A test that removes the node has to mind this.
    Node* onStage() {
        Node* n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Counts steps, not clip frames: the step that follows a fresh play shows the clip's first
    // frame, which is why many calls are written as 1 + k.
    static void frames(int n) { Director::getInstance()->stepFrames(n); }

    // Maps a path to the text the loader reads for it, so a test must assign its layouts before it
    // asks for a node or a timeline.
    LayoutTestFiles files;
    Scene* scene = nullptr;
};

TEST_F(Timeline, ClipOfOneFileAnimatesTheNamedNodesOfAnotherFile) {
    // The timeline belongs to this prefab but is run on an instance nested in another layout.
    // "Missing/Path" matches no node there, and the other tracks must still play.
    files["prefabs/ComboEft.json"] = R"({
      "root": {"name": "ComboEftRoot", "children": [{"kind": "TextBMFont", "name": "Num"}]},
      "timeline": {"clips": [{"name": "show", "length": 30, "nodes": {
        "": {"scale": [[0, 0.5], [30, 1.5]]},
        "Num": {"opacity": [[0, 0], [30, 255]], "visible": [[0, false], [10, true]]},
        "Missing/Path": {"rotation": [[0, 0], [30, 90]]}
      }}]}
    })";
    // The tray holds its own "Num" elsewhere and an instance of the combo prefab.
    files["prefabs/CollectNode.json"] = R"({
      "root": {"name": "CollectNode", "children": [
        {"name": "Score", "children": [{"kind": "Text", "name": "Num", "opacity": 200}]},
        {"name": "CollectPanel", "children": [
          {"kind": "Prefab", "file": "prefabs/ComboEft.csb", "name": "ComboEft", "position": [100, 50]}
        ]}
      ]}
    })";
    Node* tray = LayoutLoader::createNode("prefabs/CollectNode.csb");
    ASSERT_NE(tray, nullptr);
    scene->addChild(tray);
    Node* combo = tray->seekByName("ComboEft");
    ASSERT_NE(combo, nullptr);
    // Both nodes are called "Num". The clip has to find its names below the node it runs on, so
    // the one under "Score" must keep its opacity of 200.
    Node* comboNum = combo->getChildByName("Num");
    Node* otherNum = tray->getChildByName("Score")->getChildByName("Num");
    ASSERT_NE(comboNum, nullptr);

    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/ComboEft.csb"));
    ASSERT_TRUE(t);
    ASSERT_TRUE(t->IsAnimationInfoExists("show"));
    t->play("show", false);
    combo->runAction(t.get());

    frames(1);  // the first step shows frame 0
    EXPECT_FLOAT_EQ(combo->getScaleX(), 0.5f);
    EXPECT_EQ(comboNum->getOpacity(), 0);
    EXPECT_FALSE(comboNum->isVisible());
    // Sixteen steps in all show frame 15, halfway: scale 0.5 + 0.5 = 1.0 and opacity 127.5, hence
    // the tolerance of 1. "visible" does not blend; it switched at frame 10.
    frames(15);
    EXPECT_NEAR(combo->getScaleX(), 1.0f, 1e-3);
    EXPECT_NEAR(combo->getScaleY(), 1.0f, 1e-3);
    EXPECT_NEAR(comboNum->getOpacity(), 128, 1);
    EXPECT_TRUE(comboNum->isVisible());
    // Runs past frame 30 on purpose. The clip stops on its last values, and the finished action
    // leaves the node.
    frames(20);
    EXPECT_FLOAT_EQ(combo->getScaleX(), 1.5f);
    EXPECT_EQ(comboNum->getOpacity(), 255);
    // Only the combo's nodes moved; the instance keeps its placement.
    EXPECT_EQ(otherNum->getOpacity(), 200);
    EXPECT_EQ(combo->getPosition(), Vec2(100, 50));
    EXPECT_FALSE(t->isPlaying());
    EXPECT_EQ(combo->getNumberOfRunningActions(), 0u);
}

TEST_F(Timeline, StartingAClipStopsTheRunningOneAndItsEndNeverComes) {
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    ASSERT_TRUE(t);
    int aEnds = 0, bEnds = 0;
    t->setAnimationEndCallFunc("a", [&] { ++aEnds; });
    t->setAnimationEndCallFunc("b", [&] { ++bEnds; });
    t->play("a", false);
    n->runAction(t.get());
    // Eleven steps show frame 10 of "a", where x runs one unit per frame.
    frames(11);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    t->play("b", false);
    n->runAction(t.get());  // running already: not a second registration
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // Forty steps are enough for "b" to finish and would also have covered the 20 frames "a" had
    // left, so the zero below proves that "a" was dropped, not just late.
    frames(40);
    EXPECT_EQ(aEnds, 0);
    EXPECT_EQ(bEnds, 1);
    EXPECT_NEAR(n->getPositionY(), 60, 1e-3);

    // Stopping the action ends a clip without its callback too.
    t->play("a", false);
    n->runAction(t.get());
    frames(5);
    // Stopping through the node must also reset the timeline's own playing state, which is checked
    // after enough steps for the clip to have ended.
    n->stopAction(t.get());
    frames(40);
    EXPECT_EQ(aEnds, 0);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(Timeline, ClipEndsAtItsLastFrameAndReportsFrames) {
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    ASSERT_TRUE(t);
    const AnimationInfo b = t->getAnimationInfo("b");
    // Clips lie one after another on a single line of frames. "a" takes 0 to 30, so "b" starts at
    // 31 and, with a length of 30, ends at 61.
    EXPECT_EQ(b.startIndex, 31);
    EXPECT_EQ(b.endIndex, 61);
    int ends = 0;
    t->setAnimationEndCallFunc("b", [&] { ++ends; });
    t->play("b", false);
    n->runAction(t.get());
    frames(1);
    EXPECT_EQ(t->getCurrentFrame(), 31);
    // Thirty steps have now shown frames 31 to 60. The end must wait for frame 61, so a callback
    // one frame early would be caught here.
    frames(29);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(t->isPlaying());
    frames(1);  // 30 frames after the first: the last one
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(t->getCurrentFrame(), 61);
    EXPECT_FALSE(t->isPlaying());
}

TEST_F(Timeline, LoopingClipCallsItsEndEveryLapAndKeepsPlaying) {
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    int ends = 0, lastFrames = 0;
    t->setAnimationEndCallFunc("a", [&] { ++ends; });
    t->setLastFrameCallFunc([&] { ++lastFrames; });
    t->play("a", true);
    n->runAction(t.get());
    // The first step shows frame 0 and 75 more follow: two laps of 30, then 15 frames into the
    // third. A lap that cost 31 steps would leave x at 13.
    frames(1 + 30 * 2 + 15);
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(lastFrames, 2);
    EXPECT_TRUE(t->isPlaying());
    EXPECT_NEAR(n->getPositionX(), 15, 1e-2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Timeline, WholeLinePlaysEveryClipOnceThenCallsTheLastFrameCallback) {
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    int lastFrames = 0, clipEnds = 0;
    t->setLastFrameCallFunc([&] { ++lastFrames; });
    t->setAnimationEndCallFunc("a", [&] { ++clipEnds; });
    // Plays by frame number instead of by clip name, so the range is the whole line, 0 to 61,
    // across both clips.
    t->gotoFrameAndPlay(0, false);
    n->runAction(t.get());
    frames(1 + 15);
    EXPECT_NEAR(n->getPositionX(), 15, 1e-2);  // inside "a"
    frames(30);
    EXPECT_NEAR(n->getPositionY(), 28, 1e-2);  // frame 45: "b" at its 14th frame
    EXPECT_EQ(lastFrames, 0);
    // Steps 47 to 62 go from frame 46 to 61, the end of the line. Without looping, the action then
    // leaves the node.
    frames(16);
    EXPECT_EQ(lastFrames, 1);
    EXPECT_EQ(clipEnds, 0);  // only clips played by name report their end
    EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(Timeline, TimeSpeedScalesPlayback) {
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    t->setTimeSpeed(2);
    t->play("a", false);
    n->runAction(t.get());
    // The speed does not shift the first step, which still shows frame 0. Five more steps at speed
    // 2 reach frame 10, so x is 10.
    frames(1 + 5);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
    t->setTimeSpeed(-1);  // stands still rather than run backwards
    frames(5);
    EXPECT_NEAR(n->getPositionX(), 10, 1e-3);
}

TEST_F(Timeline, HasClipIsTruthful) {
    files["prefabs/Blank.json"] = R"({"root": {}, "timeline": {"clips": [{"name": "", "length": 5}]}})";
    RefPtr<ActionTimeline> two(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    RefPtr<ActionTimeline> blank(ActionTimelineCache::createTimeline("prefabs/Blank.csb"));
    ASSERT_TRUE(two);
    ASSERT_TRUE(blank);
    // Names must match exactly, including case, and a clip known from elsewhere, such as "enter",
    // must not be reported for a layout that lacks it.
    const struct {
        RefPtr<ActionTimeline> t;
        const char* name;
        bool has;
    } cases[] = {{two, "a", true}, {two, "b", true}, {two, "", false}, {two, "A", false},
                 {two, "enter", false}, {blank, "", true}, {blank, "a", false}};
    for (const auto& c : cases) EXPECT_EQ(c.t->IsAnimationInfoExists(c.name), c.has) << "'" << c.name << "'";
    // Playing a clip that is not there changes nothing.
    two->play("missing", false);
    EXPECT_FALSE(two->isPlaying());
}

TEST_F(Timeline, TargetStaysAliveThroughAnEndCallbackThatRemovesIt) {
    Node* n = onStage();
    Node* child = Node::create();
    child->setName("Kid");
    n->addChild(child);
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    bool called = false;
    t->setAnimationEndCallFunc("a", [&] {
        called = true;
        // Removal happens while the timeline is still inside its own step. The timeline has to
        // hold its target until the callback returns, or the child lookup on the next line would
        // read a freed node.
        n->removeFromParent();  // the scene held the last reference
        EXPECT_EQ(n->getChildByName("Kid"), child);
    });
    // Leaving the scene stops the node's actions, so the last-frame callback that would normally
    // follow the clip's end must not fire.
    t->setLastFrameCallFunc([&] { ADD_FAILURE() << "the node left with its actions stopped"; });
    t->play("a", false);
    n->runAction(t.get());
    frames(40);
    EXPECT_TRUE(called);
}

TEST_F(Timeline, EndCallbackMayStartTheNextClip) {
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Two.csb"));
    int lastFrames = 0;
    // Calls play on the timeline that is just reporting its end. The code after the callback must
    // notice the new clip and neither mark the timeline stopped nor let the action finish.
    t->setAnimationEndCallFunc("a", [&] { t->play("b", true); });
    t->setLastFrameCallFunc([&] { ++lastFrames; });
    t->play("a", false);
    n->runAction(t.get());
    frames(31);
    EXPECT_EQ(t->getPlayingClip(), "b");
    EXPECT_TRUE(t->isPlaying());
    EXPECT_EQ(lastFrames, 0);  // "a"'s playback was replaced inside its callback
    // The first of these steps shows frame 31, the start of "b", and 15 more give y = 15 * 2 = 30.
    // No second runAction is needed, since the action never left the node.
    frames(16);
    EXPECT_NEAR(n->getPositionY(), 30, 1e-2);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(Timeline, EasesShapeTheArrivalAtAKey) {
    // An ease is written on the key being arrived at, so it shapes the stretch that leads to that
    // key.
    files["prefabs/Eased.json"] = R"({"root": {}, "timeline": {"clips": [
      {"name": "in", "length": 20, "nodes": {"": {"rotation": [[0, 0], [20, 100, "sineOut"]]}}},
      {"name": "back", "length": 20, "nodes": {"": {"scaleX": [[0, 0], [20, 1, "backOut"]]}}},
      {"name": "odd", "nodes": {"": {"rotation": [[20, 100, "noSuchEase"], [0, 0]]}}}
    ]}})";
    Node* n = onStage();
    RefPtr<ActionTimeline> t(ActionTimelineCache::createTimeline("prefabs/Eased.csb"));
    t->play("in", false);
    n->runAction(t.get());
    frames(1 + 10);
    EXPECT_NEAR(n->getRotation(), 70.71f, 0.05f);  // sin(45 degrees)
    // "in" is only at frame 10 of 20, so the timeline is still running on the node and play alone
    // is enough to switch clips.
    t->play("back", false);
    frames(1 + 14);
    EXPECT_GT(n->getScaleX(), 1.0f);  // overshoots before it settles
    frames(6);
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
    // Keys out of order are sorted; an unknown ease is linear; the clip ends at its last key.
    EXPECT_EQ(t->getAnimationInfo("odd").endIndex - t->getAnimationInfo("odd").startIndex, 20);
    t->play("odd", false);
    n->runAction(t.get());  // "back" ended, so the manager let go of the timeline
    // Frame 5 of 20 on a straight line from 0 to 100 gives 25.
    frames(1 + 5);
    EXPECT_NEAR(n->getRotation(), 25, 1e-2);
}

TEST_F(Timeline, PresetsGivePanelClipsAndOwnClipsAddToThem) {
    // The shipped preset file.
    files[LayoutDocument::PRESETS_FILE] = FileUtils::getInstance()->getStringFromFile(LayoutDocument::PRESETS_FILE);
    // Stops here if the preset file could not be read, since each preset check below would
    // otherwise fail for that reason alone.
    ASSERT_FALSE(files[LayoutDocument::PRESETS_FILE].empty());
    files["ui/UIPause.json"] = R"({
      "root": {"kind": "Layout", "name": "UIPause", "size": [720, 1280],
               "children": [{"kind": "Layout", "name": "CenterPanel", "size": [500, 400]}]},
      "timeline": {"preset": ["popup", "screen"], "clips": [
        {"name": "tip", "length": 10, "nodes": {"CenterPanel": {"rotation": [[0, 0], [10, 5]]}}},
        {"name": "hide", "length": 4, "nodes": {"": {"visible": [[4, false]]}}}
      ]}
    })";
    RefPtr<ActionTimeline> t(LayoutLoader::createTimeline("ui/UIPause.csb"));
    ASSERT_TRUE(t);
    for (const char* name : {"enter", "exit", "show", "hide", "tip"}) EXPECT_TRUE(t->IsAnimationInfoExists(name)) << name;
    EXPECT_EQ(t->getAnimationInfo("hide").endIndex - t->getAnimationInfo("hide").startIndex, 4);  // the layout's own

    // "enter" runs on the panel that holds the layout.
    Node* panel = onStage();
    Node* root = LayoutLoader::createNode("ui/UIPause.csb");
    ASSERT_NE(root, nullptr);
    panel->addChild(root);
    Node* center = root->getChildByName("CenterPanel");
    bool entered = false;
    t->setAnimationEndCallFunc("enter", [&] { entered = true; });
    t->play("enter", false);
    // The timeline runs on the parent of the layout's root, so "CenterPanel" is a grandchild of
    // the target and must still be found.
    panel->runAction(t.get());
    frames(1);
    EXPECT_EQ(panel->getOpacity(), 0);
    EXPECT_LT(center->getScale(), 1.0f);
    // Steps by time because the length of "enter" comes from the preset file. The clip must be
    // over within a second.
    Director::getInstance()->stepSeconds(1);
    EXPECT_TRUE(entered);
    EXPECT_EQ(panel->getOpacity(), 255);
    EXPECT_FLOAT_EQ(center->getScale(), 1.0f);
    EXPECT_FALSE(ActionTimelineCache::createTimeline("ui/NoSuchPanel.csb"));
}

TEST(PresetsDocument, DamagedPartsAreSkippedAndTheRestKept) {
    // One input text and the preset names that must survive it, in the order the parsed result is
    // walked. An empty clip list is still a valid preset, while a value of the wrong type drops
    // just that preset.
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"", {}},
        {"[1, 2]", {}},
        {R"({"presets": 3})", {}},
        {R"({"presets": {"a": 1, "b": {"clips": 2}, "c": {"clips": []}, "d": {"clips": [{"name": "x", "length": 5}]}}})",
         {"c", "d"}},
        {R"({"presets": {"e": {"clips": [7, {"length": 3}, {"name": "ok", "length": 4}]}}})", {"e"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> names;
        for (const auto& [name, clips] : LayoutDocument::parsePresets(c.text)) names.push_back(name);
        EXPECT_EQ(names, c.names) << c.text;
    }
    // Only the clip with a name is kept, with its length.
    const auto e = LayoutDocument::parsePresets(cases[4].text).at("e");
    // Of the three entries in "e", the number 7 is no clip and the second has no name, which
    // leaves one.
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].info.name, "ok");
    EXPECT_EQ(e[0].info.endIndex, 4);
}

}  // namespace
