/*
 * Keeps the stack of panels on the one scene and drives their ticks: per frame, every 0.1 seconds
 * and every second, the common bar first and then the stack from the bottom up. A panel is both an
 * entry in uiStack, which holds a reference, and a child node, so pushing and popping change the
 * two together. The common bar and the background are children outside the stack, so removeAllUI
 * leaves them in place.
 */
#include "scene/SingletonScene.h"

#include <algorithm>

#include "core/Message.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Director.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "scene/Mgr_Scene.h"
#include "scene/UI_Common.h"
#include "storage/StorageData.h"

namespace {
const char* const kTickA = "SingletonScene.tickA";
const char* const kTickB = "SingletonScene.tickB";
const char* const kTouchEft = "CatFeet";
} // namespace

SingletonScene::SingletonScene() = default;

SingletonScene::~SingletonScene() {
    // Queued messages go back to the pool first, so that clearing the pool below covers them too.
    for (Message* message : messageQueue) message->returnToPool();
    messageQueue.clear();
    Root_Object::clearPool(Root_Object::typeKeyOf<Message>());
}

bool SingletonScene::init() { return engine::Scene::init(); }

void SingletonScene::onEnter() { engine::Scene::onEnter(); }

void SingletonScene::onEnterTransitionDidFinish() {
    engine::Scene::onEnterTransitionDidFinish();
    // The ticks start only here, so panels get none while a scene transition is still running.
    scheduleUpdate();
    schedule([this](float dt) { onUpdateA(dt); }, 0.1f, kTickA);
    schedule([this](float dt) { onUpdateB(dt); }, 1.0f, kTickB);
}

void SingletonScene::onExit() {
    // The scheduled lambdas can be cancelled one by one only through their keys; entering again
    // schedules them anew.
    unschedule(kTickA);
    unschedule(kTickB);
    engine::Scene::onExit();
}

template <class Tick>
void SingletonScene::walk(Tick tick) {
    if (commonUI) {
        engine::RefGuard keep(commonUI);
        tick(commonUI);
    }
    // By position, re-reading the length: a panel pushed during the walk is
    // ticked in it; each panel is held while its own tick may pop it.
    for (std::size_t i = 0; i < uiStack.size(); ++i) {
        // A copy rather than a reference: a push during the tick may reallocate the stack and
        // leave a reference dangling.
        const engine::RefPtr<UI_Base> panel = uiStack[i];
        tick(panel.get());
    }
}

void SingletonScene::update(float dt) {
    engine::Scene::update(dt);
    walk([dt](UI_Base* p) { p->onUpdate(dt); });
}

void SingletonScene::onUpdateA(float dt) {
    walk([dt](UI_Base* p) { p->onUpdateA(dt); });
    // Runs after the panels, so the save data's own tick sees what they changed in this round.
    if (StorageData* data = StorageData::getInstance()) data->onUpdate(dt);
}

void SingletonScene::onUpdateB(float dt) {
    walk([dt](UI_Base* p) { p->onUpdateB(dt); });
}

void SingletonScene::runUI(UI_Base* panel) {
    if (!panel) return;
    panel->setGlobalZOrder(0);
    panel->setLocalZOrder(0);
    // On the stack before addChild, because on a running scene that enters the panel at once, and
    // its entry code may ask for the top panel.
    uiStack.emplace_back(panel);
    addChild(panel);
}

void SingletonScene::pushUI(UI_Base* panel, int zOrder, int globalZOrder) {
    if (!panel) return;
    // Keeps the panel alive to the end of the call, even if it pops itself while entering.
    engine::RefGuard keep(panel);
    panel->setGlobalZOrder(static_cast<float>(globalZOrder));
    panel->setLocalZOrder(zOrder);
    uiStack.emplace_back(panel);
    addChild(panel);
}

void SingletonScene::popUI(UI_Base* panel) {
    auto it = std::find_if(uiStack.begin(), uiStack.end(),
                           [panel](const engine::RefPtr<UI_Base>& p) { return p.get() == panel; });
    // A panel that is not stacked is left alone, so popping twice does no harm.
    if (it == uiStack.end()) return;
    const engine::RefPtr<UI_Base> keep = *it;
    // Taken off the stack before the node is removed, so exit code already sees the panel beneath
    // as the top. The reference above keeps the panel alive through both steps.
    uiStack.erase(it);
    panel->removeFromParentAndCleanup(true);
}

