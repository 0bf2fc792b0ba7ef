/*
 * Handles the overlays lying on tiles and the effects of the special tiles. dealFork, dealColor
 * and dealMissile choose their targets at once and send out pooled pieces, which wait in forks,
 * colorBalls and missiles; dealPieces later reads each piece's state, applies the effect to its
 * target and returns dead pieces to the pool. Since choice and effect lie frames apart, targets
 * are reserved at launch by a lock, a lowered hp or removal from the type maps. Tiles and overlays
 * that fade out collect in removeCards until onUpdate finds them Dead.
 */
#include "game/Model.h"

#include <algorithm>
#include <utility>

#include "core/Root_Object.h"
#include "game/ColorBall.h"
#include "game/Fork.h"
#include "game/Missile.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"

namespace {

void playSound(int index, float volume) {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(index, volume);
}

// Null counts as not holding, so callers may pass the result of visibleOn() unchecked.
bool isHolding(const Card* on) {
    return on && (on->isType(Card::Ice) || on->isType(Card::Box) || on->isType(Card::Grass) || on->isType(Card::Insect));
}

bool isPlainFace(const ZType& face) { return face.type == Card::Normal; }
bool isMissileFace(const ZType& face) { return face.type == Card::Normal || face.type == Card::Poker; }

bool isOnBoardState(const Card* tile) { return tile->isActive() || tile->isInactive(); }

// The tiles of one face in a group map, in cell order.
std::vector<Card*> tilesOf(const Model::FaceMap& groups, const ZType& face) {
    std::vector<Card*> out;
    if (auto it = groups.find(face); it != groups.end())
        for (const auto& [cell, tile] : it->second) out.push_back(tile);
    return out;
}

// Skips tiles that are locked or changing, so a tile already locked by one missile is not aimed at
// by the next. A face enters out only with its first accepted tile, so no face there is empty.
void filterTargets(Model::FaceMap& out, const Model::FaceMap& map, bool (*wanted)(const ZType&)) {
    for (const auto& [face, cells] : map) {
        if (!wanted(face)) continue;
        for (const auto& [cell, tile] : cells)
            if (!tile->getLocked() && !tile->getChange() && isOnBoardState(tile)) out[face][cell] = tile;
    }
}

} // namespace

void Model::addCardToRemove(Card* tile) {
    // A duplicate entry would make onUpdate return the same tile to the pool twice.
    if (!tile || std::find(removeCards.begin(), removeCards.end(), tile) != removeCards.end()) return;
    if (bgNode) UITool::changeParent(tile, bgNode, 32);
    removeCards.push_back(tile);
}

// The overlay is detached first and then lives on in removeCards until its animation ends. An
// insect has its own dying animation; the others get the effect and a 0.3 second fade.
void Model::killOn(Card* tile, Card* overlay) {
    tile->removeOn(overlay, false);
    addCardToRemove(overlay);
    if (overlay->isType(Card::Insect)) {
        overlay->doDying(1.0f, false);
        return;
    }
    playDieEft(overlay, bgNode);
    overlay->doDieFade(0.3f, 0);
}

// --- overlays

void Model::dealInsect() {
    if (insectCards.empty()) return;
    std::vector<Card*> candidates;
    filterInsectCard(candidates);
    std::vector<Card*> moving;
    // Emptying the list before the loop means that an insect added by a call inside it waits for
    // the next frame and does not disturb the iteration.
    moving.swap(insectCards);
    for (Card* insect : moving) {
        Card* from = insect->getRelyOn();
        if (!from) continue;
        Card* to = nullptr;
        // An insect without hp skips the draw and so dies below. The loop relies on randomGetCard
        // taking the drawn tile out of the vector, which also keeps two insects from choosing the
        // same tile.
        while (insect->getHp() > 0 && !to && !candidates.empty()) {
            Card* drawn = randomGetCard(candidates);
            if (drawn != from) to = drawn;
        }
        if (!to) {
            killOn(from, insect);
            continue;
        }
        // The tile left behind is free again. With insects on A and B and only C free, the first
        // flies from A to C and the second can then fly from B to A.
        candidates.push_back(from);
        from->removeOn(insect, false);
        if (bgNode) UITool::changeParent(insect, bgNode, 32);
        to->addOn(insect, false);
        insect->doFly(to);
        if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->pauseSound(Sound::Insect);
    }
}

