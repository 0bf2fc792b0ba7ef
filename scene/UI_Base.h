#pragma once

#include <functional>
#include <new>
#include <string>

#include "platform/layout/ActionTimeline.h"
#include "platform/scene/Layer.h"
#include "platform/ui/Widget.h"
#include "scene/UIFlag.h"
#include "scene/UIState.h"
#include "scene/UiIntent.h"

namespace engine::ui {
class Layout;
}

// Base of every panel: a full-screen layer built from the layout
// "ui/<name>.csb". It hooks the touches of the layout's widgets, plays the
// layout's clips ("enter", "exit", "hide", "show") while tracking its state,
// and carries the push protocol: an opener hands a UiIntent and the state it
// takes meanwhile; the intent's mode says whether the new panel is pushed
// as the opener's clip starts or when it ends, and, kept by the new panel,
// when the opener is shown again as the new panel leaves.
//
// A clip the layout lacks ends at once, after the operation that started it
// has done all of its own steps: an exiting panel re-shows its parent and
// pushes its pending panel before it leaves the stack.
//
// A push whose panel cannot be made leaves the opener in place, idle; the
// panel that replaces an exiting opener is made before the exit starts.
class UI_Base : public engine::Layer {
public:
    using Widget = engine::ui::Widget;
    using TouchEventType = engine::ui::Widget::TouchEventType;

    ~UI_Base() override;
    bool init() override;

    virtual UIFlag getUIFlag() const { return uiFlag; }
    virtual void setUIFlag(UIFlag flag) { uiFlag = flag; }
    virtual UIState getUIState() const { return uiState; }
    virtual void setUIState(UIState state) { uiState = state; }
    virtual engine::ui::Layout* getCenterPanel() const { return centerPanel; }
    virtual void setCenterPanel(engine::ui::Layout* panel) { centerPanel = panel; }

    // Builds the panel from "ui/<name>.csb" and names it; false (nothing
    // usable) when the layout cannot be loaded.
    virtual bool init(const std::string& name);
    // Called by the layout loader for every node it builds.
    virtual void initCallback(engine::Ref* object);
    virtual void initWidgets();
    virtual void onClear(bool construct);

    virtual void onEnterUI(const std::string& name);
    virtual void onEnterTransitionCallback();
    virtual void onEnterUICallback();
    virtual void onExitUI(const std::string& name, std::function<void()> callback);
    virtual void onExitUI(const std::string& name);
    virtual void onRealExitUI();
    virtual void onExitUICallback();
    virtual void onHideUI(const std::string& name, std::function<void()> callback);
    virtual void onHideUI(const std::string& name);
    virtual void onHideUICallback();

    virtual void pushUI(const UiIntent& intent, UIState state);
    virtual void pushUI(UIFlag flag, PushMode mode, UIState state, const std::string& data,
                        const std::string& exitAnim, const std::string& showAnim);
    // Has the panel manager create and push the pending intent's panel with
    // `parent`; the pending intent is reset either way. True when a panel
    // was pushed.
    virtual bool realPushUI(UI_Base* parent);

    virtual void onShowUI(const std::string& name, std::function<void()> callback);
    virtual void onShowUI(const std::string& name);
    // Shown again by a leaving child, with the intent this panel pushed it
    // with (its data may carry the child's hand-back).
    virtual void onShowUI(const UiIntent& intent);

    // The scene's ticks, in every state.
    virtual void onUpdate(float dt);
    virtual void onUpdateA(float dt);
    virtual void onUpdateB(float dt);
    virtual void onShowUICallback();
    virtual void onNotice(const std::string& text);

    virtual bool isTouchAvailable() const;
    virtual void onTouch(engine::Ref* sender, TouchEventType event);
    virtual void onTEnd(Widget* widget);
    virtual void onTBegin(Widget* widget);
    virtual void onTMove(Widget* widget);
    virtual void onTCancle(Widget* widget);
    virtual void onTouchKeyBack();
    // When idle: busy for `seconds`, then idle again and the back key's
    // handling once.
    virtual void delayExitUI(float seconds);
    // The waiting panel's text and how long it stays (Mgr_Scene::showRequestUI);
    // other panels ignore it.
    virtual void updateInfo(const std::string& text, float delay);

    // Leaves with "exit", opening the flag's panel (no parent, z 1000) as the
    // clip starts; leaves all the same when that panel cannot be made.
    void exitOpening(UIFlag flag);

    // A video callback for this panel: the panel is held, and the step runs
    // only while the panel is still on the stack, so an answer arriving after
    // it left calls nothing in it.
    std::function<void(int)> whileStacked(std::function<void(int)> step);

    // Plays a clip of the panel's own layout (stopping the one running);
    // a clip the layout lacks calls `callback` at once.
    void playAnimation(const std::string& name, bool loop, std::function<void()> callback);
    void foreachAddTouchEventListener(engine::Node* node);
    // Only touch-enabled buttons, images and layouts get a listener: the
    // callback, or the panel's onTouch without one.
    void addTouchListener(Widget* widget, Widget::ccWidgetTouchCallback callback = nullptr);
    void setToUiIntent(const UiIntent& intent) { toUiIntent = intent; }
    void setFromUiIntent(const UiIntent& intent) { fromUiIntent = intent; }
    const UiIntent& getToUiIntent() const { return toUiIntent; }
    const UiIntent& getFromUiIntent() const { return fromUiIntent; }
    // The data handed back to the parent when this panel leaves.
    void setHandBack(const std::string& data) { fromUiIntent.data = data; }
    bool isLoaded() const { return loaded; }

    // The opener this panel shows again when it leaves; none when it had
    // none or has already shown it.
    UI_Base* getFromUI() const { return fromUI.get(); }
    void setFromUI(UI_Base* parent) { fromUI = parent; }
    const std::string& getCsbPath() const { return csbPath; }
    engine::Node* getRootNode() const { return rootNode; }
    engine::ui::Layout* getUIPanel() const { return uiPanel; }
    engine::Node* getInfoPanel() const { return infoPanel; }

    // Allocation without throwing, the layer's init, then init(name); none
    // when either fails. The result is autoreleased.
    template <class T>
    static T* createPanel(const std::string& name) {
        T* panel = new (std::nothrow) T();
        if (panel && panel->init() && panel->init(name)) {
            panel->autorelease();
            return panel;
        }
        delete panel;
        return nullptr;
    }

protected:
    UI_Base();

    // Starts a clip of the layout; false, calling nothing, when it has none.
    bool startClip(const std::string& name, bool loop, std::function<void()> callback);
    // The end step of a clip, run with the panel kept alive.
    std::function<void()> guarded(void (UI_Base::*step)());
    // realPushUI's push; the panel pushed, none when nothing was made.
    engine::RefPtr<UI_Base> pushPending(UI_Base* parent);

    UIFlag uiFlag = uiflag::None;
    UIState uiState = UIState::None;
    engine::ui::Layout* centerPanel = nullptr;
    engine::Node* rootNode = nullptr;
    std::string csbPath;
    engine::RefPtr<engine::ActionTimeline> timeline;
    engine::ui::Layout* uiPanel = nullptr;
    engine::Node* infoPanel = nullptr;
    UiIntent toUiIntent;
    UiIntent fromUiIntent;
    // Retained so a parent that left first is never touched after it was
    // freed; it is shown again only while it is still on the stack.
    engine::RefPtr<UI_Base> fromUI;
    // The panel a replacement is to push, made before the exit starts.
    engine::RefPtr<UI_Base> replacement;
    bool loaded = false;
};
