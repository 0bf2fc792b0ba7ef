/*
 * Files the board's tiles in several maps at once and works out from them which tiles are covered,
 * how far the board reaches and how much it is zoomed. addCardToMap files a tile; initActiveCards
 * then sorts one layer into active and inactive, so the layers above it must be filed first.
 * removeCard goes the other way: it hits the neighbours, unfiles the tile, wakes what lay beneath
 * and rescales if an edge moved. Position and face serve as map keys, so neither may change while
 * a tile is filed. The border grows in checkAutoScale and shrinks in handleBorder.
 */
#include "game/Model.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "game/Mgr_Game.h"
#include "platform/scene/actions/Actions.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/scene/Director.h"
#include "scene/UITool.h"

using engine::Vec2;

namespace {

constexpr ZDirection kLines[] = {ZDirection::Left, ZDirection::Right, ZDirection::Up, ZDirection::Down};
// The neighbours two cells away, in the order they are looked up.
constexpr ZDirection kAround[] = {ZDirection::Left, ZDirection::Up, ZDirection::Right, ZDirection::Down};

} // namespace

Model::Model() {
    onClear(true);
}

Model::~Model() { onClear(false); }

bool Model::init() {
    if (!Layer::init()) return false;
    setTouchMode(TouchMode::ALL_AT_ONCE);
    setTouchEnabled(true);
    setName("Model");
    return true;
}

void Model::onEnter() {
    Layer::onEnter();
    // Entering again keeps the existing node, and with it the layers and the zoom.
    if (bgNode) return;
    bgNode = engine::Node::create();
    if (!bgNode) return;
    bgNode->setScale(1.0f);
    zoomTarget = 1.0f;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bgNode->setPosition(visible.width / 2, visible.height / 2 + 150);
    addChild(bgNode, 3);
}

void Model::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

void Model::onExit() { Layer::onExit(); }

void Model::onClear(bool construct) {
    if (construct) {
        // The look-up alone creates an empty line for the side.
        for (ZDirection d : kLines) borderMap[d];
    } else {
        borderMap.clear();
    }
    comboBar = nullptr;
    comboEft = nullptr;
    warning = nullptr;
    comboNum = nullptr;
    addButton = nullptr;
    bgNode = nullptr;
    collectPanel = nullptr;
    collectNode = nullptr;
    winStreakNode = nullptr;
    layerParents.clear();
    resetData();
}

// --- maps

engine::Node* Model::getLayerParent(int layer) {
    // Made on first use. The layer number doubles as the draw order, so higher layers cover lower
    // ones. Without a board node the new parent hangs on this layer directly, and later calls keep
    // returning it.
    if (auto it = layerParents.find(layer); it != layerParents.end()) return it->second;
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    if (bgNode) bgNode->addChild(node, layer);
    else addChild(node, layer);
    layerParents[layer] = node;
    return node;
}

// The tile is filed once by its grid position in cardMap, and in boxMap if it has a box, but under
// each of its cells in the layer map. At (4,6,2) with offsets (0,0) and (1,0) it would stand at
// (4,6,2) and (5,6,2). Call it once per tile, since the count goes up each time.
void Model::addCardToMap(Card* tile) {
    if (!tile) return;
    const ZGrid3D& a = tile->getGrid3D();
    if (engine::Node* parent = getLayerParent(a.z)) {
        if (!tile->getParent()) parent->addChild(tile);
        else if (tile->getParent() != parent) UITool::changeParent(tile, parent);
        tile->setLocalZOrder(grid3dToZ(a));
    }
    // Set after the parent, so the tile ends at its cell within that layer whatever changing
    // parents did to it.
    tile->setPosition(Mgr_Game::grid3dToVec2(a));
    ++remaindCardCount;
    if (tile->isOn(Card::Box)) boxMap[a] = tile;
    cardMap[a] = tile;
    addCardToMap(tile, layerMap[a.z], true);
}

// A cell already taken passes to the new tile without a check; initActiveCards allows for tiles
// that have lost a cell this way.
void Model::addCardToMap(Card* tile, const ZGrid3D& cell, CellMap& cells, bool) { cells[cell] = tile; }

