/*
 * Makes the game's panels and puts them into the one scene it holds. A panel starts as a flag:
 * createUI finds its name and registered creator, and the push methods hand the result to the
 * SingletonScene, which keeps the stack. Popups go through the top panel's own pushUI instead, so
 * that panel takes part in the change. A scene change has two halves: changeUI saves, notes the
 * target and pushes a loader, and transitionComplete later pushes the target. createSingletonScene
 * has to come first, as pushes and pops do nothing without a scene.
 */
#include "scene/Mgr_Scene.h"

#include <algorithm>
#include <new>

#include "core/Message.h"
#include "platform/scene/Director.h"
#include "platform/scene/EventDispatcher.h"
#include "platform/scene/EventListenerKeyboard.h"
#include "platform/ui/ListView.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/base/RapidJson.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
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
        // The instance is stored only after init succeeds; after a failure the caller gets null
        // and the next call tries again.
        if (manager && manager->init()) _gInstance = manager;
        else delete manager;
    }
    return _gInstance;
}

void Mgr_Scene::destroyInstance() {
    Mgr_Scene* manager = _gInstance;
    // Cleared before the release, so code that runs during destruction and asks for the instance
    // does not get the dying one.
    _gInstance = nullptr;
    if (manager) manager->release();
}

Mgr_Scene::Mgr_Scene() = default;

Mgr_Scene::~Mgr_Scene() = default;

bool Mgr_Scene::init() {
    onClear(true);
    return true;
}

// Drops the scene, the stored intents and every registration, then puts back this class's own
// three panels. Other panels, the background creator and the theme sheet namer have to be set
// again afterwards.
void Mgr_Scene::onClear(bool) {
    fromUIFlag = uiflag::None;
    toUIFlag = uiflag::None;
    sceneFlag = uiflag::None;
    singletonScene.reset();
    pendingIntents.clear();
    creators.clear();
    bgCreator = nullptr;
    themeSheetNamer = nullptr;
    registerOwnPanels();
}

void Mgr_Scene::registerOwnPanels() {
    creators[uiflag::Logo] = [](const std::string& name) -> UI_Base* { return UI_Logo::create(name); };
    creators[uiflag::Load] = [](const std::string& name) -> UI_Base* { return UI_Load::create(name); };
    creators[uiflag::Common] = [](const std::string& name) -> UI_Base* { return UI_Common::create(name); };
}

void Mgr_Scene::registerUI(UIFlag flag, Creator creator) {
    // A flag without a name is refused here because createUI could not make its panel either.
    if (uiflag::name(flag).empty()) return;
    // A second creator for a flag replaces the first, which also goes for the manager's own
    // panels. An empty creator takes the flag out.
    if (creator) creators[flag] = std::move(creator);
    else creators.erase(flag);
}

// --- creation and the stack

SingletonScene* Mgr_Scene::createSingletonScene() {
    // Later calls return the same scene and add no second back-key listener.
    if (singletonScene) return singletonScene.get();
    SingletonScene* scene = SingletonScene::create();
    if (!scene) return nullptr;
    // Stored before the listener is added, because addBackKeyListener attaches it to the stored
    // scene and does nothing without one.
    singletonScene = scene;
    addBackKeyListener();
    return scene;
}

void Mgr_Scene::addBackKeyListener() {
    if (!singletonScene) return;
    auto* listener = engine::EventListenerKeyboard::create();
    // Looks the manager up when the key arrives instead of capturing it, so the listener holds no
    // pointer to a manager that may be gone.
    listener->onKeyPressed = [](engine::EventKeyboard::KeyCode code, engine::Event*) {
        if (code != engine::EventKeyboard::KeyCode::KEY_BACK) return;
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->onTouchKeyBack();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, singletonScene.get());
}

void Mgr_Scene::registerEventListenerKeyboard() { addBackKeyListener(); }

void Mgr_Scene::onTouchKeyBack() {
    UI_Base* top = getTopUI();
    if (!top) return;
    // The panel may take itself off the stack in its handler, so it is kept alive until the call
    // returns.
    engine::RefGuard keep(top);
    top->onTouchKeyBack();
}

