// Every panel layout the game ships must enter: a layout without an "enter"
// clip would still work (a missing clip ends at once) but would pop in unanimated.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/layout/ActionTimeline.h"
#include "platform/layout/ActionTimelineCache.h"
#include "platform/scene/Director.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/scene/Node.h"

namespace {

TEST(PanelLayouts, EveryPanelLayoutLoadsAndHasAnEnterClip) {
    const std::filesystem::path dir = std::filesystem::path(TT_SOURCE_DIR) / "data" / "ui";
    int panels = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().filename().string();
        if (entry.path().extension() != ".json" || file == "presets.json") continue;
        const std::string name = "ui/" + entry.path().stem().string() + ".csb";
        ++panels;
        engine::Node* root = engine::LayoutLoader::createNode(name);
        EXPECT_NE(root, nullptr) << name;
        engine::ActionTimeline* timeline = engine::ActionTimelineCache::createTimeline(name);
        ASSERT_NE(timeline, nullptr) << name;
        ASSERT_TRUE(timeline->IsAnimationInfoExists("enter")) << name;
        const auto info = timeline->getAnimationInfo("enter");
        EXPECT_GE(info.endIndex, info.startIndex) << name;
    }
    EXPECT_GT(panels, 0);
    engine::Director::getInstance()->reset();
}

}  // namespace
