/*
 * Drives the level frame by frame, choosing the work by the flow's state. onUpdate first moves
 * overlays, removals and flying pieces on in every state, then runs the state's own step;
 * onUpdateA handles touches, the fly-in, the hint queue and the revive.
 */
#include "game/Model.h"

#include "game/ModelFlow.h"
#include "platform/scene/Touch.h"

using engine::Vec2;
using modelflow::changeState;
using modelflow::levelState;

// --- ticks

void Model::onUpdate(float dt) {
    // Read once, so the switch below goes by the state at the start of the call even if a step
    // before it changes the state.
    const int s = levelState();
    dealInsect();
    for (auto it = removeCards.begin(); it != removeCards.end();) {
        if ((*it)->getState() == Root_Node::Dead) {
            Card* tile = *it;
            it = removeCards.erase(it);
            tile->returnToPool();
        } else {
            ++it;
        }
    }
    dealPieces();
    dealBox();
    if (grow) grow = false;

    switch (s) {
    case game::InitCards:
        initCards();
        break;
    case game::InitBackUnknown:
    case game::InitIceInsect:
    case game::InitBox:
    case game::CorrectCard:
        initSpecialCards(s);
        break;
    case game::CheckActive:
        stepActivation(s);
        break;
    default:
        // Relies on the order of the enum: the refresh and hint states must lie between RefreshOut
        // and HintCollect.
        if (s == game::Playing || (s >= game::RefreshOut && s <= game::HintCollect)) {
            dealCollectCard();
            if (s == game::Playing) stepPlay(dt);
            else if (s == game::RefreshSwap) stepRefreshSwap();
            else if (s == game::RefreshActive) stepActivation(s);
            else if (s >= game::HintActiveCollect && s <= game::HintUndo) autoHintCard(s);
        }
        break;
    }
}

void Model::onUpdateA(float) {
    dropStaleTouches();
    const int s = levelState();
    if (s == game::FlyInLayers || s == game::RefreshCorrect) stepFlyIn();
    else if (s == game::HintCollect) stepHintCollect();
    else if (s == game::DoRevive) stepRevive();
}

void Model::onUpdateB(float) {}
void Model::onResume() {}
void Model::onPause() {}

// One layer per call: with three layers and layerIndex at 1, three calls activate and the fourth
// changes the state.
void Model::stepActivation(int state) {
    if (layerIndex <= layers) {
        initActiveCards(layerIndex);
        ++layerIndex;
        return;
    }
    changeState(state == game::RefreshActive ? game::Playing : game::InitBorderCard);
}

void Model::dropStaleTouches() {
    for (auto it = touchMap.begin(); it != touchMap.end();) {
        engine::Touch* touch = it->first;
        // Only our own reference is left: the engine let go of the finger.
        if (touch->getReferenceCount() <= 1) {
            // A tile already back in the pool gets no touch end, but the touch is released all the
            // same.
            if (it->second && !it->second->isInPool()) it->second->doTouch(false, Vec2::ZERO);
            it = touchMap.erase(it);
            touch->release();
        } else {
            ++it;
        }
    }
}

void Model::releaseTouches() {
    TouchMap held;
    // Swapped out first, so doTouch cannot disturb the map being walked.
    held.swap(touchMap);
    for (auto& [touch, tile] : held) {
        if (tile && !tile->isInPool()) tile->doTouch(false, Vec2::ZERO);
        touch->release();
    }
}