UI_Base* Mgr_Scene::createUI(UIFlag flag) {
    // Null comes back for a flag without a name, a flag without a creator and a creator that
    // fails. The push methods pass that null on, so their callers have to check it.
    const std::string& name = uiflag::name(flag);
    if (name.empty()) return nullptr;
    auto it = creators.find(flag);
    if (it == creators.end() || !it->second) return nullptr;
    UI_Base* panel = it->second(name);
    if (!panel) return nullptr;
    // The flag is stored twice because lookups differ: getUi compares the tag, while showUI and
    // showRequestUI read the UI flag.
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
    return pushMadeUI(createUI(intent.flag), intent, parent);
}

UI_Base* Mgr_Scene::pushMadeUI(UI_Base* panel, const UiIntent& intent, UI_Base* parent) {
    if (!singletonScene || !panel) return nullptr;
    // Parent and intent are set before the push, so the panel already has them when it reaches the
    // scene.
    panel->setFromUI(parent);
    panel->setFromUiIntent(intent);
    singletonScene->pushUI(panel, intent.zOrder, intent.globalZOrder);
    return panel;
}

// Same as a push: the panels already on the stack are not removed here.
UI_Base* Mgr_Scene::changeUI(const UiIntent& intent, UI_Base* parent) { return pushUI(intent, parent); }

// Unlike the intent form, this sets neither a parent nor an intent on the panel.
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
    // The panel gets the intent that comes after it. Its own intent only supplies the flag and the
    // z orders here and is not stored on the panel.
    panel->setToUiIntent(nextIntent);
    singletonScene->pushUI(panel, intent.zOrder, intent.globalZOrder);
    return panel;
}

UI_Base* Mgr_Scene::addUI(UIFlag flag, int zOrder) {
    if (!singletonScene) return nullptr;
    UI_Base* panel = createUI(flag);
    // Goes in as a plain child instead of through the scene's pushUI. getUi still finds it, as
    // that searches the children by tag.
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
    // None is turned away first, so a panel that happens to carry that tag is never returned.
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
    // Without a loader the change stops here, after the save, and the flags keep their old values.
    if (!panel) return;
    fromUIFlag = from;
    toUIFlag = to;
    // Pushed after both flags are set, so the loader can read them from the start. At 2000 it lies
    // above the popups from 1001 to 1006 and below the request panel at 3000. sceneFlag still
    // names the old scene until transitionComplete.
    pushUI(panel, 2000, 0);
}

void Mgr_Scene::transitionComplete(UI_Base* panel) {
    if (!panel) return;
    UiIntent intent;
    intent.flag = toUIFlag;
    intent.zOrder = 1000;
    intent.mode = PushMode::AtOnce;
    // The loader itself makes the push, and the panel is not touched afterwards, since handing
    // over may end it.
    panel->pushUI(intent, UIState::HandOver);
    // The target is copied before toUIFlag is cleared below. With both flags back at None, no
    // change is pending.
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
    // The popup is pushed by the top panel, so with an empty stack nothing is shown.
    if (!top) return;
    engine::RefGuard keep(top);
    // Full-screen panels hide beneath a popup; the rest stay visible.
    static constexpr UIFlag hiding[] = {9, 13, 15, 17, 18, 25, 29, 30, 43, 44, 46};
    // A top panel with flag 13 is in the list: it gets state Hide, and the popup is pushed in
    // AfterAnim mode with the "hide" and "show" animations. One with flag 14 is not: it gets state
    // Cover, the popup is pushed at once, and the animation names keep their defaults.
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
    // Above the 1001 of the other popups, so the exit question is not hidden behind one.
    intent.zOrder = 1006;
    intent.mode = PushMode::AtOnce;
    top->pushUI(intent, UIState::Cover);
}

void Mgr_Scene::showGetItemUI(int zOrder) { pushUI(uiflag::GetItem, zOrder, 0); }

void Mgr_Scene::showRequestUI(const std::string& text, float seconds) {
    if (!singletonScene) return;
    UI_Base* panel = nullptr;
    // One request panel serves repeated calls: if one is already waiting, it gets the new text and
    // time instead of a second panel on top.
    for (engine::Node* child : singletonScene->getChildren()) {
        auto* waiting = dynamic_cast<UI_Base*>(child);
        // One that is leaving would take the new text with it as it goes.
        if (waiting && waiting->getName() == uiflag::name(uiflag::Request) &&
            waiting->getUIFlag() == uiflag::Request && waiting->getUIState() != UIState::Exit && isStacked(waiting)) {
            panel = waiting;
            break;
        }
    }
    if (!panel) {
        panel = createUI(uiflag::Request);
        if (!panel) return;
        pushUI(panel, 3000, 0);
    }
    // updateInfo may close the panel, so it is held until the call is over.
    engine::RefGuard keep(panel);
    panel->updateInfo(text, seconds);
}

