#pragma once

#include <string>

#include "platform/scene/Scene.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace desktop {

// A check of the desktop backend, not a game: one of each kind of node the
// renderer draws, moving with actions and schedules, a marker that follows
// the touch, and the back key to quit. Every picture is made in memory, so
// it needs no assets; the missing-art placeholders are on purpose.
class BackendCheckScene : public engine::Scene {
public:
    static BackendCheckScene* create(const std::string& audioName);

protected:
    BackendCheckScene() = default;
    bool initWithAudioName(const std::string& audioName);

private:
    void addSprites(float top);
    void addProgress(float top);
    void addWidgets(float top);
    void addEffects(float top);
    void addTexts(float top);
    void addTouchMarker();

    engine::Sprite* _marker = nullptr;
    engine::Label* _touchText = nullptr;
    float _width = 0;
    float _height = 0;
};

}  // namespace desktop
