#pragma once

#include <functional>
#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/RapidJsonFwd.h"
#include "scene/UI_Base.h"

namespace zone {
struct Guide;
}
namespace engine::skeletal {
class ArmatureDisplay;
}

// The guide's overlay: a pointing finger, a highlight mark and a dialog for
// each step of a guide, and the filter that lets through only the touches
// the step allows.
class UI_Guide : public UI_Base {
public:
    // The panel's state while a step waits for the player's touch.
    static constexpr int kWaitTouch = 16;

    static UI_Guide* create(const std::string& name) { return createPanel<UI_Guide>(name); }

    virtual int getState() const { return state; }
    virtual void setState(int s) { state = s; }

    void initWidgets() override;
    void onTouchKeyBack() override {}
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void startGuide(zone::Guide* guide, const rapidjson::Value& document);
    // The guide's next step; past its last one the overlay hides and the
    // guide finishes.
    void stepGuide(zone::Guide* guide, const rapidjson::Value& document, std::function<void()> callback);
    void reset();

    // The current step's object of the guide, none when there is none.
    static const rapidjson::Value* stepOf(const zone::Guide& guide, const rapidjson::Value& document);
    engine::Node* getDialog() const { return dialog; }
    engine::Node* getMark() const { return mark; }
    engine::Node* getFinger() const;

protected:
    friend class UI_Base;
    UI_Guide() = default;

private:
    // Where a "pos"-like object points, in the overlay; `node` receives the
    // node of a "node" position.
    engine::Vec2 positionOf(const rapidjson::Value& place, engine::Node** node) const;
    void finish();

    engine::Node* dialog = nullptr;
    engine::Node* mark = nullptr;
    engine::skeletal::ArmatureDisplay* finger = nullptr;
    std::string clip;
    int state = -1;
};
