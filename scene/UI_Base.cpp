/*
 * Drives a panel from layout to departure, with `uiState` as the shared record of where it stands.
 * `init(name)` builds the nodes and hooks touches; the finished scene transition then starts the
 * "enter" clip, whose end makes the panel idle and so touchable. `pushUI` stores an intent in
 * `toUiIntent`, and `pushPending` consumes it once, either right away or from the exit or hide
 * steps, depending on the state and mode. On leaving, `onRealExitUI` passes `fromUiIntent` back to
 * the opener in `fromUI`, and `Mgr_Scene` pops the panel last. Clip ends run through `guarded`,
 * because such a step may drop the panel's last outside reference.
 */
#include "scene/UI_Base.h"

#include "platform/layout/ActionTimelineCache.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layout.h"
#include "platform/layout/LayoutLoader.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"

namespace {

const char* const kDelayExitKey = "UI_Base.delayExit";

// Case-sensitive, and matched anywhere in the name: "CenterPanel" gets no press feedback, while
// its touch handlers still run.
bool isTouchFeedbackName(const std::string& name) { return name.find("Panel") == std::string::npos; }


} // namespace

UI_Base::UI_Base() { onClear(true); }

UI_Base::~UI_Base() { onClear(false); }

bool UI_Base::init() { return engine::Layer::init(); }

// Called from the constructor and the destructor, where virtual dispatch stops at this class, so
// an override does not run from either. The two intents are left as they are.
void UI_Base::onClear(bool construct) {
    csbPath.clear();
    rootNode = nullptr;
    centerPanel = nullptr;
    uiPanel = nullptr;
    infoPanel = nullptr;
    fromUI.reset();
    replacement.reset();
    loaded = false;
    uiFlag = uiflag::None;
    uiState = UIState::None;
    if (!construct) timeline.reset();
}

bool UI_Base::init(const std::string& name) {
    csbPath = uiflag::layoutPathOf(name);
    setName(name);
    engine::Node* root = engine::LayoutLoader::createNodeWithVisibleSize(
        csbPath, [this](engine::Ref* object) { initCallback(object); });
    // A panel without its layout would sit on the stack with nothing to show
    // and no clip to leave by.
    if (!root) return false;
    rootNode = root;
    addChild(root);
    // Hooked before `initWidgets`, so an override of that method can replace a listener with its
    // own and have it stay.
    foreachAddTouchEventListener(root);
    initWidgets();
    setOnEnterTransitionDidFinishCallback([this] {
        engine::RefGuard keep(this);
        onEnterTransitionCallback();
    });
    uiState = UIState::Init;
    return true;
}

void UI_Base::initCallback(engine::Ref*) {}

void UI_Base::initWidgets() {
    centerPanel = nullptr;
    uiPanel = nullptr;
    infoPanel = nullptr;
    if (!rootNode) return;
    // A missing node and a node of another type both give null here, so users of these members
    // must check them. `InfoPanel` is looked for only inside `CenterPanel`.
    centerPanel = dynamic_cast<engine::ui::Layout*>(rootNode->seekByName("CenterPanel"));
    uiPanel = dynamic_cast<engine::ui::Layout*>(rootNode->seekByName("UIPanel"));
    if (centerPanel) infoPanel = centerPanel->seekByName("InfoPanel");
}

// --- clips

std::function<void()> UI_Base::guarded(void (UI_Base::*step)()) {
    // The member pointer is called virtually, so `guarded(&UI_Base::onExitUICallback)` runs a
    // subclass's override. The lambda itself does not retain the panel; the guard holds it just
    // for the length of the step.
    return [this, step] {
        engine::RefGuard keep(this);
        (this->*step)();
    };
}

// The timeline is created on first use and then reused for later clips. A running clip is stopped
// before the name is checked, so asking for a clip that does not exist still ends the current one,
// and its end callback is not reached.
bool UI_Base::startClip(const std::string& name, bool loop, std::function<void()> callback) {
    if (timeline) {
        stopAction(timeline.get());
    } else {
        timeline = engine::ActionTimelineCache::createTimeline(csbPath);
        if (!timeline) return false;
    }
    if (name.empty() || !timeline->IsAnimationInfoExists(name)) return false;
    // Registered before play and run, so the end step is in place before the clip can finish.
    timeline->setAnimationEndCallFunc(name, std::move(callback));
    timeline->play(name, loop);
    runAction(timeline.get());
    return true;
}

