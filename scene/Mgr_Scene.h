#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/Ref.h"
#include "scene/SingletonScene.h"
#include "scene/UIFlag.h"
#include "scene/UIState.h"
#include "scene/UiIntent.h"

class UI_Base;

// The panel manager: owns the one scene, turns a flag into a panel, carries
// every push and pop to the scene, runs scene changes through the loading
// panel and sends the back key to the top panel.
//
// Panels of the layers above the scene (the board, the home screen, the
// level panels) are made by creators those layers register; a flag without
// a creator, or without a name, creates nothing.
class Mgr_Scene : public engine::Ref {
public:
    // Builds the panel of a name; none when it cannot.
    using Creator = std::function<UI_Base*(const std::string& name)>;

    static Mgr_Scene* getInstance();
    ~Mgr_Scene() override;

    virtual UIFlag getFromUIFlag() const { return fromUIFlag; }
    virtual void setFromUIFlag(UIFlag flag) { fromUIFlag = flag; }
    virtual UIFlag getToUIFlag() const { return toUIFlag; }
    virtual void setToUIFlag(UIFlag flag) { toUIFlag = flag; }
    virtual UIFlag getSceneFlag() const { return sceneFlag; }
    virtual void setSceneFlag(UIFlag flag) { sceneFlag = flag; }
    virtual SingletonScene* getSingletonScene() const { return singletonScene.get(); }
    virtual void setSingletonScene(SingletonScene* scene) { singletonScene = scene; }
    virtual bool init();
    // Back to a fresh start: no scene, no change running, only the scene
    // layer's own creators.
    virtual void onClear(bool construct);

    void registerUI(UIFlag flag, Creator creator);
    void setBgCreator(SingletonScene::BgCreator creator) { bgCreator = std::move(creator); }

    // Creation and the stack.
    SingletonScene* createSingletonScene();
    void runUI(UIFlag flag);
    UI_Base* createUI(UIFlag flag);
    // The end of every panel-to-panel push; returns the pushed panel.
    UI_Base* pushUI(const UiIntent& intent, UI_Base* parent);
    UI_Base* changeUI(const UiIntent& intent, UI_Base* parent);
    UI_Base* pushUI(UIFlag flag, int zOrder, int globalZOrder);
    void pushUI(UI_Base* panel, int zOrder, int globalZOrder);
    UI_Base* loadUI(const UiIntent& intent, const UiIntent& nextIntent, UI_Base* parent);
    UI_Base* addUI(UIFlag flag, int zOrder);
    void popUI(UI_Base* panel);
    void popUI(UIFlag flag);
    void removeAllUI(UI_Base* keep);
    UI_Base* getTopUI() const;
    // The panel on the scene tagged with the flag; never a node that is no
    // panel, never for flag -1.
    UI_Base* getUi(UIFlag flag) const;
    bool isStacked(const UI_Base* panel) const;

    // Scene change: saves, then the loading panel `loader` runs the change
    // from `from` to `to`.
    void changeUI(UIFlag loader, UIFlag from, UIFlag to);
    void transitionComplete(UI_Base* panel);

    // Fixed popups.
    void showUI(UIFlag flag, const std::string& data);
    void showExitUI();
    void showGetItemUI(int zOrder);
    void showNewThemeUI(const std::string& icon, UI_Base* panel, PushMode mode, UIState state);
    // Above 7: the ribbon sound and two mirrored ribbons at the screen's edges.
    void screenRibbon(int value);
    void initBg(int theme);
    void changeBg(int theme);
    void hideCommonUI();
    void showCommonUI(UIFlag flag);
    void enbaleHeart(bool on);

    // The back key: the top panel's handling; nothing with an empty stack.
    void onTouchKeyBack();

protected:
    Mgr_Scene();

private:
    static Mgr_Scene* _gInstance;

    void registerOwnPanels();

    UIFlag fromUIFlag = uiflag::None;
    UIFlag toUIFlag = uiflag::None;
    UIFlag sceneFlag = uiflag::None;
    engine::RefPtr<SingletonScene> singletonScene;
    std::map<UIFlag, UiIntent> pendingIntents;
    std::map<UIFlag, Creator> creators;
    SingletonScene::BgCreator bgCreator;
};