// Accepts uncovered face tiles that carry no overlay and are not locked. Tiles for which
// isAloneCard holds are refused, the same rule swapTwoCard keeps for tiles with an insect.
void Model::filterInsectCard(std::vector<Card*>& out) const {
    for (const auto& [face, cells] : activeTypeMap) {
        switch (face.type) {
        case Card::Normal:
        case Card::Unknown:
        case Card::Poker:
        case Card::Fork:
        case Card::Color:
        case Card::Missile:
            break;
        default:
            continue;
        }
        for (const auto& [cell, tile] : cells)
            if (!tile->getLocked() && tile->getOns().empty() && isOnBoardState(tile) && !isAloneCard(tile))
                out.push_back(tile);
    }
}

void Model::dealBox() {
    if (!collected) return;
    // The flag is used up even if no box turns, and several collections before this call count as
    // one turn.
    collected = false;
    bool turned = false;
    for (const auto& [cell, tile] : boxMap) {
        Card* box = tile->isOn(Card::Box);
        // A box on a covered tile keeps its state and joins in again once the tile is active.
        if (!box || !tile->isActive()) continue;
        if (box->getOpened()) box->doClose();
        else box->doOpen();
        turned = true;
    }
    // Only boxes that turned make their sound: a board without boxes is silent.
    if (turned) playSound(Sound::Box, 0.5f);
}

// Frees one held tile at random when the player has no move left among the uncovered tiles. A
// single touchable tile is enough to return false.
bool Model::dealNoCardOpera() {
    std::vector<Card*> candidates;
    for (const auto& [face, cells] : activeTypeMap) {
        for (const auto& [cell, tile] : cells) {
            if (tile->canTouched(false)) return false;
            Card* on = tile->visibleOn();
            // Bare pizzas are passed over, as they cannot be collected by touch. Any other
            // untouchable tile without a holding overlay ends the search with false.
            if (isHolding(on)) candidates.push_back(tile);
            else if (on || !tile->isType(Card::Pizza)) return false;
        }
    }
    Card* tile = randomGetCard(candidates);
    // The null test covers a board where no tile is held.
    if (!tile || !isHolding(tile->visibleOn())) return false;
    clearOn(tile);
    return true;
}

void Model::clearOn(Card* tile) {
    if (!tile || tile->getOns().empty()) return;
    // The steps run in this order because topOn() is read after killOn has taken an overlay off: a
    // closed box that comes to the top that way is opened in the same call. Grass is not killed
    // here.
    if (Card* face = tile->isBackOrUnknowOn(); face && !face->getOpened()) tile->doFlip(true, face);
    if (Card* on = tile->isIceOrInsectOn(); on && !on->isType(Card::Grass)) killOn(tile, on);
    if (Card* top = tile->topOn(); top && top->isType(Card::Box) && !top->getOpened()) top->doOpen();
}

// --- pizza and the special tiles

void Model::exchangeCells(Card* a, Card* b) {
    // Both tiles leave the maps before either gets its new cell, since the removal works from the
    // cell a tile has now.
    for (Card* t : {a, b}) {
        removeCardAllMap(t);
        const ZGrid3D& at = t->getGrid3D();
        auto layer = layerMap.find(at.z);
        if (layer == layerMap.end()) continue;
        for (const ZGrid3D& offset : t->getGrids()) {
            const ZGrid3D c(at.x + offset.x, at.y + offset.y, at.z);
            // A tile at (4, 2) with an offset of (1, 0) also fills (5, 2). The test spares cells
            // that are filed under another tile.
            if (findCard(c, layer->second) == t) layer->second.erase(c);
        }
    }
    // A copy, not a reference: updateGrid3d on a would otherwise overwrite the cell that b still
    // needs.
    const ZGrid3D cell = a->getGrid3D();
    a->updateGrid3d(b->getGrid3D());
    b->updateGrid3d(cell);
    addCardToMap(a);
    addCardToMap(b);
}

