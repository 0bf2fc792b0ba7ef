#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/base/RapidJsonFwd.h"

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "scene/SingletonScene.h"
#include "scene/UIFlag.h"
#include "scene/UIState.h"
#include "scene/UiIntent.h"
#include "storage/ItemID.h"

class Message;
class Root_Object;
class UI_Base;

namespace engine {
class ParticleSystemQuad;
}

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
    // Drops the manager (and its hold on the scene); the next use makes a
    // fresh one.
    static void destroyInstance();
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
    // The tile sprite sheet of a theme ("res/ThemeCard(%d).plist"); the level
    // flow above this layer names it.
    using ThemeSheetNamer = std::function<std::string(int theme)>;
    void setThemeSheetNamer(ThemeSheetNamer namer) { themeSheetNamer = std::move(namer); }
    std::string getThemeSheet(int theme) const { return themeSheetNamer ? themeSheetNamer(theme) : std::string(); }

    // Creation and the stack.
    SingletonScene* createSingletonScene();
    void runUI(UIFlag flag);
    UI_Base* createUI(UIFlag flag);
    // The end of every panel-to-panel push; returns the pushed panel.
    UI_Base* pushUI(const UiIntent& intent, UI_Base* parent);
    // The same push for a panel of the intent made beforehand.
    UI_Base* pushMadeUI(UI_Base* panel, const UiIntent& intent, UI_Base* parent);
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
    // The waiting panel over everything (z 3000): the stacked one unless it
    // is leaving, else a new one; then its text and time (0 closes it at
    // once, -1 keeps it up, else it leaves after that many seconds).
    void showRequestUI(const std::string& text, float seconds);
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
    // Another back-key listener on the scene, like the one made with it: the
    // back key then reaches the top panel once per listener.
    void registerEventListenerKeyboard();

    // Stored intents, one per flag: the first one stored for a flag stays,
    // and flag -1 is never stored.
    void insertUiItent(const UiIntent& intent);
    void insertUiItent(UIFlag flag, PushMode mode, int zOrder, const std::string& data);
    void removeUiItent(UIFlag flag);
    // The stored intent of the highest flag; null when none is stored.
    const UiIntent* findUiItent() const;
    bool haveUiItent() const;

    // Walks a JSON array of node names down from the scene, each step the
    // first descendant of that name (depth first); a step "2" takes item 2
    // of the list view reached. Null as soon as a step finds nothing, or
    // when the path is not an array of texts.
    engine::Node* findNode(const rapidjson::Value& path) const;

    // Debug drawing on the scene's draw node; nothing without one.
    void drawDot(const engine::Vec2& position, float radius, const engine::Color4B& color);
    void drawSegment(const engine::Vec2& from, const engine::Vec2& to, float radius, const engine::Color4B& color);
    void drawTriangle(const engine::Vec2& a, const engine::Vec2& b, const engine::Vec2& c,
                      const engine::Color4B& color);
    void drawPolygon(const std::vector<engine::Vec2>& points, const engine::Color4B& fill, float borderWidth,
                     const engine::Color4B& border);
    void drawQuadraticBezier(const engine::Vec2& origin, const engine::Vec2& control,
                             const engine::Vec2& destination, unsigned int segments, const engine::Color4B& color);
    void drawCubicBezier(const engine::Vec2& origin, const engine::Vec2& control1, const engine::Vec2& control2,
                         const engine::Vec2& destination, unsigned int segments, const engine::Color4B& color);
    // The polygon of the four corners from the lower left, clockwise.
    void drawRect(const engine::Rect& rect, const engine::Color4B& fill, float borderWidth,
                  const engine::Color4B& border);
    void clearDraw();

    void showTouchEft(const engine::Vec2& point);
    // "prefabs/TipTextNode.csb" showing the text at the point, gone at the
    // end of its clip "tip".
    void showTipText(const std::string& text, const engine::Vec2& point);
    // One self-removing particle effect at z 1002.
    engine::ParticleSystemQuad* createRibbon(const std::string& file, const engine::Vec2& scale,
                                             const engine::Vec2& position);
    engine::Node* createStarFx();
    void flyHeart(const engine::Vec2& from);
    void flyGold(const engine::Vec2& from);
    // The reward box of the item over everything but the waiting panel.
    void showRewardItemUI(ItemID item);

    // Handed to the scene; without a scene the message goes back to its pool.
    void sendMessage(Message* message);
    void addTimer(const std::string& name, Root_Object* timer);
    void removeTimer(const std::string& name);

    void onPause();
    void onResume();

protected:
    Mgr_Scene();

private:
    static Mgr_Scene* _gInstance;

    void registerOwnPanels();
    void addBackKeyListener();
    engine::DrawNode* drawNode() const { return singletonScene ? singletonScene->getDrawNode() : nullptr; }

    UIFlag fromUIFlag = uiflag::None;
    UIFlag toUIFlag = uiflag::None;
    UIFlag sceneFlag = uiflag::None;
    engine::RefPtr<SingletonScene> singletonScene;
    std::map<UIFlag, UiIntent> pendingIntents;
    std::map<UIFlag, Creator> creators;
    SingletonScene::BgCreator bgCreator;
    ThemeSheetNamer themeSheetNamer;
};
