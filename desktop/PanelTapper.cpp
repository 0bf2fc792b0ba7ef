/*
 * Taps the button that leads on from a success or fail panel once it has been ready for a set
 * number of frames in a row. The target is looked up anew each frame, so no node pointer is kept
 * between frames.
 */
#include "desktop/PanelTapper.h"

#include <algorithm>

#include "platform/scene/EventDispatcher.h"
#include "scene/Mgr_Scene.h"
#include "scene/UI_Base.h"

namespace {

// Another finger than the autoplayer's, so the two never mix.
constexpr int kTouchId = 2;

struct GoOn {
    UIFlag panel;
    const char* button;
};
// One row for each panel that may be tapped; on a panel without a row buttonToTap gives null.
constexpr GoOn kGoOn[] = {
    {uiflag::Success, "NextBtn"},
    {uiflag::Fail, "ReplayBtn"},
};

// Shown on screen at full size, itself and every node above it.
bool fullyShown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible() || node->getScaleX() < 1 || node->getScaleY() < 1) return false;
    return true;
}

} // namespace

PanelTapper::PanelTapper(int frames) : framesBeforeTap(std::max(frames, 1)) {}

engine::Node* PanelTapper::buttonToTap() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    UI_Base* top = scenes ? scenes->getTopUI() : nullptr;
    if (!top || top->getUIState() != UIState::Idle || !top->getRootNode()) return nullptr;
    for (const GoOn& row : kGoOn) {
        if (top->getUIFlag() != row.panel) continue;
        engine::Node* button = top->getRootNode()->seekByName(row.button);
        // A missing button comes out as null either way, as fullyShown answers true for null.
        return fullyShown(button) ? button : nullptr;
    }
    return nullptr;
}

bool PanelTapper::onFrame(engine::EventDispatcher* input) {
    engine::Node* button = input ? buttonToTap() : nullptr;
    if (!button) {
        // Any frame without a target starts the wait over, so only consecutive frames count.
        waited = 0;
        return false;
    }
    if (++waited < framesBeforeTap) return false;
    // If the panel stays open after the tap, the full wait runs again before another one.
    waited = 0;
    const engine::Size size = button->getContentSize();
    const engine::Vec2 at = button->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    input->touchBegan(kTouchId, at);
    input->touchEnded(kTouchId, at);
    ++taps;
    return true;
}