// A fork found below a pizza trades places with it, because forks are what wear a pizza down. The
// list is emptied by the swap, so each pizza noted is handled once.
void Model::correctCard() {
    std::vector<Card*> pizzas;
    pizzas.swap(pizzaCards);
    for (Card* pizza : pizzas)
        if (Card* fork = findBelow(pizza, Card::Fork)) exchangeCells(pizza, fork);
}

void Model::dealFork(Card* fork) {
    if (!fork) return;
    // targetCard keeps successive forks on the same pizza until its hp is used up.
    Card* target = targetCard;
    if (!target) {
        for (const FaceMap* map : {&activeTypeMap, &inactiveTypeMap}) {
            auto it = map->find(ZType(Card::Pizza, 0));
            if (it == map->end()) continue;
            // Uncovered pizzas come before covered ones, and each map is read from its last cell
            // backwards. A pizza with no hp left is already claimed by forks in flight.
            for (auto cell = it->second.rbegin(); cell != it->second.rend() && !target; ++cell)
                if (cell->second->getHp() > 0) target = cell->second;
            if (target) break;
        }
        targetCard = target;
    }
    // Spent whether or not a pizza is left: the touch takes it off the board.
    fork->doDieFade(0.2f, 0);
    addCardToRemove(fork);
    if (!target) return;
    // Only the planned hp drops now; the real hp follows in dealPieces when the fork lands. With
    // an hp of 2, two quick forks bring it to 0, and a third looks for another pizza although
    // neither has landed.
    target->lossHp(1);
    if (Fork* piece = Root_Object::borrowObject<Fork>()) {
        piece->onInit();
        if (bgNode) {
            piece->setPosition(fork->positionIn(bgNode));
            bgNode->addChild(piece, 30);
        }
        forks.push_back(piece);
        piece->doFly(target);
    }
    if (target->getHp() <= 0) targetCard = nullptr;
}

bool Model::findPieceTargets(void (*filter)(FaceMap&, const FaceMap&), std::vector<Card*>& set,
                             std::vector<ZType>* uncoveredFaces, std::vector<ZType>* coveredFaces) {
    FaceMap uncovered;
    FaceMap covered;
    filter(uncovered, activeTypeMap);
    filter(covered, inactiveTypeMap);
    set.clear();
    // Uncovered faces are tried first, with covered tiles filling the gaps; only if that fails is
    // a set made from covered tiles alone. The face lists are filled in either case.
    if (!findEliminate(uncovered, covered, set) || set.size() != 3) {
        set.clear();
        findEliminate(covered, FaceMap{}, set);
    }
    if (uncoveredFaces)
        for (const auto& [face, cells] : uncovered) uncoveredFaces->push_back(face);
    if (coveredFaces)
        for (const auto& [face, cells] : covered) coveredFaces->push_back(face);
    return set.size() == 3;
}

