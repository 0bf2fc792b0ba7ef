#include "desktop/AutoPlayer.h"

#include <algorithm>
#include <map>
#include <vector>
#include <utility>

#include "bridge/Mgr_Ads.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "platform/scene/EventDispatcher.h"
#include "scene/UI_Base.h"
#include "scene/UIFlag.h"

namespace {

// The finger's own id: a tap begins and ends in one frame, so one id serves.
constexpr int kTouchId = 1;
// Frames an offer stays up before the player answers it, as a person reads it.
constexpr int kOfferFrames = 30;

// Shown and every parent shown: a hidden row's button is not there to tap.
bool shown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A tile under a face-down overlay shows no face: it is tapped only to turn
// it up, after every tile whose face shows.
bool faceDown(const Card& tile) {
    const Card* on = tile.visibleOn();
    return on && (on->isType(Card::Back) || on->isType(Card::Unknown)) && !on->getOpened();
}

} // namespace

AutoPlayer::AutoPlayer(int framesPerTap) : framesPerTap(std::max(framesPerTap, 1)) {}

Card* AutoPlayer::choose(const Model& board) {
    if (board.remaindPlace() < 1) return nullptr;
    // Tray tiles still to match, by face; a full set already there is gone.
    std::map<ZType, int> inTray;
    for (const Card* tile : board.getCollectCards())
        if (tile->getState() != Root_Node::Dying && tile->getState() != Root_Node::Dead) ++inTray[tile->getCardType()];

    std::map<ZType, int> uncovered;
    std::vector<Card*> candidates;
    for (const auto& [face, cells] : board.getActiveTypeMap())
        for (const auto& [cell, tile] : cells) {
            if (!tile || !tile->canTouched(false)) continue;
            candidates.push_back(tile);
            if (!faceDown(*tile)) ++uncovered[face];
        }
    // Top layer first, then cell order: the order of the board, not of faces.
    std::sort(candidates.begin(), candidates.end(), [](const Card* a, const Card* b) {
        const ZGrid3D &p = a->getGrid3D(), &q = b->getGrid3D();
        if (p.z != q.z) return p.z > q.z;
        return p < q;
    });

    Card* best = nullptr;
    std::pair<int, int> bestRank{-2, 0};
    for (Card* tile : candidates) {
        std::pair<int, int> rank{-1, 0};
        if (!faceDown(*tile)) {
            const auto held = inTray.find(tile->getCardType());
            rank = {held == inTray.end() ? 0 : held->second % 3, uncovered[tile->getCardType()]};
        }
        if (rank > bestRank) {
            best = tile;
            bestRank = rank;
        }
    }
    return best;
}

engine::Vec2 AutoPlayer::pointOf(const Model& board, const Card& tile) {
    const float half = Model::kCellSize / 2;
    const engine::Vec2 local = Mgr_Game::grid3dToVec2(tile.getGrid3D()) - engine::Vec2(half, half);
    engine::Node* bg = board.getBgNode();
    return bg ? bg->convertToWorldSpace(local) : local;
}

bool AutoPlayer::onFrame(const Model* board, bool playing, engine::EventDispatcher* input) {
    if (!board || !input || !playing) {
        wait = 0;
        return false;
    }
    if (wait > 0) {
        --wait;
        return false;
    }
    Card* tile = choose(*board);
    if (!tile) return false;
    const engine::Vec2 p = pointOf(*board, *tile);
    input->touchBegan(kTouchId, p);
    input->touchEnded(kTouchId, p);
    ++taps;
    wait = framesPerTap - 1;
    return true;
}

engine::Vec2 AutoPlayer::centreOf(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::Vec2 anchor = node.getAnchorPoint();
    return node.convertToWorldSpace(engine::Vec2(size.width * anchor.x, size.height * anchor.y));
}

engine::Node* AutoPlayer::offerButton(UI_Base* panel, bool accept) {
    if (!panel) return nullptr;
    const char* gold = nullptr;
    switch (panel->getUIFlag()) {
    case uiflag::Revive: gold = "ReviveBtn"; break;
    case uiflag::AddGrid: gold = "AddGridBtn"; break;
    case uiflag::Prop: gold = "BuyBtn"; break;
    default: return nullptr;
    }
    if (!accept) return panel->seekByName("ExitBtn");
    engine::Node* video = panel->seekByName("VideoBtn");
    if (video && shown(video) && Mgr_Ads::getInstance()->isVideoReceived()) return video;
    return panel->seekByName(gold);
}

bool AutoPlayer::onOffer(UI_Base* top, bool accept, engine::EventDispatcher* input) {
    engine::Node* button = top && input && top->getUIState() == UIState::Idle ? offerButton(top, accept) : nullptr;
    if (!button) {
        offerWait = kOfferFrames;
        return false;
    }
    if (offerWait > 0) {
        --offerWait;
        return false;
    }
    const engine::Vec2 p = centreOf(*button);
    input->touchBegan(kTouchId, p);
    input->touchEnded(kTouchId, p);
    ++taps;
    offerWait = kOfferFrames;
    return true;
}
