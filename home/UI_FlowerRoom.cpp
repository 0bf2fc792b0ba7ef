/*
 * Draws the state of a garden flower into its cell and points one shared finger at a step the
 * player can take. updateFlower picks the timer, buttons and finger by the flower's state, and
 * showFinger moves the finger into the cell. The finger's visibility doubles as its "taken" mark:
 * the first cell to show it keeps it until hideFinger runs. The panel holds its own reference to
 * the finger from initWidgets until dropFinger.
 */
#include "home/UI_FlowerRoom.h"

#include <cstdio>

#include "core/DateTime.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/CState.h"
#include "storage/Flower.h"
#include "storage/FlowerRoom.h"

namespace {

constexpr int kUnlockSound = 30;

// Follows three names down the tree, each searched below the node found before it. A missing step
// gives null instead of a wrong match elsewhere.
engine::Node* under(engine::Node* root, const char* a, const char* b, const char* c) {
    engine::Node* node = root ? root->seekByName(a) : nullptr;
    node = node ? node->seekByName(b) : nullptr;
    return node ? node->seekByName(c) : nullptr;
}

void show(engine::Node* node, bool on) {
    if (node) node->setVisible(on);
}

} // namespace

UI_FlowerRoom::~UI_FlowerRoom() { dropFinger(); }

void UI_FlowerRoom::initWidgets() {
    UI_Base::initWidgets();
    starText = under(rootNode, "TopPanel", "StarPanel", "Num");
    goldText = under(rootNode, "TopPanel", "GoldPanel", "Num");
    finger = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay("Finger");
    if (!finger) return;
    // Keeps the finger alive while it moves between cells, whatever happens to the parent it is
    // in.
    finger->retain();
    if (engine::skeletal::Animation* anim = finger->getAnimation())
        if (engine::skeletal::AnimationState* state = anim->play("idle")) state->timeScale = 0.25f;
    // Must start hidden, since showFinger refuses to move a finger that is already visible.
    finger->setVisible(false);
    addChild(finger, 1000);
}

void UI_FlowerRoom::onShowUI(const UiIntent& intent) {
    UI_Base::onShowUI(intent);
    if (intent.data != "lvl") return;
    // Sent to the levels from a notice above: close and pass it on.
    setHandBack("lvl");
    onTouchKeyBack();
}

void UI_FlowerRoom::onTEnd(Widget* widget) {
    if (widget && widget->getName() == "MapBtn") onTouchKeyBack();
}

// The clips run in a circle: idle_0, idle_1, idle_2 and back to idle_0. An unknown name also
// restarts at idle_0.
std::string UI_FlowerRoom::nextClip(const std::string& clip) {
    if (clip == "idle_0") return "idle_1";
    if (clip == "idle_1") return "idle_2";
    return "idle_0";
}

// Number 3 at level 2 builds "Flower_3_2". With a maximum of 5, levels run from 0 to 4: a flower
// at level 5 is set back to 4 and gets no armature from this call.
engine::skeletal::ArmatureDisplay* UI_FlowerRoom::createFlower(zone::Flower& flower, int number, int maxLevel) {
    if (flower.lvl >= maxLevel) {
        flower.lvl = maxLevel - 1;
        return nullptr;
    }
    char name[32];
    std::snprintf(name, sizeof name, "Flower_%d_%d", number, flower.lvl);
    engine::skeletal::ArmatureDisplay* display = engine::skeletal::ArmatureFactory::getInstance()->buildArmatureDisplay(name);
    if (!display) return nullptr;
    // Played once rather than looped, which leaves room for the clip that nextClip names.
    if (engine::skeletal::Animation* anim = display->getAnimation()) anim->play("idle_0", 1);
    display->setPosition(engine::Vec2(0, 150));
    return display;
}

// A null cell is looked up by number, and a number out of range draws nothing. Everything is
// hidden first, so each state shows only its own parts and a null flower leaves the cell without
// timer or buttons.
void UI_FlowerRoom::updateFlower(const zone::Flower* flower, int number, const zone::FlowerRoom& garden, engine::Node* cell,
                                 long now) {
    if (!cell && number >= 0 && number < static_cast<int>(cells.size())) cell = cells[static_cast<std::size_t>(number)];
    if (!cell) return;
    engine::Node* timer = cell->seekByName("Timer");
    engine::Node* speed = cell->seekByName("SpeedBtn");
    engine::Node* unlock = cell->seekByName("UnlockBtn");
    engine::Node* grow = cell->seekByName("GrowBtn");
    for (engine::Node* node : {timer, speed, unlock, grow}) show(node, false);
    if (!flower) return;
    for (engine::Node* node : {speed, unlock, grow})
        if (node) node->setTag(number);
    switch (flower->state) {
        case CState::Active:
        case CState::Unlocked:
            show(timer, true);
            // Time left is the timer's end minus the caller's now, so both must use the same clock
            // and unit.
            UITool::setText(timer, DateTime::FormatAuto(static_cast<long>(flower->timer.end) - now));
            show(speed, true);
            break;
        case CState::Complete:
            // Flower 0 never draws the finger, here or when it can be unlocked.
            if (number != 0 && finger && !finger->isVisible()) showFinger(cell, true);
            show(grow, true);
            break;
        case CState::Locked:
            // Only the flower at the garden's current index offers its unlock button, and only in
            // an opened garden; other locked flowers show nothing.
            if (garden.state == CState::None || garden.state == CState::Locked || garden.index != number) break;
            if (number != 0 && garden.star >= flower->star) showFinger(cell, true);
            show(unlock, true);
            if (unlock) {
                UITool::setText(unlock->seekByName("Num"), std::to_string(flower->star));
                // With a price of 5 stars, a garden holding 3 shows the button half transparent
                // and without the finger; at 5 it turns fully opaque.
                unlock->setOpacity(garden.star >= flower->star ? 255 : 128);
            }
            break;
        default:
            break;
    }
}

// Only ever shows: passing false does nothing, and hiding is left to hideFinger. A finger already
// visible in one cell is not pulled to another.
void UI_FlowerRoom::showFinger(engine::Node* cell, bool on) {
    if (!finger || !cell || !on) return;
    if (finger->isVisible() || finger->getParent() == cell) return;
    UITool::changeParent(finger, cell, 1000);
    finger->setPosition(engine::Vec2(0, 0));
    finger->setVisible(true);
}

void UI_FlowerRoom::hideFinger() { show(finger, false); }

void UI_FlowerRoom::unlockFlower(int) {
    hideFinger();
    Mgr_Sound::getInstance()->playSound(kUnlockSound, 0.5f);
}

// Called on exit and again by the destructor; the null pointer keeps the reference from being
// released twice.
void UI_FlowerRoom::dropFinger() {
    if (!finger) return;
    finger->removeFromParent();
    finger->release();
    finger = nullptr;
}

void UI_FlowerRoom::onExit() {
    dropFinger();
    UI_Base::onExit();
}