void UI_Base::playAnimation(const std::string& name, bool loop, std::function<void()> callback) {
    engine::RefGuard keep(this);
    // Copied first because `callback` is moved into `startClip`, and is needed again when no clip
    // starts.
    std::function<void()> atOnce = callback;
    if (!startClip(name, loop, std::move(callback)) && atOnce) atOnce();
}

// --- entering

void UI_Base::onEnterTransitionCallback() {
    loaded = true;
    onEnterUI("enter");
}

// The name is ignored; the clip played is "enter" whatever the caller passes.
void UI_Base::onEnterUI(const std::string&) {
    engine::RefGuard keep(this);
    uiState = UIState::Enter;
    if (!startClip("enter", false, guarded(&UI_Base::onEnterUICallback))) onEnterUICallback();
}

void UI_Base::onEnterUICallback() {
    uiState = UIState::Idle;
    // An opener in `CoverHide` stays visible behind the enter clip and disappears only once this
    // panel is fully in. `onShowUI` makes it visible again.
    if (fromUI && fromUI->getUIState() == UIState::CoverHide) fromUI->setVisible(false);
}

// --- exiting, hiding, showing

void UI_Base::onExitUI(const std::string& name, std::function<void()> callback) {
    uiState = UIState::Exit;
    playAnimation(name, false, std::move(callback));
}

void UI_Base::onHideUI(const std::string& name, std::function<void()> callback) {
    uiState = UIState::Hide;
    playAnimation(name, false, std::move(callback));
}

void UI_Base::onShowUI(const std::string& name, std::function<void()> callback) {
    uiState = UIState::Show;
    playAnimation(name, false, std::move(callback));
}

// The opener is shown as the clip starts unless its mode is `AfterAnim`, and a pending panel is
// pushed now only for `AtOnce`; the rest waits for the clip's end. Without a clip the end step
// runs last: with an `AtOnce` opener and an `AfterAnim` replacement, the opener is shown, the
// replacement pushed, then this panel popped.
void UI_Base::onExitUI(const std::string& name) {
    engine::RefGuard keep(this);
    uiState = UIState::Exit;
    const bool playing = startClip(name, false, guarded(&UI_Base::onExitUICallback));
    if (fromUiIntent.mode != PushMode::AfterAnim) onRealExitUI();
    if (toUiIntent.mode == PushMode::AtOnce) realPushUI(nullptr);
    if (!playing) onExitUICallback();
}

void UI_Base::onExitUICallback() {
    engine::RefGuard keep(this);
    if (fromUiIntent.mode == PushMode::AfterAnim) onRealExitUI();
    if (toUiIntent.mode == PushMode::AfterAnim) realPushUI(nullptr);
    // Popped last, so the shown opener or the pushed replacement is already in place when this
    // panel leaves the stack.
    if (Mgr_Scene* scenes = Mgr_Scene::getInstance()) scenes->popUI(this);
}

// Both members are cleared before the opener is called, so a second call does nothing, and
// `onHideUI` can tell from the cleared `fromUI` that its child has already handed back. The local
// reference keeps the opener alive meanwhile.
void UI_Base::onRealExitUI() {
    if (!fromUI) return;
    const engine::RefPtr<UI_Base> parent = fromUI;
    const UiIntent intent = fromUiIntent;
    fromUI.reset();
    fromUiIntent = UiIntent();
    // A parent that has left the stack meanwhile (a tab replaced at once,
    // every panel removed for a scene change) is not brought back.
    const Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (scenes && scenes->isStacked(parent.get())) parent->onShowUI(intent);
}

void UI_Base::onHideUI(const std::string& name) {
    engine::RefGuard keep(this);
    if (toUiIntent.mode == PushMode::AtOnce) {
        const engine::RefPtr<UI_Base> child = pushPending(this);
        // Nothing to hide for: the opener stays as it was, idle.
        if (!child) {
            uiState = UIState::Idle;
            return;
        }
        // A child that entered and left within its push has shown this panel
        // again already: hiding now would never be undone.
        if (child->getFromUI() != this) return;
        const Mgr_Scene* scenes = Mgr_Scene::getInstance();
        // A child that still names this panel as its opener but is off the stack will not show it
        // again, so this panel stays visible and idle instead of hiding.
        if (!scenes || !scenes->isStacked(child.get())) {
            uiState = UIState::Idle;
            return;
        }
    }
    uiState = UIState::Hide;
    if (!startClip(name, false, guarded(&UI_Base::onHideUICallback))) onHideUICallback();
}