void Model::addCardToMap(Card* tile, CellMap& cells, bool replaceFiled) {
    const ZGrid3D& a = tile->getGrid3D();
    for (const ZGrid3D& offset : tile->getGrids())
        addCardToMap(tile, ZGrid3D(a.x + offset.x, a.y + offset.y, a.z), cells, replaceFiled);
}

void Model::removeCardFromMap(const ZGrid3D& cell, CellMap& cells) { cells.erase(cell); }

// Erases just the entry at the tile's grid position. The layer maps hold one entry per cell, which
// removeCard erases itself.
void Model::removeCardFromMap(Card* tile, CellMap& cells) {
    if (tile) cells.erase(tile->getGrid3D());
}

void Model::addCardToTypeMap(Card* tile, FaceMap& map) { map[tile->getCardType()][tile->getGrid3D()] = tile; }

// Looks the tile up by its present face and position; if either has changed since filing, the old
// entry stays behind.
void Model::removeCardFromTypeMap(Card* tile, FaceMap& map) {
    if (auto it = map.find(tile->getCardType()); it != map.end()) it->second.erase(tile->getGrid3D());
}

// Moves the tile to the face map matching its state, so it must be called after the state has
// changed. Whatever is not active is filed as inactive.
void Model::updateTypeMap(Card* tile) {
    if (!tile) return;
    if (tile->isActive()) {
        removeCardFromTypeMap(tile, inactiveTypeMap);
        addCardToTypeMap(tile, activeTypeMap);
    } else {
        removeCardFromTypeMap(tile, activeTypeMap);
        addCardToTypeMap(tile, inactiveTypeMap);
    }
}

// Leaves the layer map and the border lines to removeCard. The count drops without a check that
// the tile was filed, so this must run once per tile.
void Model::removeCardAllMap(Card* tile) {
    const ZGrid3D& a = tile->getGrid3D();
    cardMap.erase(a);
    boxMap.erase(a);
    grassMap.erase(a);
    removeCardFromTypeMap(tile, activeTypeMap);
    removeCardFromTypeMap(tile, inactiveTypeMap);
    --remaindCardCount;
}

// One shared cell is enough: a tile at (4,6,2) is covered by a tile filed at (4,6,5) even with
// layers 3 and 4 empty. The search starts above the tile's own layer, so it never finds itself.
bool Model::isBeCovered(Card* tile) const {
    if (!tile) return false;
    const ZGrid3D& a = tile->getGrid3D();
    // Every filed layer above counts, across layer numbers left empty.
    for (auto layer = layerMap.upper_bound(a.z); layer != layerMap.end(); ++layer)
        for (const ZGrid3D& offset : tile->getGrids())
            if (layer->second.count(ZGrid3D(a.x + offset.x, a.y + offset.y, layer->first))) return true;
    return false;
}

void Model::initActiveCards(int layer) {
    auto it = layerMap.find(layer);
    if (it == layerMap.end()) return;
    const CellMap& cells = it->second;
    const Card* previous = nullptr;
    for (const auto& [cell, tile] : cells) {
        // A tile of several cells comes out the same at each of them within
        // one pass, so it is done once: at its first cell, or at every cell
        // when another tile has taken that one.
        if (tile == previous) continue;
        if (const ZGrid3D& a = tile->getGrid3D(); !tile->getGrids().empty()) {
            const ZGrid3D& offset = tile->getGrids().front();
            const ZGrid3D first(a.x + offset.x, a.y + offset.y, layer);
            if (!(cell == first) && findCard(first, cells) == tile) continue;
        }
        previous = tile;
        const Root_Node::State s = tile->getState();
        // A tile on its way out keeps its state; doActive or doInactive would bring it back into
        // play.
        if (s == Root_Node::Dying || s == Root_Node::Dead) continue;
        if (isBeCovered(tile)) tile->doInactive();
        else tile->doActive();
        updateTypeMap(tile);
    }
}

