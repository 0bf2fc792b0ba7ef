#include "scene/UI_Load.h"

#include "core/Root_Object.h"
#include "scene/Mgr_Scene.h"

namespace {
const char* const kIdleKey = "UI_Load.idle";
const char* const kEndKey = "UI_Load.end";
constexpr float kStepDelay = 0.3f;
} // namespace

UI_Load::UI_Load() { onClear(true); }

UI_Load::~UI_Load() { onClear(false); }

void UI_Load::initWidgets() { UI_Base::initWidgets(); }

void UI_Load::onClear(bool construct) { UI_Base::onClear(construct); }

void UI_Load::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return;
    scenes->removeAllUI(this);
    // Leaving a level: its pooled tiles and labels are not needed any more.
    if (scenes->getFromUIFlag() == uiflag::Game) Root_Object::clearPool(0);
    scheduleOnce([this](float dt) { onIdle(dt); }, kStepDelay, kIdleKey);
}

void UI_Load::onIdle(float) {
    engine::RefGuard keep(this);
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->setSceneFlag(toUiIntent.flag);
    pushUI(toUiIntent, UIState::HandOver);
    scheduleOnce([this](float dt) { onEnd(dt); }, kStepDelay, kEndKey);
}

void UI_Load::onEnd(float) {
    engine::RefGuard keep(this);
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->transitionComplete(this);
    onExitUI("exit");
}

void UI_Load::onTouchKeyBack() {}

void UI_Load::dragonListener(engine::skeletal::EventObject*) {}

// A change is never cancelled or restarted halfway: leaving would strand the
// game on an empty stack, and a second logo would bring a second home screen.
void UI_Load::onTEnd(Widget*) {}
