/*
 * Looks for tiles that complete a set of three, then either runs doTip on them as an idle tip or
 * queues them for the booster to collect. doHint starts or reuses a search, autoHintCard runs one
 * search step for the current state, and foundHint ends it; a miss moves the level to the next,
 * wider step. autoHint tells the two uses apart: an idle set stays in tipCards, a booster's board
 * tiles go into hintCards. stepHintCollect then empties that queue one tile per call.
 */
#include "game/Model.h"

#include <algorithm>

#include "game/ModelFlow.h"
#include "storage/CState.h"
#include "storage/StorageData.h"

using engine::Vec2;
using modelflow::changeState;
using modelflow::flow;

namespace {

bool inTray(const Card* tile) { return tile->canEliminate(); }

// Gives the number of tray slots the set still needs: three tiles with two already in the tray
// count as 1.
int boardTilesOf(const std::vector<Card*>& set) {
    return static_cast<int>(std::count_if(set.begin(), set.end(), [](const Card* t) { return !inTray(t); }));
}

} // namespace

// Refuses while an earlier booster's queue is unfinished or a collected tile is not yet in the
// Take state. An empty tray passes, since all_of holds for an empty range.
bool Model::canHint() const {
    if (!hintCards.empty()) return false;
    return std::all_of(collectCards.begin(), collectCards.end(), [](const Card* t) { return t->getState() == Root_Node::Take; });
}

// True means that a hint was started, not that a set was found: the search may still run on
// through later states.
bool Model::doHint(bool idle) {
    if (!canHint()) return false;
    tipTimer = 0;
    autoHint = idle;
    if (!tipCards.empty()) {
        const bool coveredMember =
            std::any_of(tipCards.begin(), tipCards.end(), [](const Card* t) { return t->isInactive(); });
        // Other faces may have filled the tray since the set was kept: its
        // board tiles must still fit, or the booster itself would lose the level.
        const bool fits = idle || boardTilesOf(tipCards) <= remaindPlace();
        // Three board tiles with two free slots fail the test 3 <= 2, so the kept set is dropped
        // and a new search begins below.
        if (coveredMember || !fits) {
            tipCards.clear();
        } else if (idle) {
            for (Card* t : tipCards) t->doTip();
            return true;
        } else {
            for (Card* t : tipCards)
                if (!inTray(t)) hintCards.push_back(t);
            tipCards.clear();
            tipTimer = 0;
            changeState(game::HintCollect);
            return true;
        }
    }
    // The first step runs at once without setting its state; onUpdate drives the later ones
    // through the states set on a miss.
    autoHintCard(game::HintActiveCollect);
    return true;
}

// The steps go from cheap to wide: uncovered tiles that complete a tray group, uncovered tiles
// alone, then both again with covered tiles. An idle search stops after the second step and tips a
// prop instead.
void Model::autoHintCard(int state) {
    std::vector<Card*> set;
    // An idle tip leaves the player in Playing, while the booster must pass through HintCollect to
    // have its queue emptied.
    const int found = autoHint ? game::Playing : game::HintCollect;
    switch (state) {
    case game::HintActiveCollect:
        if (hintActiveCollect(set, false, false)) foundHint(set, found);
        else changeState(game::HintActive);
        break;
    case game::HintActive:
        if (hintActive(set, false)) {
            foundHint(set, found);
        } else if (autoHint) {
            autoTipProp(-1);
            changeState(game::Playing);
        } else {
            changeState(game::HintInactiveCollect);
        }
        break;
    case game::HintInactiveCollect:
        if (hintActiveCollect(set, true, false)) foundHint(set, game::HintCollect);
        else changeState(game::HintInactive);
        break;
    case game::HintInactive:
        if (hintActive(set, true)) foundHint(set, game::HintCollect);
        else changeState(game::HintUndo);
        break;
    case game::HintUndo:
        // Nothing to collect: the booster is spent and the tip points at Undo.
        autoTipProp(static_cast<int>(ItemID::Undo));
        // hintCards is still empty here, so the next stepHintCollect goes straight back to
        // Playing.
        changeState(game::HintCollect);
        break;
    default:
        break;
    }
}

