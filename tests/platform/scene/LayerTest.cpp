/*
 * Checks which touch-enabled layers hear a touch, and in what order, by comparing a shared text
 * log with the exact lines expected. Panels are added to a running scene, touches go in through
 * the dispatcher, and each handler reached appends the panel's name, the phase and the touch id. A
 * panel claims a touch by its x position, so a test can steer a touch to one layer or past it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Layer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Touch.h"
#include "tests/support/TouchProbe.h"

using namespace engine;
using namespace tt_test;

namespace {

// Logs every handler the dispatcher reaches; claims touches left of `edge`.
class Panel : public Layer {
public:
    ENGINE_CREATE_FUNC(Panel)
    Log* log = nullptr;
    // So large by default that a panel claims any ordinary touch until a test lowers it.
    float edge = 1e9f;

    bool onTouchBegan(Touch* t, Event*) override {
        note("began", t);
        return t->getLocation().x < edge;
    }
    void onTouchMoved(Touch* t, Event*) override { note("moved", t); }
    void onTouchEnded(Touch* t, Event*) override { note("ended", t); }
    void onTouchCancelled(Touch* t, Event*) override { note("cancelled", t); }
    void onTouchesBegan(const std::vector<Touch*>& ts, Event*) override { notes("began", ts); }
    void onTouchesMoved(const std::vector<Touch*>& ts, Event*) override { notes("moved", ts); }
    void onTouchesEnded(const std::vector<Touch*>& ts, Event*) override { notes("ended", ts); }
    void onTouchesCancelled(const std::vector<Touch*>& ts, Event*) override { notes("cancelled", ts); }

private:
    // log is used without a null check, so it must be set before the first touch arrives; panel()
    // sets it before it enables touches.
    void note(const char* phase, Touch* t) { log->push_back(getName() + ":" + phase + std::to_string(t->getId())); }
    void notes(const char* phase, const std::vector<Touch*>& ts) {
        std::string s = getName() + ":all-" + phase;
        for (Touch* t : ts) s += " " + std::to_string(t->getId());
        log->push_back(s);
    }
};

class LayerTouch : public ::testing::Test {
protected:
    void SetUp() override {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::getInstance()->reset(); }
    Panel* panel(const std::string& name, int z, Layer::TouchMode mode) {
        auto* p = Panel::create();
        p->setName(name);
        p->log = &log;
        p->setTouchMode(mode);
        p->setTouchEnabled(true);
        scene->addChild(p, z);
        return p;
    }
    Scene* scene = nullptr;
    Log log;
};

constexpr auto ONE = Layer::TouchMode::ONE_BY_ONE;
constexpr auto ALL = Layer::TouchMode::ALL_AT_ONCE;

}  // namespace

TEST_F(LayerTouch, OneByOneLayerOnTopSwallowsUnlessToldNot) {
    Panel* top = panel("top", 1, ONE);
    panel("bottom", 0, ONE);
    tap();
    EXPECT_EQ(log, (Log{"top:began1", "top:ended1"}));

    log.clear();
    top->setSwallowsTouches(false);
    tap();
    EXPECT_EQ(log, (Log{"top:began1", "bottom:began1", "top:ended1", "bottom:ended1"}));

    // A touch the top layer does not claim goes on down.
    log.clear();
    top->setSwallowsTouches(true);
    // With edge at 5 the touch at x = 10 fails 10 < 5. Top logs its began but gets no ended, and
    // bottom claims the touch although swallowing is on again.
    top->edge = 5;
    tap(2, 10, 0);
    EXPECT_EQ(log, (Log{"top:began2", "bottom:began2", "bottom:ended2"}));
}

TEST_F(LayerTouch, AllAtOnceLayerGetsTheTouchesLeftOver) {
    Panel* modal = panel("modal", 1, ONE);
    // Touch 1 at x = 50 is under the edge of 100 and stays with modal up to its cancel. Touch 2 at
    // x = 150 is refused there, so its begin, move and end reach board as batches holding that one
    // id.
    modal->edge = 100;
    panel("board", 0, ALL);
    dispatcher()->touchBegan(1, {50, 0});
    dispatcher()->touchBegan(2, {150, 0});
    dispatcher()->touchMoved(2, {151, 0});
    dispatcher()->touchEnded(2, {151, 0});
    dispatcher()->touchCancelled(1, {50, 0});
    EXPECT_EQ(log, (Log{"modal:began1", "modal:began2", "board:all-began 2", "board:all-moved 2", "board:all-ended 2",
                        "modal:cancelled1"}));
}

TEST_F(LayerTouch, SwitchingModeOrDisablingTakesEffectAtOnce) {
    Panel* p = panel("p", 0, ALL);
    EXPECT_TRUE(p->isTouchEnabled());
    p->setTouchMode(ONE);
    tap();
    EXPECT_EQ(log, (Log{"p:began1", "p:ended1"}));

    log.clear();
    p->setTouchEnabled(false);
    tap();
    EXPECT_TRUE(log.empty());

    // Removal with cleanup drops the listener like any other.
    p->setTouchEnabled(true);
    // This reference keeps p alive while it is off the tree. Adding it back does not turn touches
    // on again, but the ONE mode set earlier still holds once they are enabled.
    p->retain();
    p->removeFromParent();
    EXPECT_FALSE(p->isTouchEnabled());
    scene->addChild(p);
    tap();
    EXPECT_TRUE(log.empty());
    p->setTouchEnabled(true);
    tap();
    EXPECT_EQ(log, (Log{"p:began1", "p:ended1"}));
    p->release();
}
