#pragma once

#include "platform/base/Geometry.h"
#include "scene/SceneBg.h"

namespace engine {
class ParticleSystemQuad;
class Sprite;
} // namespace engine

// The background behind every screen: the theme's picture and particle
// effect; a change of theme cross-fades to the new picture.
class GameBg : public SceneBg {
public:
    static constexpr float kFadeSeconds = 0.4f;

    ENGINE_CREATE_FUNC(GameBg)
    ~GameBg() override;

    virtual engine::Node* getBoard() const { return board; }
    virtual void setBoard(engine::Node* node) { board = node; }
    virtual engine::Vec2 getBoardVec2() const { return boardVec2; }
    virtual void setBoardVec2(const engine::Vec2& point) { boardVec2 = point; }
    void onExit() override;

    // The theme's picture at the origin, then its effect.
    void onInit(int theme) override;
    // Replaces the effect: theme 1 twice as large at the centre, theme 5 at
    // the bottom edge, the others at the top edge.
    void onInitFx(int theme);
    // The new picture beneath the old one, which fades out and then leaves
    // with its texture.
    void doChange(int theme) override;

    // Hooks nothing schedules or calls.
    void playFireworks(float) {}
    void playSuc() {}
    void updateHot(bool) {}
    void onReset() {}
    void onRetry() {}
    void onReplay() {}
    void gotoSuc() {}

    int getTheme() const { return theme; }
    engine::Sprite* getPicture() const { return picture; }
    engine::ParticleSystemQuad* getEffect() const { return effect; }

protected:
    GameBg();

private:
    engine::Sprite* picture = nullptr;
    engine::ParticleSystemQuad* effect = nullptr;
    engine::Node* board = nullptr;
    engine::Vec2 boardVec2;
    int theme = -1;
};
