// The UI helpers on layout nodes: name markers, item cells, re-parenting and
// touch hooks, with texts from a private language file.
#include <string>
#include <vector>

#include "tests/support/GameTest.h"
#include "platform/ui/Button.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/layout/LayoutDocument.h"
#include "platform/scene/Scene.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/ui/Text.h"
#include "scene/UITool.h"
#include "storage/Item.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"
#include "storage/StorageData.h"

using engine::Node;
using engine::Vec2;
using engine::ui::ImageView;
using engine::ui::Text;
using engine::ui::TextureResType;
using engine::ui::Widget;

namespace {

// The keys make a wrong lookup visible. "Box" has a text, so "Box_ml" would show "Box text" if
// lower-case markers counted, and "TitleML" is a key of its own because a name without an
// underscore is looked up whole.
constexpr const char* kTexts = R"({
  "Title": "Tile Tray",
  "Tip": "Tap three",
  "A": "Key A",
  "TitleML": "Whole name",
  "Box": "Box text"
})";

// An item cell as the prefabs author it.
constexpr const char* kCellLayout = R"({"root": {"name": "Cell", "children": [
  {"kind": "ImageView", "name": "Icon", "size": [10, 10]},
  {"kind": "Text", "name": "Num", "text": "-"}
]}})";

// Fixture that gives each test its own asset directory, with one language file and one cell
// layout, and a running scene. Most tests build nodes by hand with the helpers below; only the
// createItem test goes through the layout file.
class UIToolTest : public GameTest {
protected:
    // Order matters: the layout cache is emptied first, and both files and the language are in
    // place before LocalData loads. Loading earlier would leave the marker tests without their
    // texts.
    void SetUp() override {
        engine::LayoutDocument::clearCache();
        assets.write("data/en/ui.json", kTexts);
        assets.write("prefabs/ItemCell.json", kCellLayout);
        // Has to match the "en" directory the texts were just written to.
        StorageData::getInstance()->setLanguage("en");
        LocalData::getInstance()->onLoad();
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
    }
    // Emptying the cache keeps a layout read from this test's temporary files from being served to
    // a later test. The base class tears down last.
    void TearDown() override {
        engine::LayoutDocument::clearCache();
        GameTest::TearDown();
    }

    // Starts from a known string with content-adapted sizing off, so a later change of either one
    // can only come from the helper under test.
    static Text* text(const std::string& name) {
        Text* t = Text::create("as authored", "", 20);
        t->setName(name);
        t->ignoreContentAdaptWithSize(false);
        return t;
    }
    // A cell with a fixed-size icon, so unified sizing shows when it is turned on.
    static Node* cell() {
        Node* c = Node::create();
        ImageView* icon = ImageView::create();
        icon->setName("Icon");
        icon->ignoreContentAdaptWithSize(false);
        c->addChild(icon);
        c->addChild(text("Num"));
        return c;
    }
    // Yields null when "Icon" is absent or not an image, so the tests use it only on cells that
    // have one there.
    static ImageView* icon(Node* c) { return dynamic_cast<ImageView*>(c->getChildByName("Icon")); }
    // Needs a Text child named "Num", since the result of the cast is used directly.
    static std::string num(Node* c) { return dynamic_cast<Text*>(c->getChildByName("Num"))->getString(); }

    // As a member it outlives TearDown, so the files stay available for the whole test.
    TempAssetRoot assets;
    // Set anew in SetUp and never deleted by the fixture. Tests that run actions or send touches
    // attach their nodes here, under the running scene.
    engine::Scene* scene = nullptr;
};

// Containment is case-sensitive, and an empty fragment counts as contained.
TEST_F(UIToolTest, TextTestsCountEmptyFragmentsAndStopAtNul) {
    EXPECT_TRUE(UITool::isContainsString("abc", ""));
    EXPECT_FALSE(UITool::isContainsString("", "a"));
    EXPECT_TRUE(UITool::isContainsString("ConfirmBtn", "Btn"));
    EXPECT_FALSE(UITool::isContainsString("ConfirmBtn", "btn"));
    // Five characters with a NUL after "ab" still equal "ab": the comparison ends at the NUL, as
    // for C strings, where std::string's own operator would compare lengths 5 and 2 and say no.
    EXPECT_TRUE(UITool::isEqualString(std::string("ab\0cd", 5), "ab"));
    EXPECT_FALSE(UITool::isEqualString("ab", "abc"));
}

