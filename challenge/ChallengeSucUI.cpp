/*
 * Runs the win clip as a chain of three animations and settles the win along the way. Each
 * completion event drives the next step: show plays once, idle three times, then hide begins while
 * the stage is recorded and the scene changes. The clip is built when the panel enters and taken
 * down on exit.
 */
#include "challenge/ChallengeSucUI.h"

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/ui/Layout.h"
#include "scene/Mgr_Scene.h"
#include "storage/StorageData.h"

namespace sk = engine::skeletal;

void ChallengeSucUI::initWidgets() {
    UI_Base::initWidgets();
    winArmature = nullptr;
}

void ChallengeSucUI::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    removeArmature();
    winArmature = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("Win", "", "", "");
    if (!winArmature) return;
    winArmature->setEventDispatcherEnabled(true);
    winArmature->addDBEventListener(sk::EventObject::COMPLETE, [this](sk::EventObject* event) { animationListener(event); });
    winArmature->setPosition(engine::Vec2(540, 877.5f));
    if (sk::Animation* animation = winArmature->getAnimation()) {
        animation->timeScale = 1.3f;
        animation->play("show", 1);
    }
    if (centerPanel) centerPanel->addChild(winArmature);
}

// Leaving before the clip ends would drop the win and leave the won board
// standing beneath.
void ChallengeSucUI::onTouchKeyBack() {}

void ChallengeSucUI::animationListener(sk::EventObject* event) {
    if (!event || !winArmature) return;
    sk::Animation* animation = winArmature->getAnimation();
    if (event->animationName == "show") {
        if (animation) animation->play("idle", 3);
    } else if (event->animationName == "idle") {
        if (animation) animation->play("hide", 1);
        // The win is stored before the scene change is requested, so it is already recorded when
        // the next scene is built. The end of hide matches neither name and does not count it
        // again.
        if (StorageData* data = StorageData::getInstance()) data->successChallenge();
        if (Mgr_Scene* scenes = Mgr_Scene::getInstance())
            scenes->changeUI(uiflag::Load, uiflag::ChallengeGame, uiflag::Farm);
    }
}

void ChallengeSucUI::onExit() {
    UI_Base::onExit();
    removeArmature();
}

void ChallengeSucUI::removeArmature() {
    if (!winArmature) return;
    // The local reference keeps the display alive until dispose has run; clearing the member first
    // makes a nested call return at once.
    const engine::RefPtr<sk::ArmatureDisplay> gone(winArmature);
    winArmature = nullptr;
    gone->removeFromParent();
    gone->dispose();
}
