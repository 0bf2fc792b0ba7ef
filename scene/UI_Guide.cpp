/*
 * Plays a guide step by step over the game. startGuide loads the three parts and hands over to
 * stepGuide, which moves the guide's counter on, looks the step up in the JSON document, places
 * finger and mark, and swaps dialogs by playing the old one's "In" clip before the new one's "Out"
 * clip. `clip` remembers which dialog came out last, and `state` stays -1 until the step is ready
 * for a touch. Touches are put to Mgr_Guide, which is also told the node the finger points at.
 */
#include "scene/UI_Guide.h"

#include <cstdio>

#include "platform/base/RapidJson.h"
#include "platform/scene/Director.h"
#include "platform/scene/Touch.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/ui/Text.h"
#include "scene/Mgr_Guide.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"
#include "storage/Guide.h"
#include "storage/JsonTool.h"
#include "storage/LocalData.h"

namespace {

const char* const kDialogFile = "prefabs/GuideDialog.csb";
const char* const kMarkFile = "prefabs/GuideMark.csb";

// A member of another kind counts as missing, so callers need just one null check.
const rapidjson::Value* objectIn(const rapidjson::Value& value, const char* name) {
    const rapidjson::Value* member = JsonTool::findMember(value, name);
    return member && member->IsObject() ? member : nullptr;
}

} // namespace

engine::Node* UI_Guide::getFinger() const { return finger; }

void UI_Guide::initWidgets() {
    UI_Base::initWidgets();
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    setVisible(false);
}

const rapidjson::Value* UI_Guide::stepOf(const zone::Guide& guide, const rapidjson::Value& document) {
    const rapidjson::Value* steps = objectIn(document, guide.key.c_str());
    if (!steps) return nullptr;
    // Room to spare: "step_", the longest int with its sign (11 characters) and the ending zero
    // take 17.
    char key[32];
    std::snprintf(key, sizeof key, "step_%d", guide.step);
    return objectIn(*steps, key);
}

// Works in world coordinates and converts to the overlay's own at the end, so "x" and "y" are
// world offsets. For "center" on a visible size of 720 by 1280, x 10 and y -40 give (370, 600). An
// unknown type, or a node that is not found, leaves the offsets counted from the world origin.
engine::Vec2 UI_Guide::positionOf(const rapidjson::Value& place, engine::Node** node) const {
    const std::string type = JsonTool::GetString(place, "type", "");
    engine::Vec2 base;
    if (type == "node") {
        const rapidjson::Value* target = JsonTool::findMember(place, "target");
        Mgr_Scene* scenes = Mgr_Scene::getInstance();
        engine::Node* found = target && scenes ? scenes->findNode(*target) : nullptr;
        if (found) {
            const engine::Size size = found->getContentSize();
            base = found->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        }
        if (node) *node = found;
    } else if (type == "center") {
        const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
        base = engine::Vec2(screen.width / 2, screen.height / 2);
    }
    const engine::Vec2 world(base.x + JsonTool::GetFloat(place, "x", 0), base.y + JsonTool::GetFloat(place, "y", 0));
    return convertToNodeSpace(world);
}

void UI_Guide::startGuide(zone::Guide* guide, const rapidjson::Value& document) {
    setVisible(true);
    // Each part is loaded once and kept for later guides; one that failed to load is tried again
    // at the next start. The child orders put the mark lowest, the dialog above it and the finger
    // on top.
    if (!mark && (mark = UITool::loadCsb(kMarkFile))) {
        mark->setVisible(false);
        addChild(mark, 1);
    }
    if (!finger && (finger = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay("Finger")))
        addChild(finger, 3);
    if (!dialog && (dialog = UITool::loadCsb(kDialogFile))) {
        dialog->setVisible(false);
        addChild(dialog, 2);
    }
    stepGuide(guide, document, nullptr);
}

