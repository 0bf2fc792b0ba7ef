/*
 * Runs one guide at a time and decides which touches reach the game meanwhile. checkGuide picks a
 * guide from the save data and startGuide marks it active, gets the overlay panel ready and hands
 * it the guide and the step document. From then on onTBegan compares touches with the current
 * step's "opera_area" and moves the panel on through onStep, until finishGuide or reset hides the
 * panel and lets the guide go.
 */
#include "scene/Mgr_Guide.h"

#include "platform/scene/Touch.h"
#include "scene/Mgr_Scene.h"
#include "scene/UIFlag.h"
#include "scene/UI_Guide.h"
#include "storage/CState.h"
#include "storage/Guide.h"
#include "storage/JsonTool.h"
#include "storage/StorageData.h"

namespace {

const char* const kGuideFile = "data/guide.json";
constexpr int kPanelZ = 1008;

} // namespace

Mgr_Guide* Mgr_Guide::_gInstance = nullptr;

Mgr_Guide* Mgr_Guide::getInstance() {
    if (!_gInstance) _gInstance = new Mgr_Guide();
    return _gInstance;
}

void Mgr_Guide::onClear() {
    document.SetObject();
    documentLoaded = false;
    state = 0;
    panel.reset();
    guide = nullptr;
    operaNode = nullptr;
}

bool Mgr_Guide::checkGuide(int level, int index) {
    StorageData* data = StorageData::getInstance();
    zone::Guide* g = data ? data->getGuide(index) : nullptr;
    if (!g) return false;
    // A guide broken off halfway starts over: one that is Active at step 2 of 5 goes back to step
    // 0 and Unlocked, and so passes the next check.
    if (g->state == CState::Active && g->step < g->steps) {
        g->step = 0;
        g->state = CState::Unlocked;
    }
    if (g->state != CState::Unlocked || (g->level != level && g->level != -1)) return false;
    startGuide(g);
    return true;
}

void Mgr_Guide::startGuide(zone::Guide* g) {
    if (!g) return;
    // A guide that is replaced, or started again, before it finished goes back to its first step.
    if (guide && guide->state != CState::Finished) guide->step = 0;
    guide = g;
    guide->state = CState::Active;
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    // A scene change may have taken the overlay off the stack: make it anew.
    if (!panel || !scenes || !scenes->isStacked(panel.get())) {
        UiIntent intent;
        intent.flag = uiflag::Guide;
        intent.zOrder = kPanelZ;
        panel = scenes ? dynamic_cast<UI_Guide*>(scenes->pushUI(intent, nullptr)) : nullptr;
    }
    if (!documentLoaded) {
        JsonTool::loadJson(kGuideFile, document);
        documentLoaded = true;
    }
    if (panel) panel->startGuide(guide, document);
}

void Mgr_Guide::onStep(std::function<void()> callback) {
    // Without a panel or a guide the callback is dropped uncalled.
    if (panel && guide) panel->stepGuide(guide, document, std::move(callback));
}

void Mgr_Guide::finishGuide() {
    // Must come before reset, which forgets the guide. After a plain reset the guide stays Active,
    // so checkGuide can start it again.
    if (guide) guide->state = CState::Finished;
    reset();
}

void Mgr_Guide::reset() {
    operaNode = nullptr;
    if (panel) {
        panel->setVisible(false);
        panel->reset();
    }
    guide = nullptr;
}

bool Mgr_Guide::onTBegan(engine::Touch* touch) {
    if (!guide || !panel || !panel->isVisible()) return true;
    // While the panel is not waiting for a touch, the game gets none.
    if (panel->getState() != UI_Guide::kWaitTouch) return false;
    const rapidjson::Value* step = UI_Guide::stepOf(*guide, document);
    const rapidjson::Value* area = step ? JsonTool::findMember(*step, "opera_area") : nullptr;
    const std::string type = area && area->IsObject() ? JsonTool::GetString(*area, "type", "") : "";
    if (type == "none") return true;
    if (type == "scene") {
        // A touch anywhere moves the guide on, but is kept from the game.
        onStep(nullptr);
        return false;
    }
    // A step exists here, since type is "node" only when one was found.
    if (type != "node" || !operaNode || !touch || !JsonTool::findMember(*step, "finger")) return false;
    const engine::Vec2 p = operaNode->convertToNodeSpace(touch->getLocation());
    const engine::Size size = operaNode->getContentSize();
    // Points on the node's edges count as inside.
    if (p.x < 0 || p.y < 0 || p.x > size.width || p.y > size.height) return false;
    // The guided node takes the touch, and the guide moves on with it.
    onStep(nullptr);
    return true;
}

bool Mgr_Guide::isGuiding(int id) const {
    if (!guide) return false;
    if (!panel) return false;
    // While the panel shows, this is true for any id, not just the running guide's.
    return id == guide->id || panel->isVisible();
}

bool Mgr_Guide::isCanTouch(int id) const { return isGuiding(id); }

bool Mgr_Guide::clickGuide(int id, int step) const {
    if (!guide || !((panel && panel->isVisible()) || id == guide->id)) return false;
    // A step of -1 matches whichever step the guide is at.
    return id == guide->id && (step == -1 || step == guide->step);
}