// A translation is read from a file: only its first integer placeholder
// takes the value, "%%" is a percent sign, and anything else that looks like
// a conversion (text, pointers, a write through %n, a second integer) is
// printed as it stands.
TEST_F(UIToolTest, FormatIntFillsOnlyTheFirstIntegerPlaceholder) {
    // Flags, width and precision belong to the placeholder: "[%5d]" with 42 pads to five
    // characters and "%.2d:" with 5 gives "05:". A width of three digits, as in "%123d", is not
    // accepted and the text stays as it is.
    const struct {
        const char* format;
        int value;
        const char* text;
    } cases[] = {
        {"Level %d", 7, "Level 7"},        {"第 %d 關", 12, "第 12 關"},      {"%i!", -3, "-3!"},
        {"[%5d]", 42, "[   42]"},         {"[%-4d]", 42, "[42  ]"},         {"%.2d:", 5, "05:"},
        {"%+d", 5, "+5"},                  {"%d%%", 50, "50%"},              {"%d and %d", 1, "1 and %d"},
        {"%s %d", 9, "%s 9"},              {"%n%d", 9, "%n9"},               {"%p %x %f", 1, "%p %x %f"},
        {"%ld", 3, "%ld"},                 {"%", 1, "%"},                    {"100%", 1, "100%"},
        {"%123d", 1, "%123d"},             {"", 1, ""},                      {"no placeholder", 1, "no placeholder"},
    };
    for (const auto& c : cases) EXPECT_EQ(UITool::formatInt(c.format, c.value), c.text) << c.format;
    // The widest field accepted: 98 spaces and the digit make 99 characters.
    EXPECT_EQ(UITool::formatInt("%99d", 1), std::string(98, ' ') + "1");
    // A NUL inside the format must not end the result, so both strings carry explicit lengths. The
    // literal is split before "2" because "\02" would be read as a single octal escape.
    EXPECT_EQ(UITool::formatInt(std::string("a\0%d", 4), 2), std::string("a\0" "2", 3));
}

// The marker may stand anywhere in the name, while the key is what precedes the first underscore.
// "A_B_ML" therefore looks up "A" and shows "Key A"; cutting at the last underscore would look up
// "A_B", which has no text.
TEST_F(UIToolTest, NameMarkersLocaliseByTheKeyBeforeTheFirstUnderscoreAndUnify) {
    const struct {
        const char* name;
        const char* shown;
        bool unified;
    } cases[] = {
        {"Title_ML", "Tile Tray", false},
        {"Tip_USEML", "Tap three", true},
        {"Bg_USE", "as authored", true},
        {"xml", "as authored", false},        // lower-case is no marker
        {"Box_ml", "as authored", false},
        {"Box_use", "as authored", false},
        {"A_B_ML", "Key A", false},           // the first underscore cuts the key
        {"TitleML", "Whole name", false},     // no underscore: the whole name
        {"Nokey_ML", "Nokey", false},         // a missing key shows itself
        {"Tip_ML_USE", "Tap three", true},    // both markers apart
        {"Plain", "as authored", false},
    };
    for (const auto& c : cases) {
        Text* t = text(c.name);
        UITool::analysisNode(t);
        EXPECT_EQ(t->getString(), c.shown) << c.name;
        // Unifying means the widget takes its size from its content again. text() switched that
        // off, so true here must come from analysisNode.
        EXPECT_EQ(t->isIgnoreContentAdaptWithSize(), c.unified) << c.name;
    }

    // Localising needs a text widget, unifying a widget; other nodes stay as they are.
    ImageView* image = ImageView::create();
    // Switched off first, so the check below proves that the USE part of the name took effect on a
    // widget that has no text to localise.
    image->ignoreContentAdaptWithSize(false);
    image->setName("Title_USEML");
    UITool::analysisNode(image);
    EXPECT_TRUE(image->isIgnoreContentAdaptWithSize());
    // Neither a text nor a widget, so both markers in its name are ignored. The null call after it
    // has no expectation of its own: it only has to return.
    Node* plain = Node::create();
    plain->setName("Title_USEML");
    UITool::analysisNode(plain);
    UITool::analysisNode(nullptr);
    EXPECT_EQ(plain->getName(), "Title_USEML");
}

// Values up to and including 60 are printed as plain numbers, and so are negative ones. Above
// that, leftover seconds are dropped and a zero minute part is left out. 7325 is 2 hours and 125
// seconds, hence "2h2m"; 3659 leaves 59 seconds, less than a minute, hence "1h".
TEST_F(UIToolTest, HeartToStringCountsMinutesAndHoursOfEndlessPlay) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "0"},       {60, "60"},      {61, "1m"},      {119, "1m"},       {3599, "59m"},
        {3600, "1h"},   {3659, "1h"},    {3660, "1h1m"},  {7325, "2h2m"},    {-5, "-5"},
    };
    for (const auto& c : cases) EXPECT_EQ(UITool::HeartToString(c.seconds), c.text) << c.seconds;
}