void Model::dealColor(Card* color) {
    if (!color) return;
    std::vector<Card*> set;
    std::vector<ZType> uncovered;
    std::vector<ZType> covered;
    if (findPieceTargets(filterColorCard, set, &uncovered, &covered)) {
        const ZType old = set.front()->getCardType();
        // The old face is struck from both lists so that the three tiles really change.
        std::erase(uncovered, old);
        std::erase(covered, old);
        // Covered faces serve only when no other uncovered face is left: with old face 5,
        // uncovered {5} and covered {5, 7}, the new face is 7.
        std::vector<ZType>& from = uncovered.empty() ? covered : uncovered;
        if (!from.empty()) {
            const ZType face = from[randomIndex(from.size())];
            for (std::size_t i = 0; i < set.size(); ++i) {
                Card* tile = set[i];
                // Out of both type maps, the tile cannot be chosen by a search while its ball
                // flies; dealPieces files it again under the new face.
                removeCardFromTypeMap(tile, activeTypeMap);
                removeCardFromTypeMap(tile, inactiveTypeMap);
                ColorBall* ball = Root_Object::borrowObject<ColorBall>();
                if (!ball) continue;
                ball->setType(face);
                ball->onInit();
                if (bgNode) {
                    ball->setPosition(color->positionIn(bgNode));
                    bgNode->addChild(ball, 30);
                }
                colorBalls.push_back(ball);
                // The three balls get 0, 0.2 and 0.4 here, which staggers them.
                ball->doFly(tile, 0.2f * static_cast<float>(i));
            }
        }
    }
    // The special tile is spent even when no set or no other face was found.
    playDieEft(color, bgNode);
    color->doDieFade(0.2f, 0);
    addCardToRemove(color);
    removeCard(color, true);
}

void Model::dealMissile(Card* missile, bool dieOnly) {
    if (!missile) return;
    std::vector<Card*> set;
    if (findPieceTargets(filterMissileCard, set, nullptr, nullptr)) {
        playSound(Sound::Missile, 0.5f);
        for (std::size_t i = 0; i < set.size(); ++i) {
            // The lock keeps other missiles, colour changes, insects and a board refresh away from
            // the tile until the hit.
            set[i]->setLocked(true);
            Missile* piece = Root_Object::borrowObject<Missile>();
            if (!piece) continue;
            piece->onInit();
            if (bgNode) {
                piece->setPosition(missile->positionIn(bgNode));
                bgNode->addChild(piece, 30);
            }
            missiles.push_back(piece);
            piece->doFly(set[i], 0.2f * static_cast<float>(i + 1));
        }
    }
    playDieEft(missile, bgNode);
    // With dieOnly the missiles still fly, but the tile itself is neither faded nor taken off the
    // board here.
    if (dieOnly) return;
    missile->doDieFade(0.2f, 0);
    addCardToRemove(missile);
    removeCard(missile, true);
}

void Model::filterColorCard(FaceMap& out, const FaceMap& map) { filterTargets(out, map, isPlainFace); }

void Model::filterMissileCard(FaceMap& out, const FaceMap& map) { filterTargets(out, map, isMissileFace); }

// Tries the faces of groupsA in random order until one gives three tiles, and fills up from
// groupsB. A face found only in groupsB is never a starting point. out is written only on success.
bool Model::findEliminate(const FaceMap& groupsA, const FaceMap& groupsB, std::vector<Card*>& out) {
    std::vector<ZType> faces;
    for (const auto& [face, cells] : groupsA)
        if (!cells.empty()) faces.push_back(face);
    while (!faces.empty()) {
        const std::size_t i = randomIndex(faces.size());
        const ZType face = faces[i];
        // Each face is tried once, which is what ends the loop.
        faces.erase(faces.begin() + static_cast<std::ptrdiff_t>(i));
        std::vector<Card*> got;
        if (face.type == Card::Poker) {
            // One tile of a point, from A when it has one, else from B.
            auto take = [&](int point) {
                for (const FaceMap* groups : {&groupsA, &groupsB}) {
                    std::vector<Card*> tiles = tilesOf(*groups, ZType(Card::Poker, point));
                    if (tiles.empty()) continue;
                    got.push_back(randomGetCard(tiles));
                    return true;
                }
                return false;
            };
            // Poker needs three neighbouring points, not three equal ones. The run grows downwards
            // first: from 5 with 4, 6 and 7 at hand it takes 5, 4, misses 3, then takes 6.
            take(face.index);
            for (int p = face.index - 1; got.size() < 3 && take(p); --p) {
            }
            for (int p = face.index + 1; got.size() < 3 && take(p); ++p) {
            }
        } else {
            std::vector<Card*> a = tilesOf(groupsA, face);
            // Three or more in groupsA need nothing else. Otherwise all of them are used, so two
            // from groupsA leave one to draw from groupsB.
            if (a.size() > 2) {
                while (got.size() < 3) got.push_back(randomGetCard(a));
            } else if (std::vector<Card*> b = tilesOf(groupsB, face); a.size() + b.size() >= 3) {
                got = a;
                while (got.size() < 3) got.push_back(randomGetCard(b));
            }
        }
        if (got.size() == 3) {
            out = got;
            return true;
        }
    }
    return false;
}

