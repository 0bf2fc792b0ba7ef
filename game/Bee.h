#pragma once

#include <functional>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"

namespace engine::skeletal {
class ArmatureDisplay;
}

// The win-streak bee: flies in with a booster in its basket and drops it
// on the board. Nothing in play creates one.
class Bee : public engine::Node {
public:
    enum class State : int { None = -1 };

    static Bee* create();
    ~Bee() override;

    virtual State getState() const { return state; }
    virtual void setState(State s) { state = s; }
    virtual engine::skeletal::ArmatureDisplay* getBody() const { return body; }
    virtual void setBody(engine::skeletal::ArmatureDisplay* display) { body = display; }
    virtual engine::Node* getReward() const { return reward; }
    virtual void setReward(engine::Node* node) { reward = node; }
    virtual void onClear(bool construct);

    // Plays an animation of an armature (times -1: its own count) at a time
    // scale, cross-fading from the one before; the mascot's clips too.
    static void playOn(engine::skeletal::ArmatureDisplay* display, const std::string& name, int times,
                       float timeScale, float fade);
    // A 0.3 s hop of height 300 to the target after `delay`, scaling to
    // `scale` on the way unless that is -1, then the callback.
    static void jumpNode(engine::Node* node, const engine::Vec2& target, std::function<void()> callback,
                         float scale, float delay);

    void initDragonBones();
    void onInit() { playIdle(); }
    void playIdle();
    void playFly();
    void playAnimation(const std::string& name, int times, float timeScale);

    void jumpTo(const engine::Vec2& target, std::function<void()> callback, float scale, float delay);
    void flyTo(float seconds, const engine::Vec2& target, std::function<void()> callback);
    void flyAndUse(const engine::Vec2& target, std::function<void()> callback);
    void flyAndTake(float seconds, engine::Node* node, const engine::Vec2& offset, std::function<void()> callback);
    void flyAway(std::function<void()> callback);

    void takeReward(engine::Node* node);
    void doDrop(engine::Node* parent);
    void onReset(const engine::Vec2& position, bool dropReward, float scale);
    void showRedFork();
    void hideRedFork();
    // Hides the reward; its tag, -1 without one.
    int hideReward();
    void showReward();
    void clearReward();
    void fadeIn();
    void doDie() {}
    void putDownReward(engine::Node*) {}

    engine::Node* getBasket() const { return basket; }

protected:
    Bee();

private:
    void flight(float seconds, const engine::Vec2& target, float height, std::function<void()> callback);

    engine::Node* basket = nullptr;
    engine::Node* redFork = nullptr;
    State state = State::None;
    engine::skeletal::ArmatureDisplay* body = nullptr;
    engine::Node* reward = nullptr;
};
