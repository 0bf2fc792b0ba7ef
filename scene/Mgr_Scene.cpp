#include "scene/Mgr_Scene.h"

#include <algorithm>
#include <new>

#include "platform/Director.h"
#include "platform/EventDispatcher.h"
#include "platform/EventListenerKeyboard.h"
#include "platform/ParticleSystemQuad.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "scene/UI_Base.h"
#include "scene/UI_Common.h"
#include "scene/UI_Load.h"
#include "scene/UI_Logo.h"
#include "storage/StorageData.h"

Mgr_Scene* Mgr_Scene::_gInstance = nullptr;

Mgr_Scene* Mgr_Scene::getInstance() {
    if (!_gInstance) {
        auto* manager = new (std::nothrow) Mgr_Scene();
        if (manager && manager->init()) _gInstance = manager;
        else delete manager;
    }
    return _gInstance;
}

Mgr_Scene::Mgr_Scene() = default;

Mgr_Scene::~Mgr_Scene() = default;

bool Mgr_Scene::init() {
    onClear(true);
    return true;
}

void Mgr_Scene::onClear(bool) {
    fromUIFlag = uiflag::None;
    toUIFlag = uiflag::None;
    sceneFlag = uiflag::None;
    singletonScene.reset();
    pendingIntents.clear();
    creators.clear();
    bgCreator = nullptr;
    registerOwnPanels();
}

void Mgr_Scene::registerOwnPanels() {
    creators[uiflag::Logo] = [](const std::string& name) -> UI_Base* { return UI_Logo::create(name); };
    creators[uiflag::Load] = [](const std::string& name) -> UI_Base* { return UI_Load::create(name); };
    creators[uiflag::Common] = [](const std::string& name) -> UI_Base* { return UI_Common::create(name); };
}

void Mgr_Scene::registerUI(UIFlag flag, Creator creator) {
    if (uiflag::name(flag).empty()) return;
    if (creator) creators[flag] = std::move(creator);
    else creators.erase(flag);
}

// --- creation and the stack

SingletonScene* Mgr_Scene::createSingletonScene() {
    if (singletonScene) return singletonScene.get();
    SingletonScene* scene = SingletonScene::create();
    if (!scene) return nullptr;
    singletonScene = scene;
    auto* listener = engine::EventListenerKeyboard::create();
    listener->onKeyPressed = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->onTouchKeyBack();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, scene);
    return scene;
}

void Mgr_Scene::onTouchKeyBack() {
    UI_Base* top = getTopUI();
    if (!top) return;
    engine::RefGuard keep(top);
    top->onTouchKeyBack();
}

UI_Base* Mgr_Scene::createUI(UIFlag flag) {
    const std::string& name = uiflag::name(flag);
    if (name.empty()) return nullptr;
    auto it = creators.find(flag);
    if (it == creators.end() || !it->second) return nullptr;
    UI_Base* panel = it->second(name);
    if (!panel) return nullptr;
    panel->setTag(flag);
    panel->setUIFlag(flag);
    return panel;
}

void Mgr_Scene::runUI(UIFlag flag) {
    if (!singletonScene) return;
    if (UI_Base* panel = createUI(flag)) singletonScene->runUI(panel);
}

UI_Base* Mgr_Scene::pushUI(const UiIntent& intent, UI_Base* parent) {
    if (!singletonScene) return nullptr;
    UI_Base* panel = createUI(intent.flag);
    if (!panel) return nullptr;
    panel->setFromUI(parent);
    panel->setFromUiIntent(intent);
    singletonScene->pushUI(panel, intent.zOrder, intent.globalZOrder);
    return panel;
}

UI_Base* Mgr_Scene::changeUI(const UiIntent& intent, UI_Base* parent) { return pushUI(intent, parent); }

UI_Base* Mgr_Scene::pushUI(UIFlag flag, int zOrder, int globalZOrder) {
    if (!singletonScene) return nullptr;
    UI_Base* panel = createUI(flag);
    if (panel) singletonScene->pushUI(panel, zOrder, globalZOrder);
    return panel;
}

void Mgr_Scene::pushUI(UI_Base* panel, int zOrder, int globalZOrder) {
    if (singletonScene && panel) singletonScene->pushUI(panel, zOrder, globalZOrder);
}

UI_Base* Mgr_Scene::loadUI(const UiIntent& intent, const UiIntent& nextIntent, UI_Base* parent) {
    if (!singletonScene) return nullptr;
    UI_Base* panel = createUI(intent.flag);
    if (!panel) return nullptr;
    panel->setFromUI(parent);
    panel->setToUiIntent(nextIntent);
    singletonScene->pushUI(panel, intent.zOrder, intent.globalZOrder);
    return panel;
}