// Frame and text switch at different points. A heart amount of 60 already takes the endless frame,
// but its text becomes a time only above 60, so the row for 60 pairs "HeartEndless.png" with "60".
TEST_F(UIToolTest, ItemCellsShowTheIconFrameAndTheAmount) {
    const struct {
        const char* id;
        int amount;
        const char* frame;
        const char* shown;
    } cases[] = {
        {"Heart", 59, "Heart.png", "59"},
        {"Heart", 60, "HeartEndless.png", "60"},
        {"Heart", 120, "HeartEndless.png", "2m"},
        {"Heart", 3660, "HeartEndless.png", "1h1m"},
        {"Gold", 120, "Gold.png", "120"},  // only hearts turn into time
        {"Hint", -3, "Hint.png", "-3"},
    };
    for (const auto& c : cases) {
        Node* item = cell();
        UITool::initItem(item, c.id, c.amount);
        EXPECT_EQ(icon(item)->getRenderFile(), c.frame) << c.id << " " << c.amount;
        EXPECT_EQ(icon(item)->getRenderFileType(), TextureResType::PLIST);
        // cell() turned this off, so initItem must have turned it on, letting the icon take the
        // size of its new frame.
        EXPECT_TRUE(icon(item)->isIgnoreContentAdaptWithSize());
        EXPECT_EQ(num(item), c.shown) << c.id << " " << c.amount;
    }

    // From JSON: missing or mistyped members take the defaults.
    rapidjson::Document json;
    // 75 is past the limit of 60, so the endless frame is chosen, and 75 / 60 gives one whole
    // minute.
    ASSERT_TRUE(JsonTool::parse(json, R"({"id": "Heart", "amount": 75})"));
    Node* item = cell();
    UITool::initItem(item, json);
    EXPECT_EQ(icon(item)->getRenderFile(), "HeartEndless.png");
    EXPECT_EQ(num(item), "1m");
    // With no id the frame name is just the suffix, and the string "7" is not converted, so the
    // amount is 0. Reusing the filled cell shows that defaults overwrite the old contents.
    ASSERT_TRUE(JsonTool::parse(json, R"({"amount": "7"})"));
    UITool::initItem(item, json);
    EXPECT_EQ(icon(item)->getRenderFile(), ".png");
    EXPECT_EQ(num(item), "0");

    // A cell whose icon is missing or not an image still shows its amount.
    Node* bare = Node::create();
    bare->addChild(text("Num"));
    // A plain node under the name "Icon": it is found by name but is no image, and the amount must
    // be filled in regardless.
    Node* notImage = Node::create();
    notImage->setName("Icon");
    bare->addChild(notImage);
    UITool::initItem(bare, "Gold", 7);
    EXPECT_EQ(num(bare), "7");
    // A null cell must be tolerated; getting past this call is the check.
    UITool::initItem(nullptr, "Gold", 7);
}

// Covers the three forms of createItem, by Item, by id and amount, and by JSON, and then
// initPackage on cells built by hand.
TEST_F(UIToolTest, CreateItemFillsACellOfTheLayoutAndPackagesFillTheirCellsByPosition) {
    Item heart;
    heart.id = "Heart";
    heart.amount = 3600;
    // The path ends in .csb while the fixture wrote ItemCell.json, so this also relies on the
    // layout loader finding the JSON file for a .csb name.
    Node* made = UITool::createItem(heart, "prefabs/ItemCell.csb");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(icon(made)->getRenderFile(), "HeartEndless.png");
    EXPECT_EQ(num(made), "1h");
    made = UITool::createItem("Undo", 4, "prefabs/ItemCell.csb");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(num(made), "4");
    rapidjson::Document json;
    ASSERT_TRUE(JsonTool::parse(json, R"({"id": "Gold", "amount": 250})"));
    made = UITool::createItem("prefabs/ItemCell.csb", json);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(icon(made)->getRenderFile(), "Gold.png");
    // A missing layout gives null, not an empty node, so callers have to check the result.
    EXPECT_EQ(UITool::createItem(heart, "prefabs/Missing.csb"), nullptr);

    Node* package = Node::create();
    // initPackage finds the cell for position i by the name "Item_" followed by i, so these names
    // are what ties a cell to its item.
    for (const char* name : {"Item_0", "Item_1"}) {
        Node* c = cell();
        c->setName(name);
        package->addChild(c);
    }
    // One item more than there are cells: the third finds no "Item_2" and must be skipped without
    // disturbing the others.
    std::vector<Item> items(3);
    items[0].id = "Gold";
    items[0].amount = 10;
    items[1].id = "Heart";
    items[1].amount = 61;
    items[2].id = "Hint";  // no cell for it
    UITool::initPackage(package, items);
    EXPECT_EQ(num(package->getChildByName("Item_0")), "10");
    EXPECT_EQ(icon(package->getChildByName("Item_1"))->getRenderFile(), "HeartEndless.png");
    EXPECT_EQ(num(package->getChildByName("Item_1")), "1m");
}

