/*
 * Plays one clip of a skeletal armature inside a panel. Entering builds the armature and plays the
 * clip named by the intent's data; the confirm button starts the exit, and the exit callback moves
 * the game on when the current scene flag is Game. The destructor detaches the armature and
 * disposes of it.
 */
#include "game/UI_Tutorial.h"

#include "game/Mgr_Game.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "scene/Mgr_Scene.h"
#include "scene/UITool.h"

UI_Tutorial::~UI_Tutorial() {
    if (!tutorial) return;
    // Holds a reference, so that removal from the parent cannot free the armature before dispose
    // runs.
    engine::RefGuard keep(tutorial);
    tutorial->removeFromParent();
    tutorial->dispose();
}

void UI_Tutorial::initWidgets() {
    UI_Base::initWidgets();
    if (!infoPanel) return;
    if (engine::Node* confirm = infoPanel->seekByName("ConfirmBtn")) UITool::playJellyEffectA(confirm, 1.5f, 0.05f);
}

void UI_Tutorial::onEnterUI(const std::string& name) {
    UI_Base::onEnterUI(name);
    namespace sk = engine::skeletal;
    // Entering again keeps the armature already built instead of adding a second one.
    if (tutorial) return;
    tutorial = sk::ArmatureFactory::getInstance()->buildArmatureDisplay(kArmature);
    if (!tutorial) return;
    if (sk::Animation* anim = tutorial->getAnimation()) {
        // A clip the armature lacks plays nothing; the panel still closes.
        anim->play(fromUiIntent.data);
        anim->timeScale = 0.8f;
    }
    tutorial->setScale(1.4f);
    tutorial->setPosition(engine::Vec2(328, 228));
    engine::Node* parent = infoPanel ? infoPanel : static_cast<engine::Node*>(this);
    parent->addChild(tutorial, 100);
}

void UI_Tutorial::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "ConfirmBtn") onExitUI("exit");
}

void UI_Tutorial::onExitUICallback() {
    // Keeps the panel alive until this method ends, whatever the base callback releases.
    engine::RefGuard keep(this);
    UI_Base::onExitUICallback();
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (scenes && scenes->getSceneFlag() == uiflag::Game) {
        if (Mgr_Game* game = Mgr_Game::getInstance()) game->gotoWinStreak();
    }
}