void UI_Base::onHideUICallback() {
    engine::RefGuard keep(this);
    if (toUiIntent.mode != PushMode::AfterAnim) return;
    // Copied out first, because `realPushUI` resets the pending intent.
    const std::string showAnim = toUiIntent.showAnim;
    // Hidden for a panel that never came: nobody would show this one again.
    if (!realPushUI(this)) onShowUI(showAnim);
}

void UI_Base::onShowUI(const std::string& name) {
    engine::RefGuard keep(this);
    setVisible(true);
    uiState = UIState::Show;
    if (!startClip(name, false, guarded(&UI_Base::onShowUICallback))) onShowUICallback();
}

void UI_Base::onShowUI(const UiIntent& intent) { onShowUI(intent.showAnim); }

void UI_Base::onShowUICallback() { uiState = UIState::Idle; }

// --- pushing

void UI_Base::pushUI(const UiIntent& intent, UIState state) {
    // `Cover`, `Idle` and `CoverHide` push at once whatever the mode, with this panel as opener;
    // `HandOver` pushes without one, so the new panel has nobody to show again. After a successful
    // push the given state stays, and any state but `Idle` blocks touches here until the panel is
    // shown again. A state without a case only stores the intent.
    engine::RefGuard keep(this);
    toUiIntent = intent;
    uiState = state;
    switch (state) {
        case UIState::Cover:
        case UIState::Idle:
        case UIState::CoverHide:
            // A push that opened nothing leaves no child to hand the opener back.
            if (!realPushUI(this)) uiState = UIState::Idle;
            break;
        case UIState::HandOver:
            if (!realPushUI(nullptr)) uiState = UIState::Idle;
            break;
        case UIState::Exit:
            if (intent.mode == PushMode::AtOnce || intent.mode == PushMode::AfterAnim) {
                // Made now, so that a replacement which cannot be made leaves
                // the opener in place rather than an empty stack.
                Mgr_Scene* scenes = Mgr_Scene::getInstance();
                replacement = scenes && scenes->getSingletonScene() ? scenes->createUI(intent.flag) : nullptr;
                if (!replacement) {
                    // Dropped so that a later exit does not try to push the panel that could not
                    // be made.
                    toUiIntent = UiIntent();
                    uiState = UIState::Idle;
                    break;
                }
            }
            onExitUI(intent.exitAnim.empty() ? std::string("exit") : intent.exitAnim);
            break;
        case UIState::Hide: onHideUI(intent.exitAnim.empty() ? std::string("hide") : intent.exitAnim); break;
        default: break;
    }
}

void UI_Base::pushUI(UIFlag flag, PushMode mode, UIState state, const std::string& data,
                     const std::string& exitAnim, const std::string& showAnim) {
    UiIntent intent;
    intent.flag = flag;
    intent.mode = mode;
    intent.data = data;
    intent.exitAnim = exitAnim;
    intent.showAnim = showAnim;
    pushUI(intent, state);
}

bool UI_Base::realPushUI(UI_Base* parent) { return static_cast<bool>(pushPending(parent)); }

engine::RefPtr<UI_Base> UI_Base::pushPending(UI_Base* parent) {
    engine::RefGuard keep(this);
    // Reset before the push: the new panel may enter and leave at once and
    // show this one again, which may set a new pending intent.
    const UiIntent intent = toUiIntent;
    toUiIntent = UiIntent();
    // Moved out whatever happens next, so a panel made in advance serves one push at most. If its
    // flag no longer matches the pending intent, it is released on return and the manager is asked
    // for a panel by flag.
    const engine::RefPtr<UI_Base> made = std::move(replacement);
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!scenes) return nullptr;
    if (made && made->getUIFlag() == intent.flag) return scenes->pushMadeUI(made.get(), intent, parent);
    return scenes->pushUI(intent, parent);
}

// --- ticks and notices

void UI_Base::onUpdate(float) {}
void UI_Base::onUpdateA(float) {}
void UI_Base::onUpdateB(float) {}
void UI_Base::onNotice(const std::string&) {}

