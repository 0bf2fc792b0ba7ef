/*
 * Plays a level through synthetic touches. onFrame sets the order: out of play it looks for a
 * tutorial to close, otherwise it sits out the pause between taps, then considers a booster and
 * last a tile. choose and chooseBooster decide from the board without changing it, while tapAt
 * sends the touch and starts the next pause. onOffer is a separate path for panels over the level
 * and keeps its own countdown, so the two paces do not disturb each other.
 */
#include "desktop/AutoPlayer.h"

#include <algorithm>
#include <map>
#include <vector>
#include <utility>

#include "bridge/Mgr_Ads.h"
#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "game/Model.h"
#include "game/UI_Game.h"
#include "platform/scene/EventDispatcher.h"
#include "scene/UI_Base.h"
#include "scene/UIFlag.h"
#include "scene/Mgr_Scene.h"
#include "storage/CState.h"
#include "storage/StorageData.h"

namespace {

// The finger's own id: a tap begins and ends in one frame, so one id serves.
constexpr int kTouchId = 1;
// Frames an offer stays up before the player answers it, as a person reads it.
constexpr int kOfferFrames = 30;

// Shown and every parent shown: a hidden row's button is not there to tap.
bool shown(const engine::Node* node) {
    // Climbs from the node to the root, so one hidden ancestor is enough to refuse. A null node
    // would count as shown, which is why callers test for null first.
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

// A tile under a face-down overlay shows no face: it is tapped only to turn
// it up, after every tile whose face shows.
bool faceDown(const Card& tile) {
    // Once the overlay has been opened the face counts as visible, even if the overlay is still on
    // the tile.
    const Card* on = tile.visibleOn();
    return on && (on->isType(Card::Back) || on->isType(Card::Unknown)) && !on->getOpened();
}

// A booster may run out for good or refuse: a few tries each per run.
constexpr int kBoosterTries = 3;
constexpr ItemID kBoosterIds[] = {ItemID::Undo, ItemID::Refresh, ItemID::Hint};

// Ids from kBoosterIds must map to 0, 1 and 2, because tapBooster indexes three-entry arrays with
// the result.
int boosterSlot(int id) { return id - static_cast<int>(ItemID::Undo); }

// The screen's button of a booster the player can use now: shown, and free
// on its introduction level or in stock.
engine::Node* usableButton(const UI_Game& screen, ItemID id, int level) {
    StorageData* data = StorageData::getInstance();
    const Item* item = data ? data->getItem(id) : nullptr;
    engine::Node* props = screen.getProps();
    engine::Node* button = item && props ? props->getChildByName(item->id) : nullptr;
    engine::Node* image = button ? button->getChildByName("Prop") : nullptr;
    if (!image || !shown(image)) return nullptr;
    const bool free = UI_Game::isIntroLevel(id, level);
    // The conditional covers the whole or-expression: a booster that is free on this level needs
    // neither the unlocked state nor stock.
    return free || (item->state == CState::Unlocked && item->amount > 0) ? image : nullptr;
}

} // namespace

AutoPlayer::AutoPlayer(int framesPerTap) : framesPerTap(std::max(framesPerTap, 1)) {}

Card* AutoPlayer::choose(const Model& board) {
    if (board.remaindPlace() < 1) return nullptr;
    // Tray tiles still to match, by face; a full set already there is gone.
    std::map<ZType, int> inTray;
    // Dying and dead tiles still lie in the list but belong to a finished set, so counting them
    // would overstate what the tray holds.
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
    // Starts below the rank of a face-down tile (-1), so such a tile can still be chosen, but
    // loses to any tile whose face shows (0 or more).
    std::pair<int, int> bestRank{-2, 0};
    for (Card* tile : candidates) {
        std::pair<int, int> rank{-1, 0};
        if (!faceDown(*tile)) {
            const auto held = inTray.find(tile->getCardType());
            // Pairs compare by the first number, then the second. With two of a face in the tray
            // and one uncovered the rank is {2, 1}, which beats {1, 5}: nearing a set of three
            // counts before supply.
            rank = {held == inTray.end() ? 0 : held->second % 3, uncovered[tile->getCardType()]};
        }
        // The strict comparison keeps the earlier candidate on a tie, which is what makes the sort
        // order above decide.
        if (rank > bestRank) {
            best = tile;
            bestRank = rank;
        }
    }
    return best;
}

engine::Vec2 AutoPlayer::pointOf(const Model& board, const Card& tile) {
    const float half = Model::kCellSize / 2;
    // Moves back half a cell on both axes in the board's own coordinates, before the background
    // node turns the point into a screen position. Without that node the local point is returned
    // as it is.
    const engine::Vec2 local = Mgr_Game::grid3dToVec2(tile.getGrid3D()) - engine::Vec2(half, half);
    engine::Node* bg = board.getBgNode();
    return bg ? bg->convertToWorldSpace(local) : local;
}

int AutoPlayer::chooseBooster(const Model& board, bool hint, bool refresh, bool undo) {
    std::map<ZType, int> inTray;
    for (const Card* tile : board.getCollectCards())
        if (tile->getState() != Root_Node::Dying && tile->getState() != Root_Node::Dead) ++inTray[tile->getCardType()];
    const int free = board.remaindPlace();
    Card* pick = choose(board);
    bool sure = false;
    int held = 0;
    if (pick) {
        held = inTray[pick->getCardType()] % 3;
        int uncovered = 0;
        auto cells = board.getActiveTypeMap().find(pick->getCardType());
        if (cells != board.getActiveTypeMap().end())
            for (const auto& [cell, tile] : cells->second)
                if (tile->canTouched(false)) ++uncovered;
        // A move is sure when the set can be completed from uncovered tiles and the tray has room
        // for the rest of it. Holding one with two uncovered needs two free places: 1 + 2 >= 3 and
        // 2 >= 3 - 1. With one free place it is not sure.
        sure = held + uncovered >= 3 && free >= 3 - held;
    }
    if (!sure && hint) return static_cast<int>(ItemID::Hint);
    if (!sure && free <= 2 && refresh) return static_cast<int>(ItemID::Refresh);
    // Taking the last free place is harmless only if it completes a set, that is, when two of the
    // face are already held.
    const bool losing = !pick || (free == 1 && held != 2);
    if (losing && undo && !board.getRecordCards().empty()) return static_cast<int>(ItemID::Undo);
    return -1;
}

int AutoPlayer::getBoosterTaps(int id) const {
    const int slot = boosterSlot(id);
    return slot >= 0 && slot < 3 ? boosterTaps[slot] : 0;
}

void AutoPlayer::tapAt(engine::EventDispatcher* input, const engine::Vec2& point) {
    input->touchBegan(kTouchId, point);
    input->touchEnded(kTouchId, point);
    ++taps;
    // The tap's own frame counts towards the pace: with 6 frames per tap, five frames are sat out
    // and the sixth may tap again.
    wait = framesPerTap - 1;
}

bool AutoPlayer::tapTutorial(engine::EventDispatcher* input) {
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    UI_Base* top = scenes ? scenes->getTopUI() : nullptr;
    if (!top || top->getUIFlag() != uiflag::Tutorial || top->getUIState() != UIState::Idle) return false;
    engine::Node* confirm = top->getInfoPanel() ? top->getInfoPanel()->getChildByName("ConfirmBtn") : nullptr;
    if (!confirm) return false;
    tapAt(input, centreOf(*confirm));
    return true;
}

bool AutoPlayer::tapBooster(const Model& board, engine::EventDispatcher* input) {
    Mgr_Game* game = Mgr_Game::getInstance();
    UI_Game* screen = game ? game->getGameUI() : nullptr;
    Mgr_Scene* scenes = Mgr_Scene::getInstance();
    if (!boosters || !screen || !scenes || scenes->getTopUI() != screen) return false;
    engine::Node* buttons[3] = {};
    bool usable[3] = {};
    for (ItemID id : kBoosterIds) {
        const int slot = boosterSlot(static_cast<int>(id));
        buttons[slot] = usableButton(*screen, id, game->getLevel());
        // The booster used last stays barred until onFrame taps a tile, so one booster is not
        // spent twice on the same position.
        usable[slot] = buttons[slot] && boosterTaps[slot] < kBoosterTries && lastBooster != static_cast<int>(id);
    }
    const int id = chooseBooster(board, usable[boosterSlot(static_cast<int>(ItemID::Hint))],
                                 usable[boosterSlot(static_cast<int>(ItemID::Refresh))],
                                 usable[boosterSlot(static_cast<int>(ItemID::Undo))]);
    if (id < 0) return false;
    // The board takes boosters only once the tray is at rest: the player waits.
    const auto& tray = board.getCollectCards();
    // Returning true without a tap stops onFrame from taking a tile meanwhile. The pause is left
    // at 0, so the check repeats on the next frame.
    if (!std::all_of(tray.begin(), tray.end(), [](const Card* t) { return t->getState() == Root_Node::Take; }))
        return true;
    tapAt(input, centreOf(*buttons[boosterSlot(id)]));
    ++boosterTaps[boosterSlot(id)];
    lastBooster = id;
    return true;
}

bool AutoPlayer::onFrame(const Model* board, bool playing, engine::EventDispatcher* input) {
    if (!input) return false;
    if (!board || !playing) {
        // Out of play only a tutorial clip on top wants a tap.
        const bool tapped = tapTutorial(input);
        // Clears any leftover pause, so the first frame back in play can tap at once.
        if (!tapped) wait = 0;
        return tapped;
    }
    if (wait > 0) {
        --wait;
        return false;
    }
    if (tapBooster(*board, input)) return true;
    Card* tile = choose(*board);
    if (!tile) return false;
    tapAt(input, pointOf(*board, *tile));
    lastBooster = -1;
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
    // The video button counts only when it is visible and a video is loaded; otherwise the choice
    // falls through to the Gold button.
    if (video && shown(video) && Mgr_Ads::getInstance()->isVideoReceived()) return video;
    return panel->seekByName(gold);
}

bool AutoPlayer::onOffer(UI_Base* top, bool accept, engine::EventDispatcher* input) {
    engine::Node* button = top && input && top->getUIState() == UIState::Idle ? offerButton(top, accept) : nullptr;
    // Any frame without an answerable button restarts the countdown, so an offer that has just
    // turned idle stays up for its full 30 frames before the tap.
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