void Mgr_Scene::showNewThemeUI(const std::string& icon, UI_Base* panel, PushMode mode, UIState state) {
    if (!panel) return;
    UiIntent intent;
    intent.flag = uiflag::NewTheme;
    intent.zOrder = 1001;
    intent.data = icon;
    intent.mode = mode;
    // The given panel makes the push, not the top one, and the caller picks the mode and the state
    // it goes into.
    panel->pushUI(intent, state);
}

void Mgr_Scene::screenRibbon(int value) {
    // The ribbons start at 8; 7 and below do nothing.
    if (value <= 7) return;
    // Played before the scene check, so the sound comes even when there is no scene for the
    // ribbons.
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Ribbon, 0.5f);
    if (!singletonScene) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float middle = visible.height * 0.5f;
    // Both stand at half height on the side edges: with a visible size of 720 by 1280, at (0, 640)
    // and (720, 640).
    createRibbon("fx/fx_ribbon.plist", engine::Vec2(1.5f, 1.5f), engine::Vec2(0, middle));
    // The right one mirrors the left.
    createRibbon("fx/fx_ribbon.plist", engine::Vec2(-1.5f, 1.5f), engine::Vec2(visible.width, middle));
}

engine::ParticleSystemQuad* Mgr_Scene::createRibbon(const std::string& file, const engine::Vec2& scale,
                                                    const engine::Vec2& position) {
    if (!singletonScene) return nullptr;
    engine::ParticleSystemQuad* ribbon = UITool::createPsq(file, true);
    if (!ribbon) return nullptr;
    ribbon->setPosition(position);
    ribbon->setScale(scale.x, scale.y);
    // Just above the popups at 1001, and below the exit panel at 1006.
    singletonScene->addChild(ribbon, 1002);
    return ribbon;
}

void Mgr_Scene::initBg(int theme) {
    // The background creator is passed on as it is now, so it has to be set before this call to
    // have an effect.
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

void Mgr_Scene::onPause() {}

void Mgr_Scene::onResume() {}

// --- stored intents

void Mgr_Scene::insertUiItent(const UiIntent& intent) {
    if (intent.flag == uiflag::None) return;
    pendingIntents.emplace(intent.flag, intent);  // keeps one already stored
}

void Mgr_Scene::insertUiItent(UIFlag flag, PushMode mode, int zOrder, const std::string& data) {
    // Goes through the other overload, so the same rules hold: None is ignored and an intent
    // already stored for the flag wins.
    UiIntent intent;
    intent.data = data;
    intent.zOrder = zOrder;
    intent.globalZOrder = 0;
    intent.flag = flag;
    intent.mode = mode;
    insertUiItent(intent);
}

void Mgr_Scene::removeUiItent(UIFlag flag) { pendingIntents.erase(flag); }

const UiIntent* Mgr_Scene::findUiItent() const {
    // Gives the last intent in the map's key order, not the one stored last. The pointer leads
    // into the map, so it must not be used after removeUiItent for that flag or after onClear.
    return pendingIntents.empty() ? nullptr : &pendingIntents.rbegin()->second;
}

bool Mgr_Scene::haveUiItent() const { return !pendingIntents.empty(); }

// --- node paths

engine::Node* Mgr_Scene::findNode(const rapidjson::Value& path) const {
    if (!singletonScene || !path.IsArray()) return nullptr;
    // The walk starts at the scene, so an empty path gives the scene itself. A step that is not a
    // string or finds nothing ends it with null.
    engine::Node* node = singletonScene.get();
    for (const rapidjson::Value& step : path.GetArray()) {
        if (!step.IsString()) return nullptr;
        const std::string name(step.GetString(), step.GetStringLength());
        // "2" is an index, not a name: the node reached so far must be a list view, and the walk
        // goes on from its getItem(2). For the path ["list", "2", "icon"] that means finding
        // "list", taking that item and seeking "icon" from there.
        if (name == "2") {
            auto* list = dynamic_cast<engine::ui::ListView*>(node);
            node = list ? list->getItem(2) : nullptr;
        } else {
            node = node->seekByName(name);
        }
        if (!node) return nullptr;
    }
    return node;
}

// --- debug drawing

void Mgr_Scene::drawDot(const engine::Vec2& position, float radius, const engine::Color4B& color) {
    // As in the other draw methods, nothing is drawn when there is no draw node.
    if (engine::DrawNode* draw = drawNode()) draw->drawDot(position, radius, color);
}

void Mgr_Scene::drawSegment(const engine::Vec2& from, const engine::Vec2& to, float radius,
                            const engine::Color4B& color) {
    if (engine::DrawNode* draw = drawNode()) draw->drawSegment(from, to, radius, color);
}

void Mgr_Scene::drawTriangle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                             const engine::Color4B& color) {
    if (engine::DrawNode* draw = drawNode()) draw->drawTriangle(a, b, c, color);
}