// --- touches and the back key

bool UI_Base::isTouchAvailable() const { return uiState == UIState::Idle; }

// Without a callback the listener captures the panel unretained, so a widget hooked this way must
// not outlive it.
void UI_Base::addTouchListener(Widget* widget, Widget::ccWidgetTouchCallback callback) {
    if (!widget || !widget->isTouchEnabled()) return;
    if (!dynamic_cast<engine::ui::Button*>(widget) && !dynamic_cast<engine::ui::ImageView*>(widget) &&
        !dynamic_cast<engine::ui::Layout*>(widget))
        return;
    if (callback) {
        widget->addTouchEventListener(std::move(callback));
    } else {
        widget->addTouchEventListener([this](engine::Ref* sender, TouchEventType type) { onTouch(sender, type); });
    }
}

void UI_Base::foreachAddTouchEventListener(engine::Node* node) {
    if (!node) return;
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) {
        // Name markers are applied to children only; the node the walk starts from gets a listener
        // but no marker handling.
        UITool::analysisNode(child);
        if (child->getChildrenCount() > 0) {
            foreachAddTouchEventListener(child);  // hooks the child itself last
        } else if (auto* widget = dynamic_cast<Widget*>(child)) {
            addTouchListener(widget);
        }
    }
    if (auto* widget = dynamic_cast<Widget*>(node)) addTouchListener(widget);
}

void UI_Base::onTouch(engine::Ref* sender, TouchEventType event) {
    // The handlers may pop this panel; the feedback after them still runs.
    engine::RefGuard keepPanel(this);
    engine::RefGuard keepWidget(sender);
    // Checked for each event, so a second tap during an exit clip cannot start another exit.
    if (!isTouchAvailable()) return;
    auto* widget = dynamic_cast<Widget*>(sender);
    if (!widget) return;
    const bool feedback = isTouchFeedbackName(widget->getName());
    switch (event) {
        case TouchEventType::BEGAN:
            onTBegin(widget);
            if (feedback) UITool::onTouchDown(widget);
            break;
        case TouchEventType::MOVED: onTMove(widget); break;
        case TouchEventType::ENDED:
            onTEnd(widget);
            if (feedback) UITool::onTouchUp(widget);
            break;
        case TouchEventType::CANCELED:
            onTCancle(widget);
            if (feedback) UITool::onTouchUp(widget);
            break;
    }
}

// An override that does not call this one loses the click sound.
void UI_Base::onTBegin(Widget*) {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::Click, 0.5f);
}
void UI_Base::onTMove(Widget*) {}
void UI_Base::onTEnd(Widget*) {}
void UI_Base::onTCancle(Widget*) {}

void UI_Base::onTouchKeyBack() {
    if (isTouchAvailable()) onExitUI("exit");
}

void UI_Base::updateInfo(const std::string&, float) {}

void UI_Base::exitOpening(UIFlag flag) {
    engine::RefGuard keep(this);
    // The state afterwards tells the outcome: `Exit` means the replacement was made and the exit
    // is under way or done, while a failed one has set `Idle`.
    pushUI(flag, PushMode::AtOnce, UIState::Exit, "", "exit", "");
    // The base keeps an opener whose push made nothing; this one has to go.
    if (uiState != UIState::Exit) onExitUI("exit");
}

std::function<void(int)> UI_Base::whileStacked(std::function<void(int)> step) {
    // The callback owns a reference to the panel, so storing it in the panel itself would keep
    // both alive.
    return [self = engine::RefPtr<UI_Base>(this), step = std::move(step)](int result) {
        const Mgr_Scene* scenes = Mgr_Scene::getInstance();
        if (step && scenes && scenes->isStacked(self.get())) step(result);
    };
}

void UI_Base::delayExitUI(float seconds) {
    if (!isTouchAvailable()) return;
    // `Busy` blocks touches and the back key, and makes a second call return early, so one wait
    // runs at a time.
    uiState = UIState::Busy;
    scheduleOnce(
        [this](float) {
            engine::RefGuard keep(this);
            // Must come before `onTouchKeyBack`, which does nothing unless the panel is idle.
            uiState = UIState::Idle;
            onTouchKeyBack();
        },
        seconds, kDelayExitKey);
}
