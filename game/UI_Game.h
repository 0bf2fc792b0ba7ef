#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "scene/UI_Base.h"
#include "storage/ItemID.h"

class Model;

namespace engine {
class Node;
namespace skeletal {
class ArmatureDisplay;
}
namespace ui {
class ImageView;
class LoadingBar;
} // namespace ui
} // namespace engine

// The panel that stands during play: it owns the board, shows the running
// score with its bar and three stars, the booster buttons with their stock,
// the timed supply box, the pause and pass buttons and the hints' finger.
// It registers itself and its board with the level-flow manager, starts the
// build when its "enter" clip ends, passes the scene's ticks to the board
// and acts on the words closing panels hand back.
class UI_Game : public UI_Base {
public:
    static constexpr const char* kStarFile = "prefabs/Star.csb";
    static constexpr const char* kSupplyFile = "prefabs/SupplyBox.csb";
    static constexpr const char* kLightFile = "prefabs/LightNode.csb";
    static constexpr const char* kPropFile = "prefabs/GameProp.csb";
    static constexpr int kFingerZ = 1008;

    // What the host answers, handed in by the shell: this layer sits below the bridge.
    using VideoReady = std::function<bool()>;
    using HideBanner = std::function<void()>;
    static void setVideoReady(VideoReady hook);
    static void setHideBanner(HideBanner hook);

    static UI_Game* create(const std::string& name) { return createPanel<UI_Game>(name); }
    ~UI_Game() override;

    using UI_Base::onShowUI;
    void initWidgets() override;
    void onClear(bool construct) override;
    void onEnterTransitionCallback() override;
    void onEnterUICallback() override;
    void onShowUI(const UiIntent& intent) override;
    void onUpdate(float dt) override;
    void onUpdateA(float dt) override;
    void onUpdateB(float dt) override;
    void onShowUICallback() override;
    void onNotice(const std::string& text) override;
    void onTEnd(Widget* widget) override;
    void onTouchKeyBack() override;
    // Also forgets this screen and its board in the level-flow manager, so
    // no later call of the manager reaches them once they are gone.
    void onExit() override;

    virtual Model* getModel() const { return model; }
    virtual void setModel(Model* board) { model = board; }

    // Called by the level-flow manager.
    void addScore(int points, int percent);
    void gotoWin();
    void gotoFail();
    void gotoReplay();
    void onReset(bool reloadIcons);
    void autoTipProp(int id);
    void showFinger(const engine::Vec2& position, float seconds);
    void showPopupUI(int flag);

    void initTop();
    void initSupply();
    void updateAllProps(bool attach);
    // The button's "Prop" image; none without the item or the node.
    engine::ui::ImageView* updateProp(ItemID id, bool reloadIcon);
    void onTouchProp(engine::Ref* sender, TouchEventType event);
    void showPropUI(ItemID id);
    void updateScore();
    void updateSupply();
    void hideFinger();

    int getShownScore() const { return shownScore; }
    int getLitStars() const { return litStars; }
    int getPendingScore() const { return pendingScore; }
    int getBarPercent() const { return barPercent; }
    int getTargetPercent() const { return targetPercent; }
    engine::Node* getProps() const { return props; }
    engine::Node* getSupplyBox() const { return supplyBox; }
    engine::ui::LoadingBar* getScoreBar() const { return scoreBar; }
    engine::skeletal::ArmatureDisplay* getFinger() const { return finger; }
    const std::vector<engine::Node*>& getStars() const { return stars; }

    // The booster of its introduction level runs free: Hint on 2, Refresh on 3, Undo on 4.
    static bool isIntroLevel(ItemID id, int level);

protected:
    friend class UI_Base;
    UI_Game() = default;

private:
    engine::Node* propButton(ItemID id) const;
    void dropFinger(bool dispose);
    // Clears the manager's links that still point at this screen or its board.
    void forgetLinks();

    Model* model = nullptr;
    std::vector<engine::Node*> stars;
    engine::Node* supplyBox = nullptr;
    engine::Node* supplyText = nullptr;
    engine::Node* supplyLight = nullptr;
    engine::Node* supplyTimer = nullptr;
    engine::ui::LoadingBar* scoreBar = nullptr;
    int shownScore = 0;
    int litStars = 0;
    int pendingScore = 0;
    engine::Node* scoreText = nullptr;
    engine::Node* props = nullptr;
    int barPercent = 0;
    int targetPercent = 0;
    engine::skeletal::ArmatureDisplay* finger = nullptr;
};
