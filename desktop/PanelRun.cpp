/*
 * Drives the supply box and opens a named panel by polling from a scheduled callback. Each frame
 * it looks whether the next step is possible, does it if so and otherwise tries again on the next
 * frame, so nothing here blocks or times out. The supply steps run strictly in order through one
 * counter, while the named panel is tried independently of them and opened at most once. The
 * summary reads the counter and the stock in the save data.
 */
#include "desktop/PanelRun.h"

#include <cstdio>
#include <cstdlib>

#include "game/Mgr_Game.h"
#include "game/UI_Game.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/Scheduler.h"
#include "scene/Mgr_Scene.h"
#include "scene/UIFlag.h"
#include "scene/UI_Base.h"
#include "storage/CState.h"
#include "storage/Item.h"
#include "storage/StorageData.h"

namespace {

// Used both to schedule and to unschedule; the two calls must name the same key and the same null
// target to mean the same callback.
const char* const kFrameKey = "desktop.panelRun";
constexpr int kLookFrames = 60;

// A tap in the middle of a visible node, through the touch path.
bool tapNode(engine::Node* node) {
    // Null is accepted and gives false, so callers can pass on a lookup that found nothing and
    // simply try again next frame.
    if (!node || !node->isVisible()) return false;
    const engine::Size size = node->getContentSize();
    const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    engine::EventDispatcher* touches = engine::Director::getInstance()->getEventDispatcher();
    touches->touchBegan(1, at);
    touches->touchEnded(1, at);
    return true;
}

// Gives the panel only while it is on the stack and idle; one still on its way in or out counts as
// absent, so it is not tapped then.
UI_Base* idlePanel(UIFlag flag) {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    UI_Base* panel = scenes ? scenes->getUi(flag) : nullptr;
    return panel && scenes->isStacked(panel) && panel->getUIState() == UIState::Idle ? panel : nullptr;
}

// The flag of a panel name; None for a name no flag has.
UIFlag flagNamed(const std::string& name) {
    // An empty name is refused before comparing, so it cannot match a flag that has no name.
    for (UIFlag flag = 0; flag < uiflag::Max; ++flag)
        if (!name.empty() && uiflag::name(flag) == name) return flag;
    return uiflag::None;
}

engine::Node* widget(UI_Base* panel, const char* name) {
    return panel && panel->getRootNode() ? panel->getRootNode()->seekByName(name) : nullptr;
}

} // namespace

PanelRun::PanelRun(const Options& runOptions) : options(runOptions) {}

PanelRun::~PanelRun() {
    // The callback holds a bare pointer to this object, so it must be gone before the object is.
    if (attached) engine::Director::getInstance()->getScheduler()->unschedule(kFrameKey, nullptr);
}

void PanelRun::attach() {
    // A second call does nothing, and neither does a run with no option set; then nothing is left
    // for the destructor to remove.
    if (attached || !isActive()) return;
    attached = true;
    engine::Director::getInstance()->getScheduler()->schedule([this](float) { onFrame(); }, nullptr, 0,
                                                              engine::Scheduler::REPEAT_FOREVER, 0, false, kFrameKey);
}

void PanelRun::onFrame() {
    if (options.supply) stepSupply();
    if (!options.panel.empty() && !panelOpened) openPanel();
}

void PanelRun::advance(int step) {
    supplyStep = step;
    // Indexed by the step just reached, 1 to 3; the empty first entry keeps the numbers aligned.
    static const char* const done[] = {"", "box tapped", "video asked", "rewards taken"};
    std::printf("tiletray: supply %s at frame %llu\n", done[step], engine::Director::getInstance()->getTotalFrames());
}

void PanelRun::stepSupply() {
    Mgr_Game* game = Mgr_Game::getInstance();
    StorageData* data = StorageData::getInstance();
    if (!game || !data) return;
    switch (supplyStep) {
    case 0: {
        auto* screen = dynamic_cast<UI_Game*>(idlePanel(uiflag::Game));
        // The tap comes last in the condition because it has an effect: it happens only when all
        // else holds, and the step moves on only if it was made.
        if (screen && game->isPlaying() && data->getSupply().state == CState::Complete &&
            tapNode(screen->getSupplyBox()))
            advance(1);
        break;
    }
    case 1:
        if (tapNode(widget(idlePanel(uiflag::Supply), "WatchBtn"))) advance(2);
        break;
    // Only frames with the panel idle are counted, so with kLookFrames at 60 the first try is on
    // the 61st. If the button is not visible yet, each later idle frame tries again.
    case 2:
        // The opened box stays a moment on screen, as a player would look at it.
        if (UI_Base* panel = idlePanel(uiflag::Supply); panel && ++openedFrames > kLookFrames &&
                                                        tapNode(widget(panel, "ReceiveBtn")))
            advance(3);
        break;
    default: break;
    }
}

void PanelRun::openPanel() {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // Start-up ends on the home screen; a scene change still running is left alone.
    if (!scenes || scenes->getSceneFlag() != uiflag::Farm || scenes->getToUIFlag() != uiflag::None) return;
    // Set before the push, so a wrong name is reported once and not on every frame.
    panelOpened = true;
    // Only the first colon splits name from data: "UIGetItem:7:3" gives the name "UIGetItem" and
    // the data "7:3", which is split again below into item 7 and amount 3.
    const std::string::size_type colon = options.panel.find(':');
    const std::string name = options.panel.substr(0, colon);
    const std::string data = colon == std::string::npos ? std::string() : options.panel.substr(colon + 1);
    UiIntent intent;
    intent.flag = flagNamed(name);
    intent.zOrder = 1001;
    if (intent.flag == uiflag::GetItem) {
        // Without a second colon nothing is added, yet the panel is still pushed. An amount that
        // is no number counts as 0.
        const std::string::size_type split = data.find(':');
        if (Mgr_Game* game = Mgr_Game::getInstance(); game && split != std::string::npos)
            game->addItem(data.substr(0, split), std::atoi(data.c_str() + split + 1), 2);
    } else {
        intent.data = data;
    }
    // An unknown name stops at the first test, so pushUI is never called with None.
    if (intent.flag == uiflag::None || !scenes->pushUI(intent, nullptr)) std::fprintf(stderr, "tiletray: no panel %s\n", name.c_str());
}

std::string PanelRun::summary() const {
    StorageData* data = StorageData::getInstance();
    auto stock = [data](ItemID id) {
        const Item* item = data ? data->getItem(id) : nullptr;
        return item ? item->amount : 0;
    };
    // Indexed by supplyStep, so the order must follow the steps in stepSupply.
    static const char* const steps[] = {"waiting", "opened", "watched", "received"};
    char line[160];
    std::snprintf(line, sizeof line, "tiletray: supply %s, gold %d undo %d refresh %d hint %d", steps[supplyStep],
                  stock(ItemID::Gold), stock(ItemID::Undo), stock(ItemID::Refresh), stock(ItemID::Hint));
    return line;
}
