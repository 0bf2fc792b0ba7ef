/*
 * Declares a scene node that holds a mood state, an aim as a current and a target angle, a gold
 * count with its text, and the id of the prop in use. Its inline setters store one field and do
 * nothing more, so a new state, angle or gold count set through them starts no clip and redraws
 * nothing. The node, text and display pointers begin null, and both the state and the prop id use
 * -1 for none.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/scene/Node.h"
#include "storage/ItemID.h"

namespace engine {
namespace skeletal {
class ArmatureDisplay;
class Bone;
} // namespace skeletal
namespace ui {
class Text;
}
} // namespace engine

// The mascot cat with its moods, its aim and the gold it collects in its
// bubble. Nothing in play creates one.
class Cat : public engine::Node {
public:
    // No state has the value 1, so not every int from -1 to 3 is a named state.
    enum class State : int { None = -1, Rest = 0, Shooting = 2, Turning = 3 };
    // Action tags: a second jump of a kind waits for the first.
    static constexpr int kTagJumpOn = 1000;
    // Differs from the jump-on tag, so a lookup by tag can tell the two kinds apart.
    static constexpr int kTagJumpOff = 1001;

    // The constructor is protected, so outside code gets a cat through here.
    static Cat* create();
    ~Cat() override;

    virtual State getState() const { return state; }
    virtual void setState(State s) { state = s; }
    virtual engine::Node* getOldParent() const { return oldParent; }
    virtual void setOldParent(engine::Node* node) { oldParent = node; }
    virtual const engine::Vec2& getOldPos() const { return oldPos; }
    virtual void setOldPos(const engine::Vec2& p) { oldPos = p; }
    virtual int getUseProp() const { return useProp; }
    virtual void setUseProp(int id) { useProp = id; }
    virtual engine::skeletal::ArmatureDisplay* getBody() const { return body; }
    virtual void setBody(engine::skeletal::ArmatureDisplay* display) { body = display; }
    virtual engine::skeletal::ArmatureDisplay* getAmt() const { return amt; }
    virtual void setAmt(engine::skeletal::ArmatureDisplay* display) { amt = display; }
    virtual int getGold() const { return goldCount; }
    // Writes the number alone; goldText keeps what it shows.
    virtual void setGold(int n) { goldCount = n; }
    virtual void onClear(bool construct);

    void onInit() { playIdle(false); }
    void initDragonBones(int);
    void playIdle(bool);
    void playShoot();
    void playCry();
    void playNervous();
    void playHappy();
    void updateShoot(int count);
    void doRotate(float radians);
    void onUpdate(float dt);
    void rotateReset();
    void updateGold(int add);
    void initRim();
    void showRim();
    void hideRim();
    void onReset();
    void jumpOnStage(engine::Node* node, const engine::Vec2& offset);
    void jumpOffStage(float scale);
    void jumpTo(const engine::Vec2& target, std::function<void()> callback, float scale, float delay);
    void flyGold(int);
    bool preuseProp(int id);
    // Only -1 means no prop, so an id of 0 counts as one in use.
    bool isUsingProp() const { return useProp != -1; }
    // Refuses whatever the id and leaves useProp as it was.
    bool giveupProp(int) { return false; }
    void doDie() {}

    bool isNervous() const { return nervous; }
    float getAngle() const { return angle; }
    // Leaves the current angle alone, so getAngle() still gives the old value right after this
    // call.
    void setTargetAngle(float radians) { targetAngle = radians; }
    engine::ui::Text* getGoldText() const { return goldText; }

protected:
    Cat();

private:
    void startTurn();

    std::vector<engine::skeletal::Bone*> bones;
    engine::Node* rim = nullptr;
    engine::ui::Text* goldText = nullptr;
    float targetAngle = 0;
    float angle = 0;
    float shootStep = 0;
    bool nervous = false;
    State state = State::None;
    engine::Node* oldParent = nullptr;
    engine::Vec2 oldPos;
    int useProp = -1;
    engine::skeletal::ArmatureDisplay* body = nullptr;
    engine::skeletal::ArmatureDisplay* amt = nullptr;
    int goldCount = 0;
};