// The two parents differ in position, scale and rotation, so merely copying the local position
// would put the node elsewhere on screen.
TEST_F(UIToolTest, ChangeParentKeepsTheScreenPlaceNameAndActionsAndOnlySetsZForTheSameParent) {
    Node* a = Node::create();
    a->setPosition(100, 100);
    a->setScale(2);
    Node* b = Node::create();
    b->setPosition(300, 50);
    b->setScale(0.5f);
    b->setRotation(90);
    scene->addChild(a);
    scene->addChild(b);
    Node* n = Node::create();
    n->setName("Moving");
    n->setPosition(10, 20);
    a->addChild(n, 3);
    Node* inner = Node::create();
    n->addChild(inner);
    // Grows from 1 to 3 in one second. The move happens about halfway; if leaving the old parent
    // stopped the actions, the scale would stay near 2 and the check after the next step would
    // fail.
    n->runAction(engine::ScaleTo::create(1.0f, 3.0f));
    engine::Director::getInstance()->stepSeconds(0.5f);

    // Taken before the move, because getPosition is relative to the current parent. With a at
    // (100, 100) and scale 2, the local (10, 20) lies at (120, 140).
    const Vec2 world = a->convertToWorldSpace(n->getPosition());
    UITool::changeParent(n, b);
    ASSERT_EQ(n->getParent(), b);
    const Vec2 after = b->convertToWorldSpace(n->getPosition());
    EXPECT_NEAR(after.x, world.x, 1e-3);
    EXPECT_NEAR(after.y, world.y, 1e-3);
    EXPECT_EQ(n->getName(), "Moving");
    // No z was passed, so the node keeps the 3 it was added with.
    EXPECT_EQ(n->getLocalZOrder(), 3);
    EXPECT_EQ(a->getChildrenCount(), 0u);
    // The scale goes on under the new parent to its end.
    engine::Director::getInstance()->stepSeconds(0.6f);
    EXPECT_NEAR(n->getScale(), 3.0f, 1e-4);

    // The same parent: only the z-order, and -1 leaves even that.
    const Vec2 place = n->getPosition();
    // Position is compared exactly here, not within a tolerance: with an unchanged parent there is
    // no conversion that could round it.
    UITool::changeParent(n, b, 7);
    EXPECT_EQ(n->getParent(), b);
    EXPECT_EQ(n->getLocalZOrder(), 7);
    EXPECT_EQ(n->getPosition(), place);
    UITool::changeParent(n, b, -1);
    EXPECT_EQ(n->getLocalZOrder(), 7);

    // Moving back with a z sets it there; a node never goes under its own subtree.
    UITool::changeParent(n, a, 2);
    EXPECT_EQ(n->getParent(), a);
    EXPECT_EQ(n->getLocalZOrder(), 2);
    // inner is a child of n, so obeying would make each the other's ancestor. The call must leave
    // both parent links as they were.
    UITool::changeParent(n, inner, 1);
    EXPECT_EQ(n->getParent(), a);
    EXPECT_EQ(inner->getParent(), n);
}

// The grandchild is checked as well as the child, so a version that stopped after one level would
// fail.
TEST_F(UIToolTest, GlobalZOrderReachesDescendantsOnlyWhenAsked) {
    Node* root = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    root->addChild(child);
    child->addChild(grandchild);
    UITool::setGlobalZOrder(root, 5, false);
    EXPECT_EQ(root->getGlobalZOrder(), 5);
    EXPECT_EQ(grandchild->getGlobalZOrder(), 0);
    UITool::setGlobalZOrder(root, 9, true);
    EXPECT_EQ(child->getGlobalZOrder(), 9);
    EXPECT_EQ(grandchild->getGlobalZOrder(), 9);
}