void SingletonScene::popUI(UIFlag flag) {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return;
    // The manager finds the panel by its tag and carries the pop back to this scene.
    if (UI_Base* panel = scenes->getUi(flag)) scenes->popUI(panel);
}

void SingletonScene::removeAllUI(UI_Base* keep) {
    // One at a time from the bottom: a panel's exit may change the stack.
    for (std::size_t i = 0; i < uiStack.size();) {
        // With A, B, C and B kept: A goes and B slides to index 0, B is skipped, then C goes at
        // index 1. The index moves only past the kept panel; null keeps none.
        if (uiStack[i].get() == keep) {
            ++i;
            continue;
        }
        const engine::RefPtr<UI_Base> panel = uiStack[i];
        uiStack.erase(uiStack.begin() + static_cast<std::ptrdiff_t>(i));
        panel->removeFromParentAndCleanup(true);
    }
}

// The top is the panel pushed last, whatever its z order.
UI_Base* SingletonScene::getTopUI() const { return uiStack.empty() ? nullptr : uiStack.back().get(); }

bool SingletonScene::isStacked(const UI_Base* panel) const {
    return panel && std::any_of(uiStack.begin(), uiStack.end(),
                                [panel](const engine::RefPtr<UI_Base>& p) { return p.get() == panel; });
}

std::vector<UI_Base*> SingletonScene::getStack() const {
    // A copy, so a caller can loop over it while the stack changes; the raw pointers do not keep
    // the panels alive.
    std::vector<UI_Base*> out;
    out.reserve(uiStack.size());
    for (const auto& p : uiStack) out.push_back(p.get());
    return out;
}

void SingletonScene::initCommonUI() {
    if (commonUI) return;
    UI_Common* bar = UI_Common::create(uiflag::name(uiflag::Common));
    if (!bar) return;
    bar->setTag(uiflag::Common);
    bar->setUIFlag(uiflag::Common);
    commonUI = bar;
    // Added to the scene but not to the stack, so the bar is never the top panel.
    addChild(bar, 1002);
}

void SingletonScene::hideCommonUI() {
    if (commonUI) commonUI->onHideUI("hide");
}

void SingletonScene::showCommonUI() {
    if (commonUI) commonUI->onShowUI("show");
}

void SingletonScene::initBg(int theme, const BgCreator& creator) {
    // Only the first background is made here; a later theme goes through changeBg.
    if (bg || !creator) return;
    SceneBg* node = creator();
    if (!node) return;
    bg = node;
    node->onInit(theme);
    const engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // Centred in the visible size: 720 by 1280 gives (360, 640).
    node->setPosition(visible.width * 0.5f, visible.height * 0.5f);
    addChild(node, -1);
}

void SingletonScene::changeBg(int theme) {
    if (bg) bg->doChange(theme);
}

void SingletonScene::showTouchEft(const engine::Vec2& point) {
    UI_Base* top = getTopUI();
    if (!top) return;
    auto* feet = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay(kTouchEft);
    if (!feet) return;
    feet->setPosition(point);
    feet->setEventDispatcherEnabled(true);
    feet->addDBEventListener(engine::skeletal::EventObject::COMPLETE, [feet](engine::skeletal::EventObject*) {
        feet->removeFromParent();
        feet->dispose();
    });
    // As a child of the top panel, the effect goes away with it if the panel leaves first.
    top->addChild(feet);
    // Played once, since a looping clip would never send the COMPLETE event that removes the
    // effect.
    feet->getAnimation()->play("idle", 1);
}

void SingletonScene::sendMessage(Message* message) {
    if (message) messageQueue.push_front(message);
}

void SingletonScene::addTimer(const std::string&, Root_Object*) {}

void SingletonScene::removeTimer(const std::string&) {}

void SingletonScene::enbaleHeart(bool) {}

void SingletonScene::releaseResource() {
    // The factory's cached atlases can hold textures as well, so they are dropped before unused
    // textures are looked for.
    engine::skeletal::ArmatureFactory::getInstance()->clear();
    // Frames first: a frame that goes lets its texture go too.
    engine::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    engine::TextureCache::getInstance()->removeUnusedTextures();
}