void UI_Guide::stepGuide(zone::Guide* guide, const rapidjson::Value& document, std::function<void()> callback) {
    Mgr_Guide* guides = Mgr_Guide::getInstance();
    // Cleared before anything else, so the node of the step before no longer counts, even when
    // this call returns early.
    guides->setOperaNode(nullptr);
    if (!guide) return;
    // Steps count from 1. With `steps` at 3, a guide at 0 shows step_1, step_2 and step_3 on three
    // calls; the fourth makes it 4 and finishes.
    ++guide->step;
    state = -1;
    if (guide->step > guide->steps) {
        finish();
        return;
    }
    const rapidjson::Value* step = stepOf(*guide, document);
    if (!step) {
        state = kWaitTouch;
        return;
    }
    // The clips' callbacks may run after this method has returned, so each holds a reference that
    // keeps the panel alive until then.
    engine::RefPtr<UI_Guide> keep(this);
    if (JsonTool::GetBool(*step, "hide", false)) {
        if (mark && mark->isVisible()) UITool::playAnimation(kMarkFile, "hide", mark);
        if (finger) finger->setVisible(false);
        // The overlay steps aside; the game goes on until the next step.
        auto done = [keep, callback] {
            keep->setVisible(false);
            if (callback) callback();
        };
        if (dialog && !clip.empty()) UITool::playAnimation(kDialogFile, clip + "In", dialog, done);
        else done();
        return;
    }
    setVisible(true);
    if (const rapidjson::Value* hand = objectIn(*step, "finger"); hand && finger) {
        engine::Node* target = nullptr;
        const rapidjson::Value* pos = objectIn(*hand, "pos");
        // positionOf also fills `target` for a "node" position; for other positions it stays null,
        // and so does the node handed to Mgr_Guide below.
        finger->setPosition(pos ? positionOf(*pos, &target) : engine::Vec2());
        // GetFloat answers a stored 0 with the default, so a scale of 0 shows the finger at full
        // size.
        finger->setScale(JsonTool::GetFloat(*hand, "scale", 1.0f));
        if (engine::skeletal::Animation* animation = finger->getAnimation()) {
            animation->timeScale = JsonTool::GetFloat(*hand, "time_scale", 1.0f);
            animation->play(JsonTool::GetString(*hand, "idle", "idle"), 0);
        }
        finger->setVisible(true);
        guides->setOperaNode(target);
    } else if (finger) {
        finger->setVisible(false);
    }
    if (const rapidjson::Value* spot = objectIn(*step, "mark"); spot && mark) {
        mark->setPosition(positionOf(*spot, nullptr));
        mark->setScale(JsonTool::GetFloat(*spot, "scale", 1.0f));
        mark->setVisible(true);
        UITool::playAnimation(kMarkFile, "show", mark);
    }
    const rapidjson::Value* talk = objectIn(*step, "dialog");
    if (!talk || !dialog) {
        state = kWaitTouch;
        if (callback) callback();
        return;
    }
    // Position and text are worked out now and captured by value, because comeOut may run after
    // the old dialog's clip, when `step` and `document` need not exist any more.
    const std::string next = JsonTool::GetString(*talk, "ani", "dialog");
    const engine::Vec2 at = positionOf(*talk, nullptr);
    const std::string text = LocalData::getInstance() ? LocalData::getInstance()->getText(JsonTool::GetString(*talk, "text", ""))
                                                      : std::string();
    auto comeOut = [keep, next, at, text, callback] {
        UI_Guide* self = keep.get();
        self->clip = next;
        self->dialog->setPosition(at);
        self->dialog->setVisible(true);
        if (auto* label = dynamic_cast<engine::ui::Text*>(self->dialog->getChildByName("Text"))) label->setString(text);
        UITool::playAnimation(kDialogFile, next + "Out", self->dialog, [keep, callback] {
            keep->state = kWaitTouch;
            if (callback) callback();
        });
    };
    // An empty `clip` means no dialog has come out since the last reset. Otherwise the old one
    // leaves first: with "dialog" both times, "dialogIn" plays, then "dialogOut".
    if (clip.empty()) comeOut();
    else UITool::playAnimation(kDialogFile, clip + "In", dialog, comeOut);
}

void UI_Guide::finish() {
    if (mark && mark->isVisible()) UITool::playAnimation(kMarkFile, "hide", mark);
    if (finger) finger->setVisible(false);
    if (dialog && !clip.empty()) UITool::playAnimation(kDialogFile, clip + "In", dialog);
    // Settled before finishGuide, so whatever the manager does there finds the panel no longer
    // waiting for a touch.
    state = -1;
    Mgr_Guide::getInstance()->finishGuide();
}

void UI_Guide::reset() {
    // Forgetting the clip lets the next guide's first dialog come out directly, with no "In" clip
    // for a dialog that is already hidden.
    clip.clear();
    state = -1;
    if (mark) mark->setVisible(false);
    if (finger) finger->setVisible(false);
    if (dialog) dialog->setVisible(false);
}

bool UI_Guide::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Claimed touches stop here; the others go on to the game.
    return !Mgr_Guide::getInstance()->onTBegan(touch);
}