// An idle set is kept whole, tray tiles included, so that a later doHint can repeat it or hand it
// to the booster.
void Model::foundHint(std::vector<Card*>& set, int next) {
    changeState(next);
    if (autoHint) {
        tipCards = set;
        for (Card* t : tipCards) t->doTip();
        autoHint = false;
        return;
    }
    for (Card* t : set)
        if (!inTray(t)) hintCards.push_back(t);
}

// Walks the tray from its end in runs of equal neighbours, so equal tiles must lie side by side.
// For A A B it tries B first, which lacks two, then A A, which lacks one. out is written only on
// success.
bool Model::hintActiveCollect(std::vector<Card*>& out, bool covered, bool anySlots) {
    const int free = remaindPlace();
    std::size_t end = collectCards.size();
    while (end > 0) {
        std::size_t begin = end - 1;
        while (begin > 0 && collectCards[begin - 1]->isSameCard(collectCards[begin])) --begin;
        // With five tiles and a run at indexes 2 and 3, begin is 2 and end is 4: rbegin() + 1 to
        // rend() - 2 yields tiles 3 and 2.
        std::vector<Card*> set(collectCards.rbegin() + static_cast<std::ptrdiff_t>(collectCards.size() - end),
                               collectCards.rend() - static_cast<std::ptrdiff_t>(begin));
        end = begin;
        const int missing = 3 - static_cast<int>(set.size());
        if (!anySlots && free < missing) continue;
        if (!set.front()->isType(Card::Normal)) continue;
        // The second call builds on what the first left in set: one tray tile plus one tile from
        // activeTypeMap leaves only one to find in inactiveTypeMap.
        if (dealHintNormalCard(set, activeTypeMap, covered) ||
            (covered && dealHintNormalCard(set, inactiveTypeMap, true))) {
            out = std::move(set);
            return true;
        }
    }
    return false;
}

// The face is read from the first tile, so set must not be empty. After a false result with
// covered set, the set may have grown.
bool Model::dealHintNormalCard(std::vector<Card*>& set, const FaceMap& map, bool covered) {
    if (set.empty()) return false;
    std::vector<Card*> candidates;
    filterHintCard(candidates, set.front()->getCardType(), map, covered);
    const int missing = 3 - static_cast<int>(set.size());
    if (static_cast<int>(candidates.size()) >= missing) {
        for (int i = 0; i < missing; ++i) set.push_back(randomGetCard(candidates));
        return true;
    }
    // The covered search goes on from these with covered tiles of the face.
    if (covered) set.insert(set.end(), candidates.begin(), candidates.end());
    return false;
}

// Three board tiles need three free slots, so a fuller tray skips straight to the special tiles.
bool Model::hintActive(std::vector<Card*>& out, bool covered) {
    if (remaindPlace() >= 3) {
        std::vector<Card*> set;
        if (hintNormal(set, activeTypeMap, covered)) {
            out = std::move(set);
            return true;
        }
    }
    // Special tiles act at once when touched: one alone is a hint.
    if (hintSpecial(out, activeTypeMap, false)) return true;
    return covered && hintSpecial(out, inactiveTypeMap, true);
}

bool Model::hintNormal(std::vector<Card*>& out, const FaceMap& activeMap, bool covered) {
    FaceGroups groups;
    filterHintMapCard(groups, activeMap, covered, Card::Normal);
    for (auto& [face, tiles] : groups) {
        std::vector<Card*> set;
        if (tiles.size() >= 3) {
            for (int i = 0; i < 3; ++i) set.push_back(randomGetCard(tiles));
        } else {
            // A face with two touchable tiles can still serve the covered search if
            // inactiveTypeMap supplies the third.
            if (!covered) continue;
            set = tiles;
            std::vector<Card*> more;
            filterHintCard(more, face, inactiveTypeMap, true);
            while (set.size() < 3 && !more.empty()) set.push_back(randomGetCard(more));
            if (set.size() < 3) continue;
        }
        out = std::move(set);
        return true;
    }
    return false;
}

