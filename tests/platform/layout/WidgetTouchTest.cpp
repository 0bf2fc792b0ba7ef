/*
 * Drives widgets with synthetic touches and compares the events they report with an expected
 * sequence. The fixture starts a director with a running scene for each test and resets it
 * afterwards. Touches enter through the director's event dispatcher, and listeners on the widgets
 * append strings to a shared log. Tests clear that log between stages, so an expectation covers
 * just the touches since the last clear. Some tests also read scroll positions, highlight state or
 * reference counts, to check scrolling and ownership while a finger is down.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/LayoutTestFiles.h"
#include "platform/base/AutoreleasePool.h"
#include "platform/ui/Button.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/GLView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/ui/ListView.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

using Type = Widget::TouchEventType;

// The result is joined to a widget's name to form log entries such as "B:began", so changing a
// string here breaks the expected lists in the tests.
const char* name(Type t) {
    switch (t) {
        case Type::BEGAN: return "began";
        case Type::MOVED: return "moved";
        case Type::ENDED: return "ended";
        case Type::CANCELED: return "canceled";
    }
    return "?";
}

class TouchFixture : public ::testing::Test {
protected:
    void SetUp() override {
        GLView* view = GLView::createWithRect("test", Rect(0, 0, 720, 1280));
        // The design size equals the view size, so the scale is 1 and the touch coordinates in the
        // tests can be read directly as scene positions.
        view->setDesignResolutionSize(720, 1280, ResolutionPolicy::FIXED_WIDTH);
        Director::getInstance()->setOpenGLView(view);
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    // The reset runs before the fixture's members are destroyed. That order matters because
    // listeners made by logged() keep a pointer to the fixture and write to its log.
    void TearDown() override { Director::getInstance()->reset(); }

    static EventDispatcher* input() { return Director::getInstance()->getEventDispatcher(); }
    // Both calls use touch id 1, so the dispatcher sees one finger going down and up. No frame is
    // stepped in between; tests that need frames call stepFrames themselves.
    static void tap(float x, float y) {
        input()->touchBegan(1, {x, y});
        input()->touchEnded(1, {x, y});
    }
    // A widget at (x, y) (its bottom-left corner) that logs "name:type".
    template <class W>
    W* logged(W* w, const std::string& n, float x, float y, float width, float height, Node* parent = nullptr) {
        w->setName(n);
        w->setPosition(x, y);
        w->setContentSize(Size(width, height));
        // The listener copies n, since the string passed in is often a temporary that is gone once
        // this call returns.
        w->addTouchEventListener([this, n](Ref*, Type t) { log.push_back(n + ":" + name(t)); });
        (parent ? parent : scene)->addChild(w);
        return w;
    }

    Scene* scene = nullptr;
    std::vector<std::string> log;
};

// Two empty subclasses share the fixture but give the tests two suite names, which can be filtered
// separately.
class WidgetContract : public TouchFixture {};
class WidgetTouch : public TouchFixture {};

TEST_F(WidgetContract, WidgetLiftInsideEndsOutsideCancels) {
    Button* b = logged(Button::create(), "B", 100, 100, 100, 50);
    // Anchored at its corner, the button covers x 100 to 200 and y 100 to 150. So (150, 125) is
    // its centre, (190, 140) is inside and (400, 400) is outside.
    b->setAnchorPoint(Vec2(0, 0));

    tap(150, 125);
    EXPECT_EQ(log, (std::vector<std::string>{"B:began", "B:ended"}));
    log.clear();

    input()->touchBegan(1, {150, 125});
    EXPECT_TRUE(b->isHighlighted());
    input()->touchMoved(1, {400, 400});
    EXPECT_FALSE(b->isHighlighted());
    // The dispatcher is told that the touch ended, yet the listener must hear canceled, because
    // the finger lifts outside the button.
    input()->touchEnded(1, {400, 400});
    EXPECT_EQ(log, (std::vector<std::string>{"B:began", "B:moved", "B:canceled"}));
    log.clear();

    // Out and back in again still ends.
    input()->touchBegan(1, {150, 125});
    input()->touchMoved(1, {400, 400});
    input()->touchMoved(1, {190, 140});
    input()->touchEnded(1, {190, 140});
    EXPECT_EQ(log, (std::vector<std::string>{"B:began", "B:moved", "B:moved", "B:ended"}));
    log.clear();

    input()->touchBegan(1, {150, 125});
    // The point is still inside the button, so canceled here comes from the kind of call and not
    // from the position.
    input()->touchCancelled(1, {150, 125});
    EXPECT_EQ(log, (std::vector<std::string>{"B:began", "B:canceled"}));
    log.clear();

    tap(99, 125);  // just outside: never claimed
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetContract, PanelRemovingItselfInItsTapHandlerStaysAliveThroughIt) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(720, 1280));
    scene->addChild(panel);
    Button* b = Button::create();
    b->setContentSize(Size(100, 100));
    panel->addChild(b);
    bool ended = false;
    b->addTouchEventListener([&](Ref* sender, Type t) {
        if (t != Type::ENDED) return;
        panel->removeFromParent();  // the scene held the panel's last reference
        // The button and its link to the panel must both outlast the removal, because a handler
        // may go on using its sender until it returns.
        EXPECT_EQ(sender, b);
        EXPECT_EQ(b->getParent(), panel);
        b->setBright(false);
        ended = true;
    });
    tap(50, 50);
    // Checked outside the handler: if no ended event came, the expectations in there would be
    // skipped without a failure.
    EXPECT_TRUE(ended);
    Director::getInstance()->stepFrames(1);
}

TEST_F(WidgetTouch, FullScreenTouchLayerKeepsTapsFromPanelsBeneath) {
    LayoutTestFiles files;
    // The entry must exist before the popup is loaded. It is stored under a .json name while the
    // loader is asked for the .csb name, so the test also relies on the loader matching the two.
    files["ui/UIPopup.json"] = R"({"root": {"kind": "Layout", "name": "UIPopup", "children": [
      {"kind": "Layout", "name": "MaskPanel", "touchEnabled": true,
       "relative": {"stretchWidth": true, "stretchHeight": true}},
      {"kind": "Button", "name": "OkBtn", "position": [360, 640], "anchor": [0.5, 0.5], "size": [200, 80]}
    ]}})";
    Button* beneath = logged(Button::create(), "Beneath", 0, 0, 720, 1280);
    Node* popup = LayoutLoader::createNodeWithVisibleSize("ui/UIPopup.csb");
    ASSERT_NE(popup, nullptr);
    scene->addChild(popup);
    auto* mask = popup->getChildByName<Layout*>("MaskPanel");
    auto* ok = popup->getChildByName<Button*>("OkBtn");
    mask->addTouchEventListener([&](Ref*, Type t) { log.push_back(std::string("Mask:") + name(t)); });
    ok->addTouchEventListener([&](Ref*, Type t) { log.push_back(std::string("Ok:") + name(t)); });

    // The first two taps lie near opposite corners of the 720 by 1280 screen and show that the
    // mask was stretched over it. The third hits OkBtn, which covers x 260 to 460 and y 600 to 680
    // and comes after the mask in the child list, so the mask hears nothing of it.
    tap(10, 10);
    tap(710, 1270);
    tap(360, 640);
    EXPECT_EQ(log, (std::vector<std::string>{"Mask:began", "Mask:ended", "Mask:began", "Mask:ended", "Ok:began", "Ok:ended"}));
    EXPECT_FALSE(beneath->isHighlighted());
    log.clear();

    // Once the popup is gone the panel beneath gets its taps again.
    popup->removeFromParent();
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"Beneath:began", "Beneath:ended"}));
}

TEST_F(WidgetTouch, OnlyEnabledTouchEnabledVisibleWidgetsTakeTouches) {
    logged(Button::create(), "Under", 0, 0, 300, 300);
    Button* top = logged(Button::create(), "Top", 0, 0, 300, 300);

    // Each property is put back before the next one is changed, so each tap tests a single reason
    // for Top to be passed over. Four taps reach Under and give eight entries.
    top->setEnabled(false);
    tap(10, 10);
    top->setEnabled(true);
    top->setTouchEnabled(false);
    tap(10, 10);
    top->setTouchEnabled(true);
    top->setVisible(false);
    tap(10, 10);
    top->setVisible(true);
    top->setScale(0);  // waiting to pop in: covers nothing
    tap(10, 10);
    top->setScale(1);
    EXPECT_EQ(log, (std::vector<std::string>{"Under:began", "Under:ended", "Under:began", "Under:ended", "Under:began",
                                             "Under:ended", "Under:began", "Under:ended"}));
    log.clear();

    // Bright is a look: a dimmed widget still takes the tap.
    top->setBright(false);
    tap(10, 10);
    EXPECT_EQ(log, (std::vector<std::string>{"Top:began", "Top:ended"}));
    log.clear();

    // A listener that does not swallow lets the one beneath see the touch too.
    top->setSwallowTouches(false);
    tap(10, 10);
    // The two widgets hear each phase in turn, topmost first, rather than one widget's whole touch
    // before the other's.
    EXPECT_EQ(log, (std::vector<std::string>{"Top:began", "Under:began", "Top:ended", "Under:ended"}));
    log.clear();

    // A new callback replaces the old one.
    top->setSwallowTouches(true);
    int replaced = 0;
    top->addTouchEventListener([&](Ref*, Type) { ++replaced; });
    tap(10, 10);
    // One tap makes two calls, began and ended. The empty log shows that the old callback is gone
    // and that Under is shut out again.
    EXPECT_EQ(replaced, 2);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTouch, HitTestUsesTheWorldRectangleAndClippingParents) {
    Layout* holder = Layout::create();
    holder->setPosition(200, 300);
    holder->setScale(2);
    scene->addChild(holder);
    ImageView* img = logged(ImageView::create(), "Img", 10, 10, 50, 50, holder);
    img->ignoreContentAdaptWithSize(false);
    // The size is set again after content adaptation is switched off, so the rectangle is surely
    // 50 by 50. Scaled by 2 inside the holder, it spans 220 to 320 across and 320 to 420 up, and
    // the three points lie one unit from its edges.
    img->setContentSize(Size(50, 50));
    img->setTouchEnabled(true);
    EXPECT_TRUE(img->hitTest(Vec2(221, 321)));
    EXPECT_TRUE(img->hitTest(Vec2(319, 419)));
    EXPECT_FALSE(img->hitTest(Vec2(321, 419)));

    // Scrolled out of its clipping view, a button takes no tap where it is drawn.
    ScrollView* view = ScrollView::create();
    view->setPosition(400, 0);
    view->setContentSize(Size(200, 200));
    view->setInnerContainerSize(Size(200, 600));
    scene->addChild(view);
    Button* far = logged(Button::create(), "Far", 0, 500, 100, 100, view);  // inner y -400: drawn at 100-200
    tap(450, 150);
    EXPECT_EQ(log, (std::vector<std::string>{"Far:began", "Far:ended"}));
    log.clear();
    view->jumpToBottom();  // now drawn at 500-600, above the view
    // hitTest looks at the widget's own rectangle and ignores the clipping parent, while touch
    // delivery honours it. That is why this succeeds and the tap at the same point logs nothing.
    EXPECT_TRUE(far->hitTest(Vec2(450, 550)));
    tap(450, 550);
    EXPECT_TRUE(log.empty());
}

TEST_F(WidgetTouch, WidgetTakenOffWithCleanupTakesTouchesWhenBack) {
    ListView* list = ListView::create();
    list->setContentSize(Size(720, 400));
    scene->addChild(list);
    Layout* cell = Layout::create();
    cell->setContentSize(Size(720, 100));
    Button* btn = logged(Button::create(), "Cell", 0, 0, 100, 100, cell);
    scene->addChild(cell);
    cell->removeFromParent();  // cleanup drops its listeners
    list->pushBackCustomItem(cell);
    // The list places its first item at the top, so the cell is drawn at y 300 to 400 and the tap
    // lands on the button. The button must have its touch listener back without a new
    // setTouchEnabled call.
    tap(50, 350);
    EXPECT_EQ(log, (std::vector<std::string>{"Cell:began", "Cell:ended"}));
    EXPECT_TRUE(btn->isTouchEnabled());
}

TEST_F(WidgetTouch, DraggingAScrollViewScrollsItInItsDirection) {
    ScrollView* view = ScrollView::create();
    view->setContentSize(Size(200, 200));
    view->setInnerContainerSize(Size(200, 1000));
    scene->addChild(view);
    // A new scroll view shows the top of its content: 200 - 1000 = -800. The drag then adds its
    // 100 units of vertical travel, and the 30 sideways are ignored.
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -800));
    input()->touchBegan(1, {100, 50});
    input()->touchMoved(1, {130, 150});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, -700));
    input()->touchMoved(1, {130, 2000});  // held at the bottom edge
    input()->touchEnded(1, {130, 2000});
    EXPECT_EQ(view->getInnerContainerPosition(), Vec2(0, 0));

    // A touch stops a running scroll.
    view->scrollToTop(1, false);
    Director::getInstance()->stepFrames(10);
    input()->touchBegan(1, {100, 50});
    // The position is read after the finger goes down, and the finger stays down during the next
    // ten frames, so any further movement would come from the old scroll.
    const Vec2 held = view->getInnerContainerPosition();
    Director::getInstance()->stepFrames(10);
    EXPECT_EQ(view->getInnerContainerPosition(), held);
    input()->touchEnded(1, {100, 50});
}

TEST_F(WidgetTouch, DragStartedOnAListItemScrollsTheListAndCancelsTheItem) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 200));
    scene->addChild(list);
    for (int i = 0; i < 5; ++i) {
        Button* b = Button::create();
        b->setContentSize(Size(200, 100));
        const std::string n = "Item" + std::to_string(i);
        b->addTouchEventListener([this, n](Ref*, Type t) { log.push_back(n + ":" + name(t)); });
        list->pushBackCustomItem(b);
    }
    ASSERT_EQ(list->getInnerContainerPosition(), Vec2(0, -300));  // Item0 drawn at 100-200

    input()->touchBegan(1, {100, 150});
    input()->touchMoved(1, {100, 155});  // a jitter stays the item's
    input()->touchMoved(1, {100, 190});
    input()->touchMoved(1, {100, 210});
    input()->touchEnded(1, {100, 210});
    // The move to 190 turns the touch into a list drag: the item gets canceled in its place and
    // hears neither the later move nor the lift.
    EXPECT_EQ(log, (std::vector<std::string>{"Item0:began", "Item0:moved", "Item0:canceled"}));
    // Scrolling counts from the last point that still belonged to the item, 155 and not 150: 210 -
    // 155 = 55, and -300 + 55 = -245.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -245));
    log.clear();

    tap(100, 150);  // now Item0 is drawn at 155-255 and Item1 at 55-155
    EXPECT_EQ(log, (std::vector<std::string>{"Item1:began", "Item1:ended"}));
}

// A list item holds the list while its finger is down. Every way the touch can
// end without an end event must let go, or the item and the list keep each
// other alive once everyone else has let go.
TEST_F(WidgetTouch, ItemWhoseTouchVanishesLetsGoOfItsList) {
    struct Case {
        const char* name;
        bool fromBegan;  // let go from the item's began handler
        std::function<void(Scene*, ListView*, Button*)> letGo;
    };
    const auto close = [](Scene*, ListView* list, Button*) { list->removeFromParent(); };
    const Case cases[] = {
        {"removed with cleanup", false, close},
        {"removed without cleanup",
         false,
         [](Scene*, ListView* list, Button*) { list->removeFromParentAndCleanup(false); }},
        {"item touch turned off", false, [](Scene*, ListView*, Button* item) { item->setTouchEnabled(false); }},
        {"item taken out", false, [](Scene*, ListView* list, Button* item) { list->removeItem(list->getIndex(item)); }},
        {"scene replaced",
         false,
         [](Scene*, ListView*, Button*) {
             Director::getInstance()->replaceScene(Scene::create());
             Director::getInstance()->stepFrames(1);
         }},
        {"closed from the began handler", true, close},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* s = Scene::create();
        Director::getInstance()->replaceScene(s);
        Director::getInstance()->stepFrames(1);
        ListView* list = ListView::create();
        list->setContentSize(Size(200, 200));
        // These extra references keep the list and the item usable after letGo, whatever the case
        // has detached, and are given back at the end of the pass.
        list->retain();
        s->addChild(list);
        Button* item = Button::create();
        item->setContentSize(Size(200, 100));
        item->retain();
        list->pushBackCustomItem(item);
        bool inBegan = false;
        item->addTouchEventListener([&](Ref*, Type t) {
            // The inBegan flag limits letGo to one call per case.
            if (t == Type::BEGAN && c.fromBegan && !inBegan) {
                inBegan = true;
                c.letGo(s, list, item);
            }
        });

        input()->touchBegan(1, {100, 150});
        if (!c.fromBegan) c.letGo(s, list, item);
        // The finger goes on moving and lifts after the let-go, so a late event that made the item
        // hold the list again would show in the count.
        input()->touchMoved(1, {100, 190});
        input()->touchEnded(1, {100, 190});
        // Pending autoreleased references would inflate the count, so they are dropped before it
        // is read.
        AutoreleasePool::getInstance()->clear();
        // Ours and the parent's: nothing from the item.
        EXPECT_EQ(list->getReferenceCount(), list->getParent() ? 2 : 1);
        list->removeFromParent();
        // The item leaves its container before its reference is released, because its handler
        // captures locals of this pass by reference and must not be called after it.
        item->removeFromParent();
        item->release();
        list->release();
    }
}

}  // namespace