UI_Base* Mgr_Scene::addUI(UIFlag flag, int zOrder) {
    if (!singletonScene) return nullptr;
    UI_Base* panel = createUI(flag);
    if (panel) singletonScene->addChild(panel, zOrder);
    return panel;
}

void Mgr_Scene::popUI(UI_Base* panel) {
    if (singletonScene && panel) singletonScene->popUI(panel);
}

void Mgr_Scene::popUI(UIFlag flag) {
    if (singletonScene) singletonScene->popUI(flag);
}

void Mgr_Scene::removeAllUI(UI_Base* keep) {
    if (singletonScene) singletonScene->removeAllUI(keep);
}

UI_Base* Mgr_Scene::getTopUI() const { return singletonScene ? singletonScene->getTopUI() : nullptr; }

UI_Base* Mgr_Scene::getUi(UIFlag flag) const {
    if (!singletonScene || flag == uiflag::None) return nullptr;
    for (engine::Node* child : singletonScene->getChildren()) {
        auto* panel = dynamic_cast<UI_Base*>(child);
        if (panel && panel->getTag() == flag) return panel;
    }
    return nullptr;
}

bool Mgr_Scene::isStacked(const UI_Base* panel) const {
    return singletonScene && singletonScene->isStacked(panel);
}

// --- scene change

void Mgr_Scene::changeUI(UIFlag loader, UIFlag from, UIFlag to) {
    // Saved first: the change removes the panels whose state the records hold.
    if (StorageData* data = StorageData::getInstance()) data->onSave();
    UI_Base* panel = createUI(loader);
    if (!panel) return;
    fromUIFlag = from;
    toUIFlag = to;
    pushUI(panel, 2000, 0);
}

void Mgr_Scene::transitionComplete(UI_Base* panel) {
    if (!panel) return;
    UiIntent intent;
    intent.flag = toUIFlag;
    intent.zOrder = 1000;
    intent.mode = PushMode::AtOnce;
    panel->pushUI(intent, UIState::HandOver);
    sceneFlag = toUIFlag;
    fromUIFlag = uiflag::None;
    toUIFlag = uiflag::None;
}

// --- fixed popups

void Mgr_Scene::showUI(UIFlag flag, const std::string& data) {
    UiIntent intent;
    intent.data = data;
    intent.zOrder = 1001;
    intent.flag = flag;
    UI_Base* top = getTopUI();
    if (!top) return;
    engine::RefGuard keep(top);
    // Full-screen panels hide beneath a popup; the rest stay visible.
    static constexpr UIFlag hiding[] = {9, 13, 15, 17, 18, 25, 29, 30, 43, 44, 46};
    if (std::find(std::begin(hiding), std::end(hiding), top->getUIFlag()) != std::end(hiding)) {
        intent.mode = PushMode::AfterAnim;
        intent.exitAnim = "hide";
        intent.showAnim = "show";
        top->pushUI(intent, UIState::Hide);
    } else {
        intent.mode = PushMode::AtOnce;
        top->pushUI(intent, UIState::Cover);
    }
}

void Mgr_Scene::showExitUI() {
    UI_Base* top = getTopUI();
    if (!top) return;
    UiIntent intent;
    intent.flag = uiflag::Exit;
    intent.zOrder = 1006;
    intent.mode = PushMode::AtOnce;
    top->pushUI(intent, UIState::Cover);
}

void Mgr_Scene::showGetItemUI(int zOrder) { pushUI(uiflag::GetItem, zOrder, 0); }

void Mgr_Scene::showNewThemeUI(const std::string& icon, UI_Base* panel, PushMode mode, UIState state) {
    if (!panel) return;
    UiIntent intent;
    intent.flag = uiflag::NewTheme;
    intent.zOrder = 1001;
    intent.data = icon;
    intent.mode = mode;
    panel->pushUI(intent, state);
}

void Mgr_Scene::screenRibbon(int value) {
    if (value <= 7) return;
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Ribbon, 0.5f);
    if (!singletonScene) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float side[] = {0.0f, visible.width};
    for (float x : side) {
        engine::ParticleSystemQuad* ribbon = UITool::createPsq("fx/fx_ribbon.plist", true);
        if (!ribbon) continue;
        ribbon->setPosition(x, visible.height * 0.5f);
        // The right one mirrors the left.
        ribbon->setScale(x > 0 ? -1.5f : 1.5f, 1.5f);
        singletonScene->addChild(ribbon, 1002);
    }
}

void Mgr_Scene::initBg(int theme) {
    if (singletonScene) singletonScene->initBg(theme, bgCreator);
}

void Mgr_Scene::changeBg(int theme) {
    if (singletonScene) singletonScene->changeBg(theme);
}

void Mgr_Scene::hideCommonUI() {
    if (singletonScene) singletonScene->hideCommonUI();
}

void Mgr_Scene::showCommonUI(UIFlag) {}

void Mgr_Scene::enbaleHeart(bool) {}