// The order matters: the tile must leave the layer map before activateUncovered runs, or
// isBeCovered would still find it lying over the tiles beneath. The border is settled cell by
// cell, and the zoom follows once at the end.
void Model::removeCard(Card* tile, bool withNeighbours) {
    if (!tile) return;
    const ZGrid3D a = tile->getGrid3D();
    auto layer = layerMap.find(a.z);
    if (withNeighbours) dealAround(tile, true);
    tipTimer = 0;
    clearTipCardsFor(tile);
    removeCardAllMap(tile);

    bool moved = false;
    for (const ZGrid3D& offset : tile->getGrids()) {
        const ZGrid3D c(a.x + offset.x, a.y + offset.y, a.z);
        // Erased before the border is touched, because updateBorderCard refills a line from the
        // layers and would pick this cell up again. Cells of the tile still to come may get into a
        // new line; they are taken out in their own turn.
        if (layer != layerMap.end()) layer->second.erase(c);
        // Column and row are tested separately because a corner cell stands in two lines. The
        // border can move during this loop, so later cells are compared with its new values.
        if (c.x == left || c.x == right) {
            if (removeBorderCard(c.x == left ? ZDirection::Left : ZDirection::Right, c)) moved = true;
        }
        if (c.y == up && removeBorderCard(ZDirection::Up, c)) moved = true;
        else if (c.y == down && removeBorderCard(ZDirection::Down, c)) moved = true;
    }
    activateUncovered(tile, a);
    if (moved) autoScale();
}

// Looks only in the tile's own layer, two cells away on each side. Without hit it just clears the
// check marks.
void Model::dealAround(Card* tile, bool hit) {
    auto layer = layerMap.find(tile->getGrid3D().z);
    if (layer == layerMap.end()) return;
    for (ZDirection d : kAround) {
        Card* n = findCard(tile, layer->second, d);
        if (!n) continue;
        n->setCheckMark(false);
        // Among plain tiles the rule only clears the walk marks.
        if (!hit || n->getOns().empty()) continue;
        // Ice breaks even on a covered neighbour, while grass and insects are reached only on an
        // active one. The continue lets one removal take the ice and nothing else from that
        // neighbour.
        if (Card* ice = n->isOn(Card::Ice)) {
            killOn(n, ice);
            continue;
        }
        Card* on = n->isActive() ? n->visibleOn() : nullptr;
        if (!on) continue;
        if (on->isType(Card::Grass)) {
            killOn(n, on);
            grow = false;
            grassMap.erase(n->getGrid3D());
        } else if (on->isType(Card::Insect)) {
            // An insect that survives the loss is listed once, however often it is hit.
            if (!on->lossHp(1)) killOn(n, on);
            else if (std::find(insectCards.begin(), insectCards.end(), on) == insectCards.end()) insectCards.push_back(on);
        }
    }
}

void Model::activateUncovered(Card* tile, const ZGrid3D& a) {
    // Under each cell the tile has left, the first tile met going down may be
    // uncovered now; every tile below it is covered by it (a tile is filed
    // under its own cells), so those cells are not looked up. A tile met
    // under several cells is tested once.
    Card* covered[8];
    // When the list is full, a covered tile is simply tested again, which costs time but gives the
    // same result.
    std::size_t coveredCount = 0;
    // Reversing the lower bound starts at the nearest filed layer below: with layers 1, 2 and 4
    // and a tile leaving 4, the walk begins at 2.
    const auto top = std::make_reverse_iterator(layerMap.lower_bound(a.z));
    for (const ZGrid3D& offset : tile->getGrids()) {
        const int x = a.x + offset.x;
        const int y = a.y + offset.y;
        for (auto it = top; it != layerMap.rend() && it->first >= 1; ++it) {
            auto hit = it->second.find(ZGrid3D(x, y, it->first));
            if (hit == it->second.end()) continue;
            Card* under = hit->second;
            // Already active, perhaps through an earlier cell of this loop, or in some other
            // state: it still hides what is below, so this column is done.
            if (!under->isInactive()) break;
            if (std::find(covered, covered + coveredCount, under) != covered + coveredCount) break;
            if (isBeCovered(under)) {
                if (coveredCount < std::size(covered)) covered[coveredCount++] = under;
                break;
            }
            under->doActive();
            updateTypeMap(under);
            break;
        }
    }
}

