#pragma once

#include <string>
#include <vector>

#include "scene/UI_Base.h"

namespace engine::skeletal {
class ArmatureDisplay;
}
namespace zone {
struct Flower;
struct FlowerRoom;
}

// The flower garden: flowers grow through their levels on timers and are
// unlocked with stars; a finger points at what can be done next.
class UI_FlowerRoom : public UI_Base {
public:
    static UI_FlowerRoom* create(const std::string& name) { return createPanel<UI_FlowerRoom>(name); }
    ~UI_FlowerRoom() override;

    void initWidgets() override;
    void onShowUI(const UiIntent& intent) override;
    using UI_Base::onShowUI;
    void onTEnd(Widget* widget) override;
    void onExit() override;

    // The armature of the flower's level, or none (the level then clamped
    // below the maximum) when it has reached its maximum.
    engine::skeletal::ArmatureDisplay* createFlower(zone::Flower& flower, int number, int maxLevel);
    // The clip that follows one of the three idle clips.
    static std::string nextClip(const std::string& clip);
    void updateFlower(const zone::Flower* flower, int number, const zone::FlowerRoom& garden, engine::Node* cell, long now);
    void showFinger(engine::Node* cell, bool on);
    void hideFinger();
    void unlockFlower(int);
    void initFlowers() {}
    void growFlower(int) {}
    void speedFlower(int) {}

    engine::skeletal::ArmatureDisplay* getFinger() const { return finger; }

protected:
    friend class UI_Base;
    UI_FlowerRoom() = default;

private:
    void dropFinger();

    engine::Node* starText = nullptr;
    engine::Node* goldText = nullptr;
    std::vector<engine::Node*> cells;
    engine::skeletal::ArmatureDisplay* finger = nullptr;
};