void Mgr_Scene::drawPolygon(const std::vector<engine::Vec2>& points, const engine::Color4B& fill, float borderWidth,
                            const engine::Color4B& border) {
    if (engine::DrawNode* draw = drawNode()) draw->drawPolygon(points, fill, borderWidth, border);
}

void Mgr_Scene::drawQuadraticBezier(const engine::Vec2& origin, const engine::Vec2& control,
                                    const engine::Vec2& destination, unsigned int segments,
                                    const engine::Color4B& color) {
    if (engine::DrawNode* draw = drawNode()) draw->drawQuadBezier(origin, control, destination, segments, color);
}

void Mgr_Scene::drawCubicBezier(const engine::Vec2& origin, const engine::Vec2& control1,
                                const engine::Vec2& control2, const engine::Vec2& destination,
                                unsigned int segments, const engine::Color4B& color) {
    if (engine::DrawNode* draw = drawNode())
        draw->drawCubicBezier(origin, control1, control2, destination, segments, color);
}

void Mgr_Scene::drawRect(const engine::Rect& rect, const engine::Color4B& fill, float borderWidth,
                         const engine::Color4B& border) {
    const float minX = rect.getMinX(), minY = rect.getMinY(), maxX = rect.getMaxX(), maxY = rect.getMaxY();
    // The corners follow the outline, so the polygon does not cross itself. A rectangle at (10,
    // 20) of size 30 by 40 gives (10, 20), (10, 60), (40, 60) and (40, 20).
    drawPolygon({{minX, minY}, {minX, maxY}, {maxX, maxY}, {maxX, minY}}, fill, borderWidth, border);
}

void Mgr_Scene::clearDraw() {}

// --- effects

void Mgr_Scene::showTouchEft(const engine::Vec2& point) {
    if (singletonScene) singletonScene->showTouchEft(point);
}

void Mgr_Scene::showTipText(const std::string& text, const engine::Vec2& point) {
    if (!singletonScene) return;
    static const char* const kTipFile = "prefabs/TipTextNode.csb";
    engine::Node* tip = UITool::loadCsb(kTipFile);
    if (!tip) return;
    engine::Node* label = tip->getChildByName("Text");
    // The label may be either kind of text widget. With another kind, or no child named "Text",
    // the tip still plays with the text from its file.
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) t->setString(text);
    else if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(label)) b->setString(text);
    tip->setPosition(point);
    singletonScene->addChild(tip, 3000);
    // Started once the scene holds the tip. The callback at the end takes it off again, so tips do
    // not pile up.
    UITool::playAnimation(kTipFile, "tip", tip, [tip] { tip->removeFromParent(); });
}

engine::Node* Mgr_Scene::createStarFx() { return nullptr; }

void Mgr_Scene::flyHeart(const engine::Vec2&) {}

void Mgr_Scene::flyGold(const engine::Vec2&) {}

void Mgr_Scene::showRewardItemUI(ItemID) { pushUI(uiflag::RewardBox, 1005, 0); }

// --- messages and timers

void Mgr_Scene::sendMessage(Message* message) {
    // The message is given away either way, to the scene or back to its pool, so the caller should
    // not use it afterwards.
    if (singletonScene) singletonScene->sendMessage(message);
    else if (message) message->returnToPool();
}

void Mgr_Scene::addTimer(const std::string& name, Root_Object* timer) {
    // Timers are kept by the scene under their name; without a scene the call does nothing.
    if (singletonScene) singletonScene->addTimer(name, timer);
}

void Mgr_Scene::removeTimer(const std::string& name) {
    if (singletonScene) singletonScene->removeTimer(name);
}