// A hint is dropped whole, not tile by tile: any hint when a Poker leaves, otherwise one that
// holds a tile the same as the one leaving.
void Model::clearTipCardsFor(Card* tile) {
    if (tile->isType(Card::Poker)) {
        tipCards.clear();
        return;
    }
    for (Card* t : tipCards)
        if (t->isSameCard(tile)) {
            tipCards.clear();
            // Must leave at once, since clearing the list invalidates the iterators of this loop.
            return;
        }
}

// --- look-ups

Card* Model::findTouchCard(const Vec2& point) const {
    if (!bgNode) return nullptr;
    const Vec2 local = bgNode->convertToNodeSpace(point);
    // Only x and y are used from here; each layer is searched with its own number as z. The tiles
    // are found by cell, so touches go by the grid and not by the drawn picture.
    const ZGrid3D cell = Mgr_Game::vec2ToGrid3d(local, 0);
    // From the top filed layer down, whatever numbers lie between.
    for (auto layer = layerMap.rbegin(); layer != layerMap.rend(); ++layer) {
        auto hit = layer->second.find(ZGrid3D(cell.x, cell.y, layer->first));
        if (hit != layer->second.end()) return hit->second;
    }
    return nullptr;
}

Card* Model::findCard(const ZGrid3D& cell, const CellMap& cells) {
    auto it = cells.find(cell);
    return it == cells.end() ? nullptr : it->second;
}

namespace {
// Up means a larger y: from (4,6,1), Up gives (4,8,1) and Left gives (2,6,1). A diagonal or Inside
// returns the cell itself, so a look-up with one of those finds the tile standing there.
ZGrid3D twoAway(const ZGrid3D& c, ZDirection d) {
    switch (d) {
    case ZDirection::Left: return {c.x - 2, c.y, c.z};
    case ZDirection::Right: return {c.x + 2, c.y, c.z};
    case ZDirection::Up: return {c.x, c.y + 2, c.z};
    case ZDirection::Down: return {c.x, c.y - 2, c.z};
    default: return c;
    }
}
} // namespace

Card* Model::findCard(const ZGrid3D& cell, ZDirection d) const {
    auto layer = layerMap.find(cell.z);
    if (layer == layerMap.end()) return nullptr;
    return findCard(twoAway(cell, d), layer->second);
}

Card* Model::findCard(Card* tile, ZDirection d) const { return tile ? findCard(tile->getGrid3D(), d) : nullptr; }

Card* Model::findCard(Card* tile, const CellMap& cells, ZDirection d) {
    return tile ? findCard(twoAway(tile->getGrid3D(), d), cells) : nullptr;
}

ZGrid3D Model::findZGrid3D(const ZGrid3D& c, ZDirection d) {
    switch (d) {
    case ZDirection::Left: return {c.x - 1, c.y, c.z};
    case ZDirection::Right: return {c.x + 1, c.y, c.z};
    case ZDirection::Up: return {c.x, c.y + 1, c.z};
    case ZDirection::Down: return {c.x, c.y - 1, c.z};
    default: return c;
    }
}

// Appends to the list without clearing it, so the caller must pass an empty one to get just these
// neighbours.
void Model::findAroundCards(Card* tile, std::vector<Card*>& out) const {
    if (!tile) return;
    for (ZDirection d : kAround)
        if (Card* n = findCard(tile, d)) out.push_back(n);
}

// Neighbours that are locked or under ice or an insect do not count as company. No neighbours at
// all, or a null tile, gives true.
bool Model::isAloneCard(Card* tile) const {
    std::vector<Card*> around;
    findAroundCards(tile, around);
    for (Card* n : around)
        if (!n->getLocked() && !n->isIceOrInsectOn()) return false;
    return true;
}

