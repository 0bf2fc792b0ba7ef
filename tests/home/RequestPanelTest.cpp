// The waiting panel as the ads bridge shows it: over everything while a
// video is asked for, taking every touch, leaving after the answer's delay.
#include <gtest/gtest.h>

#include <string>

#include "home/UI_Request.h"
#include "tests/support/OfferKit.h"

namespace {

using scenekit::Probe;

// Drives the waiting panel through the ads bridge and through showRequestUI, then runs frames at
// 60 to the second and looks at what is left. A negative delay keeps the panel up, zero takes it
// away at once, and a positive one counts the seconds before it leaves. Checks read the stack for
// the current panel and the scene's children for a count that includes panels still leaving.
class RequestPanel : public offerkit::OfferTest {
protected:
    void SetUp() override {
        OfferTest::SetUp();
        manager()->registerUI(uiflag::Request, [](const std::string& name) -> UI_Base* { return UI_Request::create(name); });
    }
    // The waiting panels on the scene, leaving ones included.
    static int waitingPanels() {
        int n = 0;
        for (engine::Node* child : manager()->getSingletonScene()->getChildren())
            if (child->getName() == "UIRequest") ++n;
        return n;
    }
    static UI_Request* waiting() { return dynamic_cast<UI_Request*>(stacked(uiflag::Request)); }
    static std::string info() { return waiting() ? waiting()->getInfoText()->getString() : "<gone>"; }
    static void seconds(float s) { frames(static_cast<int>(s * 60)); }
};

TEST_F(RequestPanel, AVideoRequestCoversTheScreenAndSwallowsEveryTouchUntilItsAnswer) {
    probe(uiflag::Pause, 0, 0, 0, 0);
    open(uiflag::Pause);
    Mgr_Ads::getInstance()->showRewardedVideo(AdPlacement::Revive, [](int) {});
    frames(30);
    ASSERT_NE(waiting(), nullptr);
    EXPECT_EQ(waiting()->getLocalZOrder(), 3000);
    EXPECT_EQ(info(), LocalData::getInstance()->getText("VideoLoading"));
    tap(engine::Vec2(405, 720));
    backKey();
    frames(5);
    // The last check taps the same spot once the panel is gone and reaches OkBtn, so silence here
    // means the touch was held, not that it missed.
    for (const std::string& line : scenekit::events()) EXPECT_EQ(line.find("tap"), std::string::npos) << line;
    EXPECT_NE(waiting(), nullptr) << "the back key does nothing";

    answer(2);
    EXPECT_EQ(info(), LocalData::getInstance()->getText("VideoCancle"));
    // 84 frames, just short of the 90 that make 1.5 s; the 60 after them cover the rest of the
    // delay and the leaving.
    seconds(1.4f);
    EXPECT_NE(waiting(), nullptr) << "a cancelled video is told for 1.5 s";
    seconds(1.0f);
    EXPECT_EQ(waiting(), nullptr);
    tap(engine::Vec2(405, 720));
    EXPECT_EQ(scenekit::events().back(), "P" + std::to_string(uiflag::Pause) + " tap OkBtn") << "taps reach it again";
}

TEST_F(RequestPanel, DelaysReplaceEachOtherAndWaitingAgainCallsThemOff) {
    // Each case: a first delay, then a second text's delay; the panel is still
    // up 1 s after the second one (or gone, for a short second delay).
    const struct {
        float first, second;
        bool upAfterOneSecond;
    } cases[] = {{0.2f, -1, true}, {0.2f, 2.0f, true}, {2.0f, 0.2f, false}, {-1, 0, false}};
    for (const auto& c : cases) {
        // In the first two cases this 0.2 s would end the wait within the checked second if the
        // next call did not replace it.
        manager()->showRequestUI("first", c.first);
        frames(1);
        manager()->showRequestUI("second", c.second);
        // Counted before another frame runs, so a zero delay has to remove the panel inside the
        // call itself.
        EXPECT_EQ(waitingPanels(), c.second == 0 ? 0 : 1) << c.first << " " << c.second;
        seconds(1.0f);
        EXPECT_EQ(waiting() != nullptr, c.upAfterOneSecond) << c.first << " " << c.second;
        if (c.upAfterOneSecond) {
            EXPECT_EQ(info(), "second");
        }
        manager()->showRequestUI("", 0);
        ASSERT_EQ(waitingPanels(), 0);
    }
}

TEST_F(RequestPanel, APanelAlreadyLeavingIsNotReusedForANewRequest) {
    // A leaving clip long enough to be caught halfway.
    layout("UIRequest", scenekit::panelLayout("UIRequest", 0, 30, 0, 0));
    manager()->showRequestUI("done", 0.1f);
    // 0.1 s is 6 frames, so 8 frames end shortly after the leaving clip has begun.
    frames(8);
    UI_Base* leaving = stacked(uiflag::Request);
    ASSERT_NE(leaving, nullptr);
    ASSERT_EQ(leaving->getUIState(), UIState::Exit);
    manager()->showRequestUI("again", -1);
    // From here the old pointer is only compared by address, as its panel may be destroyed during
    // these frames.
    frames(60);
    UI_Base* now = stacked(uiflag::Request);
    ASSERT_NE(now, nullptr) << "the new request keeps a panel up";
    EXPECT_NE(now, leaving);
    EXPECT_EQ(now->getUIState(), UIState::Idle);
    EXPECT_EQ(waitingPanels(), 1);
}

TEST_F(RequestPanel, ItemsReceivedMeanwhileOpenTheItemsPanelAsItLeaves) {
    probe(uiflag::GetItem, 0, 0, 0, 0);
    // false goes first because nothing here closes the items panel; in the other order it could
    // still be stacked when none is expected.
    for (bool items : {false, true}) {
        game()->clearItems();
        if (items) game()->addItem(ItemID::Hint, 1, 12);
        manager()->showRequestUI("ok", 0.1f);
        seconds(0.5f);
        EXPECT_EQ(waiting(), nullptr) << items;
        EXPECT_EQ(stacked(uiflag::GetItem) != nullptr, items) << items;
    }
}

TEST_F(RequestPanel, LeavesAfterItsDelayEvenWhenTheItemsPanelCannotBeMade) {
    // Unlike the test before, this one registers no GetItem probe for the received item.
    game()->addItem(ItemID::Hint, 1, 12);
    manager()->showRequestUI("ok", 0.1f);
    seconds(0.5f);
    EXPECT_EQ(waiting(), nullptr) << "a wait that never ends would hold every touch";
}

} // namespace
