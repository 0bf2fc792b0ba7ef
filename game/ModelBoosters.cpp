/*
 * Sends tiles from the tray back to the board, one for an undo and up to three for a revive.
 * doUndo picks the tile from the history and resetCard flies it to its cell. landCard files it in
 * the board maps when the flight ends, and coverBelow then makes the tiles it hides inactive.
 * During the flight the tile stands in returnCards, which keeps doUndo from sending it twice.
 */
#include "game/Model.h"

#include <algorithm>
#include <iterator>

#include "game/ModelFlow.h"
#include "platform/scene/actions/Actions.h"
#include "scene/Mgr_Sound.h"

using engine::Vec2;
using modelflow::changeState;

// --- undo and revive

bool Model::doUndo(bool revive) {
    auto last = std::find_if(recordCards.rbegin(), recordCards.rend(), [](Card* t) { return t->canUndo(); });
    if (last == recordCards.rend()) return false;
    Card* tile = *last;
    // The base of a reverse iterator lies one element further on, hence the step before the
    // conversion.
    recordCards.erase(std::next(last).base());
    bool found = false;
    if (auto at = std::find(collectCards.begin(), collectCards.end(), tile); at != collectCards.end()) {
        const auto from = static_cast<std::size_t>(at - collectCards.begin());
        collectCards.erase(at);
        // With five tiles and slot 2 taken out, those of slots 3 and 4 move to 2 and 3.
        for (std::size_t j = from; j < collectCards.size(); ++j)
            collectCards[j]->doReplace(static_cast<int>(j), countPlacePos(static_cast<int>(j)));
        found = true;
    }
    // Listed nowhere but the history and already on the board, or on its way
    // back: sending it again would file it twice.
    const auto filed = cardMap.find(tile->getGrid3D());
    const bool onBoard = filed != cardMap.end() && filed->second == tile;
    if (!onBoard && std::find(returnCards.begin(), returnCards.end(), tile) == returnCards.end()) resetCard(tile);
    if (!revive) {
        changeState(game::DoUndo);
        changeState(game::Playing, 0.2f);
    }
    // True only when the tile came out of the tray; on false stepRevive ends the revive.
    return found;
}

void Model::resetCard(Card* tile) {
    if (!tile) return;
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(Sound::CardReset, 0.5f);
    tipTimer = 0;
    clearTipCardsFor(tile);
    updateWarning();
    const ZGrid3D& a = tile->getGrid3D();
    const Vec2 local = Mgr_Game::grid3dToVec2(a);
    const Vec2 target = bgNode ? bgNode->convertToWorldSpace(local) : local;
    addReturnCard(tile);
    // A shift along the tray must not pull against the flight back.
    tile->stopActionByTag(Card::kTagReplace);
    tile->doReturn(target, engine::CallFunc::create([this, tile] { landCard(tile); }));
}

void Model::landCard(Card* tile) {
    removeReturnCard(tile);
    addCardToMap(tile);
    if (isBeCovered(tile)) tile->doInactive();
    else tile->doActive();
    updateTypeMap(tile);
    checkAutoScale(tile);
    coverBelow(tile);
}

void Model::coverBelow(Card* tile) {
    const ZGrid3D& a = tile->getGrid3D();
    // Starts at the next lower layer and goes down: with layers 1 to 4 and a.z = 3 it visits 2,
    // then 1.
    const auto top = std::make_reverse_iterator(layerMap.lower_bound(a.z));
    for (const ZGrid3D& offset : tile->getGrids()) {
        for (auto it = top; it != layerMap.rend(); ++it) {
            auto hit = it->second.find(ZGrid3D(a.x + offset.x, a.y + offset.y, it->first));
            if (hit == it->second.end() || !hit->second->isActive()) continue;
            hit->second->doInactive();
            updateTypeMap(hit->second);
        }
    }
}

void Model::doRevive() {
    reviveSteps = kReviveSteps;
    hintCards.clear();
}

// One undo per call: after three that succeed, the fourth call returns to Playing.
void Model::stepRevive() {
    if (reviveSteps <= 0) {
        changeState(game::Playing);
        return;
    }
    if (doUndo(true)) --reviveSteps;
    else reviveSteps = 0;
}

void Model::initWinStreak() {}
