/*
 * Shuffles the board by moving its tiles through refreshCards and exchanging their cells in pairs.
 * refreshCardMap sets a state and does the work of entering it: slide out, swap, correct forks
 * under pizzas, activate. stepRefreshSwap does the pairing over several frames and enters
 * RefreshCorrect when the list is empty.
 */
#include "game/Model.h"

#include "game/ModelFlow.h"
#include "platform/scene/actions/Actions.h"

using engine::Vec2;
using modelflow::changeState;

namespace {

constexpr float kSlideSeconds = 0.5f;
constexpr float kSlideDistance = 1500.0f;
// Ten tiles at most per call, which spreads a large board over several frames.
constexpr int kPairsPerFrame = 5;

} // namespace

bool Model::doRefresh() {
    // A shuffle under the collection or a flying piece would move the tiles
    // they are taking.
    if (!hintCards.empty() || !insectCards.empty() || !forks.empty() || !colorBalls.empty() || !missiles.empty())
        return false;
    // The shuffle can cover or move the tiles of a kept tip.
    tipCards.clear();
    tipTimer = 0;
    refreshCardMap(game::RefreshOut);
    return true;
}

void Model::refreshCardMap(int state) {
    changeState(state);
    switch (state) {
    case game::RefreshOut: {
        pizzaCards.clear();
        unknownOn = nullptr;
        for (auto it = cardMap.begin(); it != cardMap.end();) {
            Card* tile = it->second;
            // Locked or changing tiles keep their cells, since something is still acting on them.
            if (tile->getLocked() || tile->getChange()) {
                ++it;
                continue;
            }
            refreshCards.push_back(tile);
            if (tile->isType(Card::Pizza)) pizzaCards.push_back(tile);
            it = cardMap.erase(it);
        }
        layerIndex = 0;
        if (bgNode) {
            bgNode->runAction(engine::Sequence::create(
                engine::EaseBackInOut::create(engine::MoveBy::create(kSlideSeconds, Vec2(kSlideDistance, 0))),
                engine::CallFunc::create([this] { refreshCardMap(game::RefreshSwap); })));
        } else {
            refreshCardMap(game::RefreshSwap);
        }
        break;
    }
    case game::RefreshSwap:
        // Undoes the slide of 1500, so the board is home again while its layers wait at their
        // fly-in offsets.
        if (bgNode) bgNode->setPosition(bgNode->getPosition() - Vec2(kSlideDistance, 0));
        flyDir = 0;
        for (const auto& [z, cells] : layerMap) {
            if (engine::Node* node = getLayerParent(z)) node->setPosition(flyOffset(flyDir));
            flyDir = nextFlyDir(flyDir);
        }
        break;
    case game::RefreshCorrect:
        correctCard();
        break;
    case game::RefreshActive:
        // stepActivation counts layers from 1.
        layerIndex = 1;
        break;
    default:
        break;
    }
}

void Model::stepRefreshSwap() {
    if (refreshCards.empty()) {
        refreshCardMap(game::RefreshCorrect);
        return;
    }
    for (int i = 0; i < kPairsPerFrame; ++i) {
        Card* tile = randomGetCard(refreshCards);
        if (!tile) break;
        std::vector<Card*> aside;
        Card* partner = randomGetCard(refreshCards);
        // Refused partners wait in aside and return to the list after the pair is made. The loop
        // must end: once the list runs dry the partner is null, which swapTwoCard accepts by
        // filing the tile in its own cell again.
        while (!swapTwoCard(tile, partner, false)) {
            aside.push_back(partner);
            partner = randomGetCard(refreshCards);
        }
        tile->hideMask(false);
        if (partner) partner->hideMask(false);
        refreshCards.insert(refreshCards.end(), aside.begin(), aside.end());
    }
}

bool Model::swapTwoCard(Card* a, Card* b, bool force) {
    if (!a) return false;
    if (!b) {
        removeCardAllMap(a);
        addCardToMap(a);
        return true;
    }
    // Without force, a tile held by ice, an insect or grass may not trade with one for which
    // isAloneCard holds, whichever way round they come.
    if (!force) {
        const auto held = [](const Card* t) { return t->isIceOrInsectOn() || t->isOn(Card::Grass); };
        if ((held(a) && isAloneCard(b)) || (held(b) && isAloneCard(a))) return false;
    }
    const ZGrid3D cellA = a->getGrid3D();
    removeCardAllMap(a);
    removeCardAllMap(b);
    a->updateGrid3d(b->getGrid3D());
    b->updateGrid3d(cellA);
    addCardToMap(a);
    addCardToMap(b);
    return true;
}
