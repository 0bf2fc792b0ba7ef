#pragma once

#include <functional>
#include <list>
#include <string>
#include <vector>

#include "platform/scene/DrawNode.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Scene.h"
#include "scene/SceneBg.h"
#include "scene/UIFlag.h"

class Message;
class Root_Object;
class UI_Base;
class UI_Common;

// The one engine scene of the game. It holds the panel stack (bottom
// first), the theme background and the three ticks that drive every
// stacked panel: every frame, every 0.1 s (then the save data's timers) and
// every 1 s. Panels may push and pop from inside a tick: the walk goes by
// position and re-reads the stack's length after each call.
class SingletonScene : public engine::Scene {
public:
    using BgCreator = std::function<SceneBg*()>;

    ENGINE_CREATE_FUNC(SingletonScene)
    // Queued messages go back to their pool, which is then emptied.
    ~SingletonScene() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool init() override;

    // A debug drawing node; the scene holds it but does not add it.
    virtual engine::DrawNode* getDrawNode() const { return drawNode.get(); }
    virtual void setDrawNode(engine::DrawNode* node) { drawNode = node; }
    virtual SceneBg* getBg() const { return bg; }
    virtual void setBg(SceneBg* node) { bg = node; }

    // The first panel, at z 0, before the scene runs.
    void runUI(UI_Base* panel);
    // On the stack first, then into the scene: adding runs the panel's
    // entry at once, and a panel that leaves during it must find itself
    // on the stack.
    void pushUI(UI_Base* panel, int zOrder, int globalZOrder);
    // Off the stack, then out of the scene; a panel not on the stack is
    // left alone.
    void popUI(UI_Base* panel);
    void popUI(UIFlag flag);
    // Every stacked panel but `keep`, bottom to top.
    void removeAllUI(UI_Base* keep);
    UI_Base* getTopUI() const;
    bool isStacked(const UI_Base* panel) const;
    std::vector<UI_Base*> getStack() const;

    UI_Common* getCommonUI() const { return commonUI; }
    void initCommonUI();
    void hideCommonUI();
    void showCommonUI();

    // Once only: the background from `creator`, set up with the theme,
    // centred in the visible area at z -1.
    void initBg(int theme, const BgCreator& creator);
    void changeBg(int theme);

    // The paw print of a tap: the "CatFeet" armature on the top panel at
    // `point`, played once, gone when it completes. Nothing without a top
    // panel or without the armature's data.
    void showTouchEft(const engine::Vec2& point);

    // Takes the message, newest first; null is ignored.
    void sendMessage(Message* message);
    const std::list<Message*>& getMessageQueue() const { return messageQueue; }
    // Timers and the heart counter have no place on this scene.
    void addTimer(const std::string& name, Root_Object* timer);
    void removeTimer(const std::string& name);
    void enbaleHeart(bool on);

    // Drops the skeletal data and the sprite frames and textures that
    // nothing shows any more.
    void releaseResource();

    void onUpdateA(float dt);
    void onUpdateB(float dt);

protected:
    SingletonScene();

private:
    template <class Tick>
    void walk(Tick tick);

    UI_Common* commonUI = nullptr;
    std::list<Message*> messageQueue;
    std::vector<engine::RefPtr<UI_Base>> uiStack;
    engine::RefPtr<engine::DrawNode> drawNode;
    SceneBg* bg = nullptr;
};
