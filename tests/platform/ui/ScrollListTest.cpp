/*
 * Pins down the coordinates at which ListView, ScrollView and Layout place their children and
 * inner container, with y counted upward from the bottom edge. The fixture starts the shared
 * Director with a new scene for each test and resets it afterwards. Layout results are read
 * straight after the call that causes them; frames are stepped where a timed scroll or a scheduled
 * callback has to run, or has to show that it no longer does. A scroll position is the inner
 * container's offset: view height minus inner height shows the top of the content, 0 shows its
 * bottom.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/Director.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ListView.h"
#include "platform/scene/Scene.h"
#include "platform/ui/ScrollView.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollList : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }

    static Layout* box(float w, float h) {
        Layout* l = Layout::create();
        l->setContentSize(Size(w, h));
        return l;
    }
    ScrollView* view(float w, float h, float innerH) {
        ScrollView* v = ScrollView::create();
        v->setContentSize(Size(w, h));
        v->setInnerContainerSize(Size(w, innerH));
        scene->addChild(v);
        return v;
    }

    Scene* scene = nullptr;
};

TEST_F(ScrollList, VerticalListStacksItemsTopDownAndGrowsItsInnerContainer) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(10);
    list->setGravity(ListView::Gravity::LEFT);
    scene->addChild(list);

    Layout* a = box(200, 100);
    Layout* b = box(150, 120);
    b->setAnchorPoint(Vec2(0.5f, 0.5f));
    Layout* c = box(200, 50);
    c->setScale(2);  // counts as 100 tall
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));  // 230 fits in the view
    // The first item hangs from the top of the 300 tall container: 300 - 100 = 200.
    EXPECT_EQ(a->getPosition(), Vec2(0, 200));
    list->pushBackCustomItem(c);
    // 100 + 10 + 120 + 10 + 100
    ASSERT_EQ(list->getInnerContainerSize(), Size(200, 340));
    // Once the content outgrows the view, the items are placed from the new top edge, so a moves
    // from 200 to 340 - 100 = 240.
    EXPECT_EQ(a->getPosition(), Vec2(0, 240));
    // The x of 75 is half of b's width: with left gravity its left edge sits at 0, but its
    // position is that of its centred anchor.
    EXPECT_EQ(b->getPosition(), Vec2(75, 170));  // top at 230, centre 60 below it
    EXPECT_EQ(c->getPosition(), Vec2(0, 0));
    // The list starts at its top.
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, -40));

    Layout* first = box(200, 30);
    list->insertCustomItem(first, 0);
    ASSERT_EQ(list->getItemCount(), 4u);
    EXPECT_EQ(list->getItem(0), first);
    EXPECT_EQ(list->getIndex(c), 3);
    // The new item adds its own 30 and one margin of 10 to the 340. Its bottom lies at 380 - 30 =
    // 350, and a stays at 240 because the container grew at the top while y counts from the
    // bottom.
    EXPECT_EQ(list->getInnerContainerSize().height, 380);
    EXPECT_EQ(first->getPosition(), Vec2(0, 350));
    EXPECT_EQ(a->getPosition(), Vec2(0, 240));
}

TEST_F(ScrollList, RemovingItemsTakesTheirChildrenAndClosesTheGap) {
    ListView* list = ListView::create();
    list->setContentSize(Size(100, 100));
    scene->addChild(list);
    std::vector<Layout*> items;
    for (int i = 0; i < 4; ++i) {
        items.push_back(box(100, 40));
        list->pushBackCustomItem(items.back());
    }
    Layout* kid = box(10, 10);
    items[1]->addChild(kid);
    bool kidLeft = false;
    kid->schedule([&](float) { kidLeft = true; }, "tick");

    list->removeItem(1);
    EXPECT_EQ(list->getItemCount(), 3u);
    // The removed item and its kid are read before a frame is stepped; the test keeps no reference
    // of its own to either.
    EXPECT_EQ(items[1]->getParent(), nullptr);
    EXPECT_FALSE(kid->isRunning());
    Director::getInstance()->stepFrames(2);
    EXPECT_FALSE(kidLeft);  // cleaned up with its item
    EXPECT_EQ(list->getInnerContainerSize().height, 120);
    // With no margin set, three items of 40 make 120, and the former third item is now second: 120
    // - 40 - 40 = 40.
    EXPECT_EQ(items[2]->getPosition(), Vec2(0, 40));

    list->removeItem(7);  // no such item
    list->removeItem(-1);
    EXPECT_EQ(list->getItemCount(), 3u);

    // An item taken off by other means leaves the list too.
    items[3]->removeFromParent();
    EXPECT_EQ(list->getItemCount(), 2u);
    EXPECT_EQ(list->getItem(1), items[2]);
    // Two items need 80, but the inner container does not shrink below the view's 100.
    EXPECT_EQ(list->getInnerContainerSize().height, 100);

    list->removeAllItems();
    EXPECT_EQ(list->getItemCount(), 0u);
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollList, HorizontalListLinesItemsUpLeftToRight) {
    ListView* list = ListView::create();
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->setContentSize(Size(100, 80));
    list->setItemsMargin(5);
    list->setGravity(ListView::Gravity::BOTTOM);
    scene->addChild(list);
    Layout* a = box(60, 40);
    Layout* b = box(70, 80);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    // The width is 60 + 5 + 70 = 135, so b starts at 65; across the scrolling direction the
    // container keeps the view's height of 80.
    EXPECT_EQ(list->getInnerContainerSize(), Size(135, 80));
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(b->getPosition(), Vec2(65, 0));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));  // starts at the left
}

TEST_F(ScrollList, ScrollToPercentVerticalRunsFromTopToBottomWithTheClock) {
    ScrollView* v = view(100, 200, 1000);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -800));  // 0 percent: the top
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 0);

    v->scrollToPercentVertical(100, 1.0f, false);
    EXPECT_TRUE(v->isAutoScrolling());
    Director::getInstance()->stepFrames(30);
    // Thirty frames are half of the one second scroll, so a linear run is halfway between -800 and
    // 0. The 31 frames that follow are one more than needed, so that rounding cannot leave it
    // short of the end.
    EXPECT_NEAR(v->getInnerContainerPosition().y, -400, 1);
    Director::getInstance()->stepFrames(31);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, 0);
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 100);
    EXPECT_FALSE(v->isAutoScrolling());

    // Attenuated: most of the way in the first half.
    v->scrollToPercentVertical(0, 1.0f, true);
    Director::getInstance()->stepFrames(30);
    // A linear scroll back would be at -400 by now; being below -650 shows the faster start.
    EXPECT_LT(v->getInnerContainerPosition().y, -650);
    Director::getInstance()->stepSeconds(1);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -800);

    // No time: at once; out of range: clamped; a jump replaces a running scroll.
    v->scrollToPercentVertical(25, 0, false);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600);
    v->scrollToPercentVertical(250, 2, true);
    v->jumpToPercentVertical(50);
    // Had the two second scroll survived the jump, these frames would carry the container away
    // from -400.
    Director::getInstance()->stepFrames(10);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -400);
    v->scrollToBottom(0, false);
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 100);
    v->jumpToTop();
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 0);
}

TEST_F(ScrollList, InnerContainerNeverSmallerThanTheViewAndKeepsItsTopEdge) {
    ScrollView* v = view(100, 200, 1000);
    v->setInnerContainerSize(Size(50, 50));
    // Width and height are raised to the view's size independently.
    EXPECT_EQ(v->getInnerContainerSize(), Size(100, 200));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
    EXPECT_FLOAT_EQ(v->getScrolledPercentVertical(), 0);

    v->setInnerContainerSize(Size(100, 1000));
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -800));
    v->jumpToPercentVertical(50);  // 400 above the view's top edge
    v->setInnerContainerSize(Size(100, 1200));
    // The top edge was at -400 + 1000 = 600 and has to stay there, so the taller container starts
    // at 600 - 1200 = -600.
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, -600));
    // The container is as wide as the view, which leaves x no room but 0; y may run from -1000 to
    // 0, so 500 ends at 0.
    v->setInnerContainerPosition(Vec2(-30, 500));  // past the edges: held inside
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));

    // Children of the view live in the inner container.
    Layout* child = box(10, 10);
    v->addChild(child);
    EXPECT_EQ(child->getParent(), v->getInnerContainer());
    v->removeChild(child);
    EXPECT_EQ(v->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ScrollList, HorizontalPercentRunsLeftToRight) {
    ScrollView* v = ScrollView::create();
    v->setDirection(ScrollView::Direction::HORIZONTAL);
    v->setContentSize(Size(100, 100));
    v->setInnerContainerSize(Size(500, 100));
    scene->addChild(v);
    EXPECT_EQ(v->getInnerContainerPosition(), Vec2(0, 0));
    v->scrollToPercentHorizontal(100, 0.5f, false);
    Director::getInstance()->stepSeconds(0.6f);
    // The full run is the 400 by which the container is wider than the view, and it is negative
    // because the content moves left.
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().x, -400);
    v->jumpToPercentHorizontal(25);
    EXPECT_FLOAT_EQ(v->getScrolledPercentHorizontal(), 25);
}

TEST_F(ScrollList, LayoutTypesLineUpChildren) {
    Layout* col = box(300, 200);
    col->setLayoutType(Layout::Type::VERTICAL);
    Layout* a = box(100, 50);
    Layout* b = box(80, 30);
    b->setAnchorPoint(Vec2(0.5f, 0.5f));
    col->addChild(a);
    col->addChild(b);
    EXPECT_EQ(a->getPosition(), Vec2(0, 150));
    // The second child's top is at 150 and its centre 15 lower; its x is half its width, because
    // the position is that of the centred anchor.
    EXPECT_EQ(b->getPosition(), Vec2(40, 135));
    col->setContentSize(Size(300, 300));  // stays on the top edge
    EXPECT_EQ(a->getPosition(), Vec2(0, 250));

    col->setLayoutType(Layout::Type::HORIZONTAL);
    EXPECT_EQ(a->getPosition(), Vec2(0, 250));
    // In a row b follows a's width of 100, plus 40 to its own centre; its top touches the top
    // edge, so y is 300 - 15 = 285.
    EXPECT_EQ(b->getPosition(), Vec2(140, 285));
    col->removeChild(a);
    EXPECT_EQ(b->getPosition(), Vec2(40, 285));

    // Absolute leaves children where they are put.
    col->setLayoutType(Layout::Type::ABSOLUTE);
    b->setPosition(7, 8);
    // Adding a child would make a lined-up layout place its children again, which would overwrite
    // b's hand-set position.
    col->addChild(box(10, 10));
    EXPECT_EQ(b->getPosition(), Vec2(7, 8));
}

}  // namespace