// The order of kinds is a priority: a Fork is offered only when the map has no touchable Missile.
// Within a kind the choice is random.
bool Model::hintSpecial(std::vector<Card*>& out, const FaceMap& map, bool forced) {
    for (Card::Type kind : {Card::Missile, Card::Fork, Card::Color}) {
        std::vector<Card*> tiles;
        for (const auto& [face, cells] : map) {
            if (face.type != kind) continue;
            for (const auto& [cell, tile] : cells)
                if (tile->canTouched(forced)) tiles.push_back(tile);
        }
        if (!tiles.empty()) {
            out.push_back(randomGetCard(tiles));
            return true;
        }
    }
    return false;
}

void Model::filterHintCard(std::vector<Card*>& out, const ZType& face, const FaceMap& map, bool forced) {
    auto it = map.find(face);
    if (it == map.end()) return;
    for (const auto& [cell, tile] : it->second)
        if (tile->canTouched(forced)) out.push_back(tile);
}

// A kind of -1 accepts the five listed types. Faces without a touchable tile are left out, so a
// group is never empty.
void Model::filterHintMapCard(FaceGroups& out, const FaceMap& map, bool forced, int kind) {
    for (const auto& [face, cells] : map) {
        const bool wanted = kind == -1 ? (face.type == Card::Normal || face.type == Card::Poker || face.type == Card::Fork ||
                                          face.type == Card::Color || face.type == Card::Missile)
                                       : face.type == kind;
        if (!wanted || cells.empty()) continue;
        std::vector<Card*> tiles;
        for (const auto& [cell, tile] : cells)
            if (tile->canTouched(forced)) tiles.push_back(tile);
        if (!tiles.empty()) out[face] = std::move(tiles);
    }
}

void Model::autoTipCard(float dt) {
    tipTimer += dt;
    if (tipTimer < kIdleHintSeconds) return;
    // Reset before the attempt, so a refused hint waits a full interval instead of being retried
    // each frame.
    tipTimer = 0;
    doHint(true);
}

void Model::clearTipCard(Card* tile, bool resetTimer) {
    if (resetTimer) tipTimer = 0;
    clearTipCardsFor(tile);
}

// The overlays are cleared before touchOff, because a queued tile may still be held by one.
void Model::stepHintCollect() {
    if (hintCards.empty()) {
        changeState(game::Playing);
        return;
    }
    Card* tile = hintCards.front();
    hintCards.erase(hintCards.begin());
    clearOn(tile);
    touchOff(tile, true);
}

void Model::autoTipProp(int id) {
    Mgr_Game* g = flow();
    StorageData* data = StorageData::getInstance();
    if (id == static_cast<int>(ItemID::Hint)) {
        autoTipAdd();
        const Item* undo = data ? data->getItem(ItemID::Undo) : nullptr;
        if (g && undo && undo->state == CState::Unlocked) g->autoTipProp(static_cast<int>(ItemID::Undo));
        return;
    }
    // Undo is left out of the pick while the tray is empty. A negative pick, which also stands for
    // absent storage data, falls back to the add button.
    const ItemID excluded = collectCards.empty() ? ItemID::Undo : static_cast<ItemID>(-1);
    const int pick = data ? data->findCanTipProp(excluded) : -1;
    if (pick < 0) autoTipAdd();
    else if (g) g->autoTipProp(pick);
}

void Model::autoTipAdd() {
    if (!addButton || !addButton->isVisible()) return;
    if (Mgr_Game* g = flow()) g->showFinger(addButton->convertToWorldSpace(Vec2(50, 50)), 2.0f);
}