// --- the flying pieces

void Model::dealPieces() {
    // All three loops work alike: act on the piece's state, then read the state again, since the
    // action may have made it Dead. The entry is erased before returnToPool so that the list never
    // holds a pooled piece.
    for (auto it = forks.begin(); it != forks.end();) {
        Fork* fork = *it;
        if (fork->getState() == Root_Node::Arrive) {
            fork->doTake();
        } else if (fork->getState() == Root_Node::Collect) {
            if (Card* target = fork->getTarget()) {
                playDieEft(target, bgNode);
                // True keeps the pizza on the board and refreshes its look for the hp left; false
                // means the last hit, and the tile goes.
                if (target->lossRealHp(1)) {
                    target->doChange(target->getCardType(), false);
                } else {
                    target->doDieFade(0.2f, 0);
                    addCardToRemove(target);
                    removeCard(target, true);
                }
            }
            // The link is dropped first, as the target may be on its way to the pool.
            fork->setTarget(nullptr);
            fork->doDying(nullptr);
        }
        if (fork->getState() == Root_Node::Dead) {
            it = forks.erase(it);
            fork->returnToPool();
        } else {
            ++it;
        }
    }
    for (auto it = colorBalls.begin(); it != colorBalls.end();) {
        ColorBall* ball = *it;
        if (ball->getState() == Root_Node::Arrive) {
            // Filed again under its new face only: an entry under the old one,
            // made while it flew (a cover lifted), must not stay behind.
            if (Card* target = ball->getTarget()) {
                removeCardFromTypeMap(target, activeTypeMap);
                removeCardFromTypeMap(target, inactiveTypeMap);
            }
            Card* target = ball->doDying();
            updateTypeMap(target);
            ball->setTarget(nullptr);
        }
        if (ball->getState() == Root_Node::Dead) {
            it = colorBalls.erase(it);
            ball->returnToPool();
        } else {
            ++it;
        }
    }
    for (auto it = missiles.begin(); it != missiles.end();) {
        Missile* missile = *it;
        if (missile->getState() == Root_Node::Arrive) {
            missile->doDying();
        } else if (missile->getState() == Root_Node::Take) {
            if (Card* target = missile->getTarget()) {
                // The cell is the key in boxMap, so both removals must come before the tile goes
                // back to the pool. Unlike a pizza, the tile goes there at once without a fade.
                boxMap.erase(target->getGrid3D());
                removeCard(target, true);
                playDieEft(target, bgNode);
                target->returnToPool();
            }
            playSound(Sound::MissileHit, 0.5f);
            missile->endHit();
        }
        if (missile->getState() == Root_Node::Dead) {
            it = missiles.erase(it);
            missile->returnToPool();
        } else {
            ++it;
        }
    }
}

// Pieces in flight are dropped without applying their effect. Each list is emptied before its
// pieces go back to the pool.
void Model::returnPieces() {
    for (Fork* piece : std::exchange(forks, {})) piece->returnToPool();
    for (ColorBall* piece : std::exchange(colorBalls, {})) piece->returnToPool();
    for (Missile* piece : std::exchange(missiles, {})) piece->returnToPool();
}