// Answers only for Fork. The walk goes down to layer 1 without stopping at a match, so the lowest
// one wins: with forks under the tile on layers 3 and 1, the one on 1 is returned.
Card* Model::findBelow(Card* tile, Card::Type kind) const {
    if (!tile || kind != Card::Fork) return nullptr;
    Card* found = nullptr;
    const ZGrid3D& a = tile->getGrid3D();
    for (int l = a.z - 1; l >= 1; --l) {
        auto layer = layerMap.find(l);
        if (layer == layerMap.end()) continue;
        for (const ZGrid3D& offset : tile->getGrids()) {
            Card* t = findCard(ZGrid3D(a.x + offset.x, a.y + offset.y, l), layer->second);
            if (!t) continue;
            const Root_Node::State s = t->getState();
            if ((s == Root_Node::Idle || s == Root_Node::Active || s == Root_Node::Inactive) && t->isType(Card::Fork))
                found = t;
        }
    }
    return found;
}

// --- border lines

ZDirection Model::isBorderGrid3D(const ZGrid3D& c) const {
    // The columns are tested first, so a corner comes back as a diagonal and not as Up or Down.
    if (c.x == left) return c.y == up ? ZDirection::LeftUp : c.y == down ? ZDirection::LeftDown : ZDirection::Left;
    if (c.x == right) return c.y == up ? ZDirection::RightUp : c.y == down ? ZDirection::RightDown : ZDirection::Right;
    if (c.y == up) return ZDirection::Up;
    if (c.y == down) return ZDirection::Down;
    return ZDirection::Inside;
}

ZDirection Model::checkBorderDir(const ZGrid3D& c, bool extend) {
    // Widening comes before the test, so a cell beyond the old edge is reported as lying on the
    // new one.
    if (extend) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        up = std::max(up, c.y);
        down = std::min(down, c.y);
    }
    return isBorderGrid3D(c);
}

// A line holds the tiles along the outermost column or row, so its first entry stands for the
// rest. With Left at x = -1, a cell at x = -3 empties the line and starts it anew. A cell further
// in is not turned away here; checkAutoScale passes only cells on or beyond the edge.
void Model::addBorderCard(ZDirection d, Card* tile, const ZGrid3D& cell) {
    CellMap& line = borderMap[d];
    if (!line.empty()) {
        const ZGrid3D& first = line.begin()->first;
        bool further = false;
        switch (d) {
        case ZDirection::Left: further = cell.x < first.x; break;
        case ZDirection::Right: further = cell.x > first.x; break;
        case ZDirection::Up: further = cell.y > first.y; break;
        case ZDirection::Down: further = cell.y < first.y; break;
        default: break;
        }
        if (further) line.clear();
    }
    line[cell] = tile;
}

// True when the line has run empty, which tells removeCard to rescale; while other tiles remain in
// it the edge stays put.
bool Model::removeBorderCard(ZDirection d, const ZGrid3D& cell) {
    CellMap& line = borderMap[d];
    line.erase(cell);
    if (!line.empty()) return false;
    // Each pass moves the edge one step inward and goes on while the new line is empty too. With
    // left at -9, the next tile at -6 and kLeft greater than -6, it passes -8 and -7 and stops at
    // -6.
    while (handleBorder(d)) {
    }
    return true;
}

// Returns true to ask for another step. The line has to be empty on entry, since updateBorderCard
// adds to it without clearing.
bool Model::handleBorder(ZDirection d) {
    switch (d) {
    case ZDirection::Left:
        // The edge never moves inside the default box. One step short of it, it snaps to the
        // default and the line is not refilled, as autoScale takes nothing smaller into account
        // anyway.
        if (left >= kLeft - 1) {
            left = kLeft;
            return false;
        }
        ++left;
        updateBorderCard(d, left);
        break;
    case ZDirection::Right:
        if (right <= kRight + 1) {
            right = kRight;
            return false;
        }
        --right;
        updateBorderCard(d, right);
        break;
    case ZDirection::Up:
        if (up <= kUp + 1) {
            up = kUp;
            return false;
        }
        --up;
        updateBorderCard(d, up);
        break;
    case ZDirection::Down:
        if (down >= kDown - 1) {
            down = kDown;
            return false;
        }
        ++down;
        updateBorderCard(d, down);
        break;
    default:
        return false;
    }
    return borderMap[d].empty();
}

