#pragma once

#include "platform/base/Geometry.h"

class Card;
class Model;
class UI_Base;

namespace engine {
class EventDispatcher;
class Node;
}

// A player for runs without a person. It taps through the touch dispatcher
// at a tile's point on screen, as a finger does, and reads the board only
// through its public maps. It takes an uncovered tile of a face the tray
// holds twice, else once, else of the face with the most uncovered tiles.
// Ties go to the tile first from the top layer down in cell order, never to
// a face number: the face order is shuffled from the random device, and a
// seeded run must play the same whatever faces it dealt.
class AutoPlayer {
public:
    // At most one tap every `framesPerTap` frames (at least 1).
    explicit AutoPlayer(int framesPerTap = 6);

    // The tile the rule takes now; null when no uncovered tile can be taken
    // or the tray is full.
    static Card* choose(const Model& board);
    // The screen point over the tile's anchor cell.
    static engine::Vec2 pointOf(const Model& board, const Card& tile);

    // One frame: while `playing` and when the pace allows, one tap (touch
    // began and ended) at the chosen tile. True when it tapped.
    bool onFrame(const Model* board, bool playing, engine::EventDispatcher* input);
    int getTaps() const { return taps; }

    // One frame over the panels that offer something in a level (revive,
    // extra slot, booster): once the offer is idle and the pace allows, one
    // tap on its close button, or with `accept` on its video button when a
    // video is loaded, else on its Gold button. True when it tapped.
    bool onOffer(UI_Base* top, bool accept, engine::EventDispatcher* input);
    // The widget of the offer that answers it; null for any other panel.
    static engine::Node* offerButton(UI_Base* panel, bool accept);
    // The screen point at the middle of the node.
    static engine::Vec2 centreOf(const engine::Node& node);
    // Boosters as a stuck player uses them, by taps on the in-level
    // screen's buttons; off, the player only takes tiles. Either way a
    // tutorial clip on top is closed with its button.
    void setBoosters(bool on) { boosters = on; }
    // The booster to reach for (an ItemID), or -1 to take a tile: Hint when
    // no move is sure, Refresh when the tray is about to fill, Undo when the
    // next tile would fill it without a match. Only boosters marked usable.
    static int chooseBooster(const Model& board, bool hint, bool refresh, bool undo);
    int getBoosterTaps(int id) const;

private:
    // A tap on the idle tutorial's button, or on a booster button; true
    // when it tapped, or when it waits for the tray to rest before one.
    bool tapTutorial(engine::EventDispatcher* input);
    bool tapBooster(const Model& board, engine::EventDispatcher* input);
    void tapAt(engine::EventDispatcher* input, const engine::Vec2& point);

    int framesPerTap;
    int wait = 0;
    int taps = 0;
    int offerWait = 0;
    bool boosters = false;
    // Per booster (Undo, Refresh, Hint): taps so far; the last one used
    // waits for a tile before it is used again.
    int boosterTaps[3] = {0, 0, 0};
    int lastBooster = -1;
};