// Taps through the dispatcher on a panel tree hooked by the walk.
TEST_F(UIToolTest, TouchWalkHooksTouchEnabledButtonsImagesAndLayoutsAndAppliesMarkers) {
    using engine::ui::Button;
    using engine::ui::Layout;
    // With the anchor at the lower left and a fixed size, a widget covers exactly x to x + size
    // and y to y + size in its parent. Content adaptation goes off before the size is set, since
    // otherwise the content would decide it.
    auto place = [](Widget* w, const char* name, float x, float y, float size, bool touch) {
        w->setName(name);
        w->setAnchorPoint(Vec2(0, 0));
        w->ignoreContentAdaptWithSize(false);
        w->setContentSize(engine::Size(size, size));
        w->setPosition(x, y);
        w->setTouchEnabled(touch);
        return w;
    };
    // Covers every tap point below, so a tap that no other widget takes ends up here.
    Widget* root = place(Layout::create(), "Root", 0, 0, 800, true);
    root->addChild(place(Button::create(), "Btn", 10, 10, 100, true));
    root->addChild(place(ImageView::create(), "Img", 200, 10, 100, false));
    root->addChild(place(ImageView::create(), "Pic", 200, 200, 100, true));
    root->addChild(place(text("Title_ML"), "Title_ML", 400, 10, 100, true));
    Widget* panel = place(Layout::create(), "Panel", 10, 400, 300, true);
    // Positions add up through the panel: Inner covers 20 to 70 across and 410 to 460 up, which is
    // where the tap at (30, 420) lands.
    panel->addChild(place(Button::create(), "Inner", 10, 10, 50, true));
    root->addChild(panel);
    scene->addChild(root);

    std::vector<std::string> log;
    // Runs once the tree is complete, so the walk meets every widget. Logging only ENDED gives one
    // entry per tap, and log, captured by reference, lives until the last tap.
    UITool::foreachAddTouchEventListener(root, [&log](engine::Ref* sender, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::ENDED) log.push_back(dynamic_cast<Node*>(sender)->getName());
    });
    EXPECT_EQ(dynamic_cast<Text*>(root->getChildByName("Title_ML"))->getString(), "Tile Tray");

    auto* input = engine::Director::getInstance()->getEventDispatcher();
    const struct {
        Vec2 at;
        const char* expected;  // "" when no hooked widget answers
    } taps[] = {
        {{50, 50}, "Btn"},     {{250, 50}, "Root"},  // an image that takes no touches lets it through
        {{250, 250}, "Pic"},   {{450, 50}, ""},      // a text takes the touch but is never hooked
        {{30, 420}, "Inner"},  {{200, 600}, "Panel"}, {{700, 700}, "Root"},
    };
    // The whole log is compared, so a tap on Btn must not reach Root as well. The tap at (450, 50)
    // falls on the text, which keeps it from Root without reporting anything.
    for (const auto& t : taps) {
        log.clear();
        input->touchBegan(1, t.at);
        input->touchEnded(1, t.at);
        const std::vector<std::string> expected =
            *t.expected ? std::vector<std::string>{t.expected} : std::vector<std::string>{};
        EXPECT_EQ(log, expected) << t.at.x << "," << t.at.y;
    }

    // No callback hooks nothing: the button keeps the one it has.
    UITool::addTouchListener(root->getChildByName("Btn"), nullptr);
    log.clear();
    input->touchBegan(1, {50, 50});
    input->touchEnded(1, {50, 50});
    EXPECT_EQ(log, std::vector<std::string>{"Btn"});
}

// Values go to integer placeholders from left to right, 7 and then 2. "%d%d%d" becomes "72%d"
// because the third has no value left, and a lone placeholder drops the 2. In "%%d and %d" the
// first two characters are a percent sign, so its "d" is plain text and 7 goes to the later one.
TEST_F(UIToolTest, FormatIntWithTwoFillsTheFirstTwoIntegersInOrder) {
    struct Row {
        const char* pattern;
        const char* expected;
    };
    for (const Row& row : {Row{"Win %d more (stage %d)", "Win 7 more (stage 2)"}, Row{"%d%d%d", "72%d"},
                           Row{"stage %d", "stage 7"}, Row{"none", "none"}, Row{"%s %d %x %i", "%s 7 %x 2"},
                           Row{"%%d and %d", "%d and 7"}, Row{"%", "%"}, Row{"%2d/%-3d|", " 7/2  |"}})
        EXPECT_EQ(UITool::formatInt(row.pattern, 7, 2), row.expected) << row.pattern;
}

} // namespace