void Model::updateBorderCard(ZDirection d, int line) {
    CellMap& target = borderMap[d];
    const bool column = d == ZDirection::Left || d == ZDirection::Right;
    for (const auto& [i, cells] : layerMap) {
        if (cells.empty()) continue;
        if (column) {
            // Cells of one column lie together in the map (ordered by x, then y).
            for (auto it = cells.lower_bound(ZGrid3D(line, down, i)); it != cells.end(); ++it) {
                // The walk starts at the bottom of the column, so the first cell outside the
                // column or above the top edge ends it.
                if (it->first.x != line || it->first.y > up) break;
                target[it->first] = it->second;
            }
        } else if (static_cast<std::size_t>(right - left + 1) <= cells.size()) {
            // One look-up per column, chosen when that is no more work than walking the cells:
            // left -3 and right 10 make 14 look-ups, so a layer of 14 cells comes here and one of
            // 13 is walked.
            for (int j = left; j <= right; ++j)
                if (auto it = cells.find(ZGrid3D(j, line, i)); it != cells.end()) target[it->first] = it->second;
        } else {
            // A wide border over few cells: walk the cells instead.
            for (const auto& [cell, tile] : cells)
                if (cell.y == line && cell.x >= left && cell.x <= right) target[cell] = tile;
        }
    }
}

// Lets the border grow around a tile. A cell exactly on an edge counts as well, since it must join
// that line for removeBorderCard to know the edge is still held; a corner cell joins two lines.
void Model::checkAutoScale(Card* tile) {
    if (!tile) return;
    bool changed = false;
    const ZGrid3D& a = tile->getGrid3D();
    for (const ZGrid3D& offset : tile->getGrids()) {
        const ZGrid3D c(a.x + offset.x, a.y + offset.y, a.z);
        ZDirection side = ZDirection::Inside;
        if (c.x <= left) {
            left = c.x;
            side = ZDirection::Left;
        } else if (c.x >= right) {
            right = c.x;
            side = ZDirection::Right;
        }
        if (c.y <= down) {
            down = c.y;
            addBorderCard(ZDirection::Down, tile, c);
            changed = true;
        } else if (c.y >= up) {
            up = c.y;
            addBorderCard(ZDirection::Up, tile, c);
            changed = true;
        }
        if (side != ZDirection::Inside) {
            addBorderCard(side, tile, c);
            changed = true;
        }
    }
    // Also reached when a tile merely touches an edge; autoScale then finds the same scale and
    // does nothing.
    if (changed) autoScale();
}

void Model::autoScale() {
    // Never a box smaller than the default one: a damaged border would give
    // an infinite or negative scale.
    const float across = 7.0f / static_cast<float>(std::max({right, 1 - left, kRight}));
    // 1 - down puts the lower side on the same footing as the upper: a down of -9 weighs as much
    // as an up of 10. With kUp no greater than 10, either gives 8 / 10 = 0.8.
    const float high = 8.0f / static_cast<float>(std::max({up, 1 - down, kUp}));
    // The smaller of the two makes both directions fit, and kMaxScale caps it for small boards.
    const float s = std::min({across, high, kMaxScale});
    if (!bgNode) return;
    // A zoom still running is judged by where it goes.
    const float current = bgNode->getActionByTag(Card::kTagBoardScale) ? zoomTarget : bgNode->getScale();
    if (current == s) return;
    zoomTarget = s;
    // The old zoom has to stop first, or two actions would set the node's scale at the same time.
    bgNode->stopActionByTag(Card::kTagBoardScale);
    engine::Action* scale = engine::ScaleTo::create(0.2f, s);
    scale->setTag(Card::kTagBoardScale);
    bgNode->runAction(scale);
}
