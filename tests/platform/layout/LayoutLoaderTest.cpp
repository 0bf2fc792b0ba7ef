/*
 * Builds node trees from JSON layouts held in memory and checks the nodes that come out: kinds,
 * properties, sizes, placement, nesting and the handling of bad input. Two entry points matter:
 * createNode keeps the authored root size, while createNodeWithVisibleSize first fits the root to
 * the current view, which must therefore be installed beforehand. Children are then placed against
 * their parent's final size. Nested prefabs go through the same loader, with limits on cycles and
 * depth. Faults inside a layout cost only the part concerned, whereas a document without a usable
 * root gives null.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LayoutTestFiles.h"
#include "platform/ui/Button.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/ui/ListView.h"
#include "platform/ui/LoadingBar.h"
#include "platform/ui/ScrollView.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Loads layouts without a running scene; the trees are inspected right after they are built. The
// reset after each test also covers the view that one of them installs in the shared Director.
class Layouts : public ::testing::Test {
protected:
    void TearDown() override { Director::getInstance()->reset(); }

    // With FIXED_WIDTH the design width of 720 is kept and the height follows the shape of the
    // frame. A 720 x 1560 frame therefore has a visible size of 720 x 1560, not 720 x 1280.
    static void useVisibleSize(float width, float height) {
        GLView* view = GLView::createWithRect("test", Rect(0, 0, width, height));
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        Director::getInstance()->setOpenGLView(view);
    }

    LayoutTestFiles files;
};

TEST_F(Layouts, BuildsEveryKindWithItsProperties) {
    // Each child sets the properties special to its kind, and some carry values the loader must
    // adjust or survive: a percent of 140, an effect file that does not exist and an unknown kind.
    files["ui/UIKinds.json"] = R"({"root": {"kind": "Layout", "name": "UIKinds", "size": [720, 1280], "children": [
      {"name": "Plain", "tag": 7, "position": [10, 20], "anchor": [0.5, 0.5], "size": [30, 40],
       "scale": [2, 3], "rotation": 45, "visible": false, "opacity": 128, "z": 5, "color": [1, 2, 3]},
      {"kind": "Button", "name": "CloseBtn", "normal": "btn.png", "pressed": "btn_on.png", "resType": "plist",
       "title": "OK", "titleFontSize": 30, "size": [80, 60], "bright": false},
      {"kind": "ImageView", "name": "Icon", "frame": "icon.png", "touchEnabled": true, "size": [50, 50]},
      {"kind": "ImageView", "name": "Bg_USE", "texture": "res/bg(1).jpg", "unifySize": true},
      {"kind": "Text", "name": "Title_ML", "text": "Hello", "font": "font/a.ttf", "fontSize": 28, "textColor": [221, 170, 145]},
      {"kind": "TextBMFont", "name": "Num", "font": "font/lv.fnt", "text": "12"},
      {"kind": "LoadingBar", "name": "Bar", "texture": "bar.png", "percent": 140, "direction": "right"},
      {"kind": "Layout", "name": "Mask", "background": {"type": "solid", "color": [0, 0, 0], "opacity": 150},
       "clipping": true, "touchEnabled": true},
      {"kind": "ScrollView", "name": "View", "size": [100, 200], "innerSize": [100, 900], "direction": "vertical",
       "scrollBar": false},
      {"kind": "ListView", "name": "List", "size": [100, 200], "itemsMargin": 4, "children": [
        {"kind": "Layout", "name": "Row0", "size": [100, 50]}, {"kind": "Layout", "name": "Row1", "size": [100, 50]}]},
      {"kind": "Sprite", "name": "Star", "frame": "star.png", "flipX": true},
      {"kind": "Particle", "name": "Fx", "file": "fx/none.plist"},
      {"kind": "NoSuchKind", "name": "Odd"}
    ]}})";
    Node* root = LayoutLoader::createNode("ui/UIKinds.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "UIKinds");
    // The root goes through the same choice of kind as its children, so it must be a real Layout
    // and not a plain node.
    ASSERT_NE(dynamic_cast<Layout*>(root), nullptr);

    Node* plain = root->getChildByName("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTag(), 7);
    EXPECT_EQ(plain->getPosition(), Vec2(10, 20));
    EXPECT_EQ(plain->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(plain->getContentSize(), Size(30, 40));
    EXPECT_EQ(plain->getScaleX(), 2);
    EXPECT_EQ(plain->getScaleY(), 3);
    EXPECT_EQ(plain->getRotation(), 45);
    EXPECT_FALSE(plain->isVisible());
    EXPECT_EQ(plain->getOpacity(), 128);
    EXPECT_EQ(plain->getLocalZOrder(), 5);
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(plain->getColor(), (Color3B{1, 2, 3}));

    auto* btn = root->getChildByName<Button*>("CloseBtn");
    ASSERT_NE(btn, nullptr);
    // The layout says nothing about touch for this button, so this is the default for the kind.
    // The image below has to ask for it.
    EXPECT_TRUE(btn->isTouchEnabled());
    EXPECT_FALSE(btn->isBright());
    EXPECT_EQ(btn->getNormalFile(), "btn.png");
    EXPECT_EQ(btn->getPressedFile(), "btn_on.png");
    EXPECT_EQ(btn->getTextureResType(), TextureResType::PLIST);
    EXPECT_EQ(btn->getTitleText(), "OK");
    EXPECT_EQ(btn->getContentSize(), Size(80, 60));

    auto* icon = root->getChildByName<ImageView*>("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), "icon.png");
    // The key decides where the picture comes from: "frame" means a sprite sheet entry and
    // "texture" means a file of its own, as "Bg_USE" shows.
    EXPECT_EQ(icon->getRenderFileType(), TextureResType::PLIST);
    EXPECT_TRUE(icon->isTouchEnabled());
    // An authored size without "unifySize" turns off sizing by the picture; otherwise the 50 x 50
    // would be lost.
    EXPECT_FALSE(icon->isIgnoreContentAdaptWithSize());
    EXPECT_EQ(icon->getContentSize(), Size(50, 50));
    auto* bg = root->getChildByName<ImageView*>("Bg_USE");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->getRenderFileType(), TextureResType::LOCAL);
    EXPECT_TRUE(bg->isIgnoreContentAdaptWithSize());

    auto* title = root->getChildByName<Text*>("Title_ML");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontName(), "font/a.ttf");
    EXPECT_EQ(title->getFontSize(), 28);
    // Three colour numbers are enough; the alpha is then 255.
    EXPECT_EQ(title->getTextColor(), (Color4B{221, 170, 145, 255}));
    auto* num = root->getChildByName<TextBMFont*>("Num");
    ASSERT_NE(num, nullptr);
    EXPECT_EQ(num->getFntFile(), "font/lv.fnt");
    EXPECT_EQ(num->getString(), "12");
    auto* bar = root->getChildByName<LoadingBar*>("Bar");
    ASSERT_NE(bar, nullptr);
    // 140 is cut to the top of the range.
    EXPECT_EQ(bar->getPercent(), 100);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);

    auto* mask = root->getChildByName<Layout*>("Mask");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(mask->getBackGroundColorOpacity(), 150);
    EXPECT_TRUE(mask->isClippingEnabled());
    EXPECT_TRUE(mask->isTouchEnabled());

    auto* view = root->getChildByName<ScrollView*>("View");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getInnerContainerSize(), Size(100, 900));
    EXPECT_FALSE(view->isScrollBarEnabled());
    auto* list = root->getChildByName<ListView*>("List");
    ASSERT_NE(list, nullptr);
    // Children of a ListView must become list items, not just child nodes, or the list would not
    // lay them out.
    ASSERT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItem(1)->getName(), "Row1");
    // The rows need 50 + 4 + 50 = 104, less than the list's height of 200. The inner container
    // does not shrink below the list, so the rows are stacked from y = 200 downwards.
    EXPECT_EQ(list->getInnerContainerSize(), Size(100, 200));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(0, 96));  // 200 - 50 - 4 - 50

    auto* star = root->getChildByName<Sprite*>("Star");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getMissingName(), "star.png");  // no such frame: a placeholder that says so
    // The flip is applied even though the picture was not found.
    EXPECT_TRUE(star->isFlippedX());
    // Missing effect files and unknown kinds still hold their place.
    ASSERT_NE(root->getChildByName("Fx"), nullptr);
    ASSERT_NE(root->getChildByName("Odd"), nullptr);
}

TEST_F(Layouts, UnifiedSizingFollowsThePictureElseKeepsTheAuthoredSize) {
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    // The frame has no texture because only its size of 64 x 32 matters here. It goes into the
    // shared cache and must be there before the layout is loaded.
    frames->addSpriteFrame(SpriteFrame::createWithTexture(nullptr, Rect(0, 0, 64, 32), false, Vec2::ZERO, Size(64, 32)),
                           "test_icon.png");
    // The rule under test: without an authored size the picture decides, with one the authored
    // size wins, and "unifySize" gives the choice back to the picture. "Lost" has no picture to
    // follow, so it falls back to its 20 x 10.
    files["ui/UISizes.json"] = R"({"root": {"children": [
      {"kind": "ImageView", "name": "Auto", "frame": "test_icon.png"},
      {"kind": "ImageView", "name": "Sized", "frame": "test_icon.png", "size": [50, 50]},
      {"kind": "ImageView", "name": "Unified", "frame": "test_icon.png", "size": [50, 50], "unifySize": true},
      {"kind": "ImageView", "name": "Lost", "frame": "no_such.png", "size": [20, 10], "unifySize": true},
      {"kind": "Button", "name": "Btn", "normal": "test_icon.png", "resType": "plist"},
      {"kind": "Sprite", "name": "Spr", "frame": "test_icon.png"}
    ]}})";
    Node* root = LayoutLoader::createNode("ui/UISizes.csb");
    // Taken out before the first assertion, because a failed ASSERT returns at once and would
    // leave the frame in the cache for later tests. The nodes keep the size they have already
    // read.
    frames->removeSpriteFrameByName("test_icon.png");
    ASSERT_NE(root, nullptr);
    const struct {
        const char* name;
        Size size;
    } cases[] = {{"Auto", {64, 32}}, {"Sized", {50, 50}}, {"Unified", {64, 32}},
                 {"Lost", {20, 10}}, {"Btn", {64, 32}},   {"Spr", {64, 32}}};
    for (const auto& c : cases) {
        Node* n = root->getChildByName(c.name);
        ASSERT_NE(n, nullptr) << c.name;
        EXPECT_EQ(n->getContentSize(), c.size) << c.name;
    }
    // Turning unified sizing off keeps the size set last.
    auto* img = root->getChildByName<ImageView*>("Unified");
    img->ignoreContentAdaptWithSize(false);
    // The authored 50 x 50 was remembered while the node showed 64 x 32.
    EXPECT_EQ(img->getContentSize(), Size(50, 50));
    img->setContentSize(Size(10, 20));
    EXPECT_EQ(img->getContentSize(), Size(10, 20));
    // Going back to the picture's size works although the frame has left the cache, so the image
    // must hold on to that size itself.
    img->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(img->getContentSize(), Size(64, 32));
}

TEST_F(Layouts, PerNodeCallbackSeesEveryNodeOnceParentsFirst) {
    files["prefabs/Cell.json"] = R"({"root": {"name": "CellRoot", "children": [{"kind": "Text", "name": "CellText"}]}})";
    files["ui/UICb.json"] = R"({"root": {"name": "UICb", "children": [
      {"name": "A", "children": [{"kind": "Button", "name": "A1"}, {"kind": "ImageView", "name": "A2"}]},
      {"kind": "Prefab", "file": "prefabs/Cell.csb", "name": "Cell"},
      {"kind": "ListView", "name": "L", "children": [{"kind": "Layout", "name": "L1"}]}
    ]}})";
    std::vector<std::string> seen;
    Node* root = LayoutLoader::createNode("ui/UICb.csb", [&](Ref* r) {
        auto* n = dynamic_cast<Node*>(r);
        // A failed ASSERT leaves just this lambda, not the test, so the load would go on and the
        // name list below would differ as well.
        ASSERT_NE(n, nullptr);
        seen.push_back(n->getName());
    });
    ASSERT_NE(root, nullptr);
    // The prefab instance is the exception to parents first: "CellText" comes before "Cell". Its
    // root is reported once, under the name given by the outer layout, so "CellRoot" never
    // appears.
    EXPECT_EQ(seen, (std::vector<std::string>{"UICb", "A", "A1", "A2", "CellText", "Cell", "L", "L1"}));
}

// Percent positions, edge margins and stretching follow the visible size.
TEST_F(Layouts, LaidOutForTheVisibleSize) {
    // Covers each way of placing a node: percent of the parent, distance from an edge, stretching
    // between edges and a plain position. "TopBar" and "Coin" mix an edge on one axis with a
    // percent on the other.
    files["ui/UIRel.json"] = R"({"root": {"kind": "Layout", "name": "UIRel", "size": [720, 1280], "children": [
      {"kind": "Layout", "name": "Mask", "size": [720, 1280], "touchEnabled": true,
       "relative": {"stretchWidth": true, "stretchHeight": true}},
      {"name": "Center", "anchor": [0.5, 0.5], "size": [100, 100], "relative": {"percentPosition": [50, 50]}},
      {"name": "TopBar", "anchor": [0.5, 1], "size": [720, 120], "relative": {"top": 0, "percentPosition": [50, 0]},
       "children": [{"name": "Coin", "anchor": [1, 0.5], "size": [60, 60], "relative": {"right": 10, "percentPosition": [0, 50]}}]},
      {"name": "Bottom", "anchor": [0, 0], "size": [200, 80], "relative": {"left": 20, "bottom": 30}},
      {"name": "Side", "anchor": [0, 0], "size": [100, 100], "relative": {"right": 0, "stretchHeight": true, "top": 100, "bottom": 100}},
      {"kind": "Prefab", "file": "prefabs/Box.csb", "name": "Box", "relative": {"percentPosition": [50, 25]}},
      {"name": "Fixed", "position": [5, 6]}
    ]}})";
    files["prefabs/Box.json"] = R"({"root": {"name": "BoxRoot", "size": [300, 300], "children": [
      {"name": "Inner", "anchor": [0.5, 0.5], "relative": {"percentPosition": [50, 100]}}]}})";

    const struct {
        float frameHeight;
    } screens[] = {{1280}, {1560}};
    // The first height equals the authored one and the second is taller, so a value that wrongly
    // sticks to 1280 shows up in the second round.
    for (const auto& s : screens) {
        // Has to come before the load, because sizes and positions are worked out while the tree
        // is built.
        useVisibleSize(720, s.frameHeight);
        const float h = s.frameHeight;
        Node* root = LayoutLoader::createNodeWithVisibleSize("ui/UIRel.csb");
        ASSERT_NE(root, nullptr);
        SCOPED_TRACE(h);
        EXPECT_EQ(root->getContentSize(), Size(720, h));
        EXPECT_EQ(root->getChildByName("Mask")->getContentSize(), Size(720, h));
        // Half of the parent on both axes: 360 and, for the tall screen, 780.
        EXPECT_EQ(root->getChildByName("Center")->getPosition(), Vec2(360, h / 2));
        Node* top = root->getChildByName("TopBar");
        // The edge wins over the percent on its own axis. "top": 0 with an anchor at the top gives
        // y = h, although "percentPosition" has 0 for y.
        EXPECT_EQ(top->getPosition(), Vec2(360, h));
        // Measured inside the 720 x 120 bar, not the screen: 720 - 10 = 710 at the right-hand
        // anchor, and half of 120 is 60.
        EXPECT_EQ(top->getChildByName("Coin")->getPosition(), Vec2(710, 60));
        EXPECT_EQ(root->getChildByName("Bottom")->getPosition(), Vec2(20, 30));
        Node* side = root->getChildByName("Side");
        // Stretching takes the space between the margins: 1560 - 100 - 100 = 1360 on the tall
        // screen. The width stays at 100, so the right edge puts x at 720 - 100 = 620.
        EXPECT_EQ(side->getContentSize(), Size(100, h - 200));
        EXPECT_EQ(side->getPosition(), Vec2(620, 100));
        // The instance is placed in the panel; its inside keeps the prefab's own size.
        Node* box = root->getChildByName("Box");
        EXPECT_EQ(box->getPosition(), Vec2(360, h / 4));
        EXPECT_EQ(box->getContentSize(), Size(300, 300));
        // Half of 300 and all of 300, so the percent refers to the prefab's own root size on
        // either screen.
        EXPECT_EQ(box->getChildByName("Inner")->getPosition(), Vec2(150, 300));
        EXPECT_EQ(root->getChildByName("Fixed")->getPosition(), Vec2(5, 6));
    }
    // As authored, the root keeps its own size.
    Node* authored = LayoutLoader::createNode("ui/UIRel.csb");
    ASSERT_NE(authored, nullptr);
    EXPECT_EQ(authored->getContentSize(), Size(720, 1280));
    // Half of the authored 1280, even though the 1560 view from the last round is still installed.
    // Plain createNode does not look at the visible size.
    EXPECT_EQ(authored->getChildByName("Center")->getPosition(), Vec2(360, 640));
}

TEST_F(Layouts, NestedInstanceTakesTheOuterSettingsOverItsRoot) {
    // The prefab sets a size and a scale of its own, so the test can tell values that are
    // overridden from values that are inherited.
    files["prefabs/LoadNode.json"] = R"({"root": {"kind": "Layout", "name": "LoadRoot", "size": [40, 40], "scale": 3,
      "children": [{"kind": "ImageView", "name": "Ring", "frame": "ring.png", "size": [40, 40]}]}})";
    files["ui/UILogo.json"] = R"({"root": {"name": "UILogo", "children": [
      {"kind": "Prefab", "file": "prefabs/LoadNode.csb", "name": "LoadNode", "tag": 3, "position": [360, 200], "z": 2},
      {"kind": "Prefab", "file": "prefabs/LoadNode.csb", "name": "Second", "scale": 0.5, "visible": false},
      {"kind": "Prefab", "file": "prefabs/Missing.csb", "name": "Gone", "position": [1, 2]}
    ]}})";
    Node* root = LayoutLoader::createNode("ui/UILogo.csb");
    ASSERT_NE(root, nullptr);
    // The node is the prefab's root itself, with the kind Layout, and is found by the instance's
    // name instead of "LoadRoot".
    auto* load = root->getChildByName<Layout*>("LoadNode");
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->getTag(), 3);
    EXPECT_EQ(load->getPosition(), Vec2(360, 200));
    EXPECT_EQ(load->getLocalZOrder(), 2);
    // Just the settings written on the instance replace those of the root. A default scale of 1
    // applied here would wipe out the 3, whereas "Second" writes 0.5 and gets it.
    EXPECT_EQ(load->getScale(), 3);  // the prefab's own
    EXPECT_EQ(load->getContentSize(), Size(40, 40));
    ASSERT_NE(load->getChildByName<ImageView*>("Ring"), nullptr);
    Node* second = root->getChildByName("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getScale(), 0.5f);
    EXPECT_FALSE(second->isVisible());
    // Each instance has its own nodes, so changing one cannot affect the other.
    EXPECT_NE(second->getChildByName("Ring"), load->getChildByName("Ring"));
    // A missing prefab leaves an empty node in its place.
    Node* gone = root->getChildByName("Gone");
    ASSERT_NE(gone, nullptr);
    // The placeholder still takes the name and position of the instance, so code that looks it up
    // gets a node and not null.
    EXPECT_EQ(gone->getChildrenCount(), 0u);
    EXPECT_EQ(gone->getPosition(), Vec2(1, 2));
}

TEST_F(Layouts, CyclesAndDeepNestingEndQuietly) {
    files["prefabs/A.json"] = R"({"root": {"name": "A", "children": [{"kind": "Prefab", "file": "prefabs/B.csb", "name": "B"}]}})";
    files["prefabs/B.json"] = R"({"root": {"name": "B", "children": [{"kind": "Prefab", "file": "prefabs/A.csb", "name": "A"}]}})";
    files["prefabs/Self.json"] = R"({"root": {"name": "Self", "children": [{"kind": "Prefab", "file": "prefabs/Self.csb"}]}})";
    // Each file holds the next one, and the last names "Chain20", which does not exist. The chain
    // must be longer than the depth cap; if the cap were raised to near 20, the missing file would
    // end the chain and the cap would go untested.
    for (int i = 0; i < 20; ++i)
        files["prefabs/Chain" + std::to_string(i) + ".json"] =
            R"({"root": {"name": "C)" + std::to_string(i) + R"(", "children": [{"kind": "Prefab", "file": "prefabs/Chain)" +
            std::to_string(i + 1) + R"(.csb"}]}})";

    Node* a = LayoutLoader::createNode("prefabs/A.csb");
    ASSERT_NE(a, nullptr);
    Node* b = a->getChildByName("B");
    ASSERT_NE(b, nullptr);
    // The second "A" is still created as a node but its content is not loaded again, which is what
    // breaks the loop A, B, A.
    Node* a2 = b->getChildByName("A");
    ASSERT_NE(a2, nullptr);
    EXPECT_EQ(a2->getChildrenCount(), 0u);  // A is already being loaded

    Node* self = LayoutLoader::createNode("prefabs/Self.csb");
    ASSERT_NE(self, nullptr);
    ASSERT_EQ(self->getChildrenCount(), 1u);
    // The same rule with a single file: the inner instance is there, but empty. It has no name, so
    // it is reached by index.
    EXPECT_EQ(self->getChildren()[0]->getChildrenCount(), 0u);

    Node* chain = LayoutLoader::createNode("prefabs/Chain0.csb");
    ASSERT_NE(chain, nullptr);
    int depth = 0;
    // Counts the links from the root down to the first node without children, so the root itself
    // is not included.
    for (Node* n = chain; n->getChildrenCount() > 0; n = n->getChildren()[0]) ++depth;
    EXPECT_EQ(depth, LayoutLoader::MAX_PREFAB_DEPTH + 1);

    // Children nested past the cap are left out rather than overflowing the stack.
    std::string deep = R"({"root": {"name": "D0")";
    // Each round opens one object and one array and leaves both open. The next loop closes the
    // same 4999 pairs, and the final braces close the root and the document.
    for (int i = 1; i < 5000; ++i) deep += R"(, "children": [{"name": "D)" + std::to_string(i) + "\"";
    for (int i = 1; i < 5000; ++i) deep += "}]";
    deep += "}}";
    Node* d = LayoutLoader::createNodeFromString(deep);
    // Going past the cap must not fail the whole load; the upper part of the tree is still
    // returned.
    ASSERT_NE(d, nullptr);
    depth = 0;
    for (Node* n = d; n->getChildrenCount() > 0; n = n->getChildren()[0]) ++depth;
    // The root is level 0, so a count of links equal to the cap means the deepest node kept is
    // exactly at the limit.
    EXPECT_EQ(depth, LayoutLoader::MAX_NODE_DEPTH);
}

TEST_F(Layouts, MissingAndDamagedDocumentsNeverCrash) {
    // Null is the sign of a failed load for nodes and timelines alike, so callers have to check
    // for it.
    EXPECT_EQ(LayoutLoader::createNode("ui/NoSuchPanel.csb"), nullptr);
    EXPECT_EQ(LayoutLoader::createNode(""), nullptr);
    EXPECT_EQ(LayoutLoader::createTimeline("ui/NoSuchPanel.csb"), nullptr);

    // Mixes text that does not parse, such as cut-off JSON and bytes that are not UTF-8, with
    // valid JSON that has no object as its root. Both sorts must give null, not an empty node.
    const char* broken[] = {"", "{", "[]", "null", "{\"root\": 5}", "{\"root\": {\"name\": \"X\"", "\xff\xfe{}"};
    for (const char* text : broken) EXPECT_EQ(LayoutLoader::createNodeFromString(text), nullptr) << text;

    // Values of the wrong type are skipped; the rest still loads.
    Node* partial = LayoutLoader::createNodeFromString(R"({"root": {"name": 5, "kind": [], "position": "x",
      "scale": [1], "size": [-5, 1e30], "opacity": 9000, "tag": 1.5, "z": 1e20, "visible": "no", "color": [1, 2],
      "children": [7, null, {"kind": "Button", "name": "Ok", "normal": 3, "title": {}, "relative": {"left": "a", "stretchWidth": 1}},
                   {"kind": "ListView", "itemsMargin": "wide", "gravity": 3, "direction": 4},
                   {"kind": "Prefab", "file": 12},
                   {"kind": "LoadingBar", "percent": -1e300}]},
      "timeline": {"preset": 5, "clips": [5, {"name": 3}, {"name": "x", "length": -4, "nodes": {"": {"position": [[0], [1, [1]], ["a", 2]], "opacity": 3}}}]}})");
    // The root is an object, and that is enough for a tree. The damaged timeline in the same text
    // must not stop the nodes from loading.
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->getName(), "");
    // An opacity of 9000 must not wrap round when stored in a byte, where it would become 40.
    EXPECT_EQ(partial->getOpacity(), 255);
    // A negative width ends as 0, so later layout sums never start from a size below zero.
    EXPECT_EQ(partial->getContentSize().width, 0);
    EXPECT_TRUE(partial->isVisible());
    // Six entries are listed; 7 and null are no objects and are dropped. The other four each give
    // a node, even the prefab whose file is a number.
    EXPECT_EQ(partial->getChildrenCount(), 4u);
    // The button keeps its kind and name although its picture, title and placement all have the
    // wrong type.
    ASSERT_NE(partial->getChildByName<Button*>("Ok"), nullptr);
}

}  // namespace
