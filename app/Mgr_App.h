#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

// Screen constants: every layout, position and rectangle of the game is in
// design pixels of this size.
inline constexpr float kDesignWidth = 810.0f;
inline constexpr float kDesignHeight = 1440.0f;
// The frame of a view the shell has to make itself.
inline constexpr float kFrameWidth = 1080.0f;
inline constexpr float kFrameHeight = 1440.0f;
// Wider than 9:16 keeps the whole design height; narrower the whole width.
inline constexpr float kRatioThreshold = 0.5625f;

// The application shell's manager: the screen geometry, the start of the
// managers and the running scene, and the background and foreground fan-out.
class Mgr_Scene;

class Mgr_App : public engine::Ref {
public:
    static Mgr_App* getInstance();
    ~Mgr_App() override;

    virtual float getUIRatio() const { return uiRatio; }
    virtual void setUIRatio(float ratio) { uiRatio = ratio; }
    virtual const engine::Vec2& getFitRatio() const { return fitRatio; }
    virtual void setFitRatio(const engine::Vec2& ratio) { fitRatio = ratio; }
    virtual const engine::Rect& getGameRect() const { return gameRect; }
    virtual void setGameRect(const engine::Rect& rect) { gameRect = rect; }
    virtual bool init();
    // The view (when the engine has none), the geometry, the managers and
    // the running scene with the logo panel.
    virtual void onCreate();
    virtual void onPause();
    virtual void onResume();
    // Ends the engine.
    virtual void onDestory();
    virtual void onStart();

    // Starts the managers in their fixed order.
    static void start();
    // Drops the panel manager, the configuration tables, the sound player
    // and the shell, empties every object pool and the skeletal data. The
    // singletons otherwise live as long as the process; nothing calls this
    // in the running game.
    static void end();

    const engine::Rect& getVisibleRect() const { return visibleRect; }
    bool isPadSize() const { return uiRatio > kRatioThreshold; }
    void fitVec2(engine::Vec2& point) const;
    engine::Vec2 fitXY(float x, float y) const;

    // `pattern` with its "%s" replaced by the language code of the save data
    // ("data/%s/ui.json" -> "data/en/ui.json") and "%%" by "%". The code
    // becomes part of a file path, so one the game does not offer is
    // replaced by the system language's.
    static std::string getGlobalization(const std::string& pattern);

protected:
    Mgr_App() = default;

private:
    static Mgr_App* _gInstance;

    void initGeometry();
    // The panels of the layers above the scene manager.
    static void registerPanels(Mgr_Scene* scenes);

    float uiRatio = 0;
    engine::Vec2 fitRatio;
    engine::Rect gameRect;
    engine::Rect visibleRect;
};
