/*
 * Deals a level from its document, brings the board and the tray on screen, and clears them away
 * afterwards. initData reads the limits and fills the deck, each call of initCards deals one layer
 * from it, and from there the steps are chained through changeState, each naming the next state.
 * layerIndex is the counter shared by the steps that go layer by layer, so it is set back between
 * phases. resetData has to run between levels, because initData adds to the deck without emptying
 * it.
 */
#include "game/Model.h"

#include <algorithm>
#include <cstdio>

#include "core/Root_Object.h"
#include "game/ModelFlow.h"
#include "game/ScoreEffect.h"
#include "platform/scene/actions/Actions.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/scene/Director.h"
#include "platform/ui/LoadingBar.h"
#include "platform/base/RandomHelper.h"
#include "platform/ui/Widget.h"
#include "scene/UITool.h"
#include "storage/JsonTool.h"

using engine::Vec2;
using modelflow::changeState;
using modelflow::flow;

// --- the level build

namespace {
// Damaged documents must not make the build run for ever or overflow cells.
constexpr int kMaxLayers = 200;
constexpr int kMaxFaces = 64;
constexpr int kMaxAmount = 9000;
constexpr int kMaxCoordinate = 1000;

int clampTo(int v, int limit) { return std::clamp(v, -limit, limit); }
} // namespace

// The offset a layer waits at until stepFlyIn moves it to zero. A value that is none of the four
// sides gives zero, so such a layer does not travel.
Vec2 Model::flyOffset(int direction) {
    switch (static_cast<ZDirection>(direction)) {
    case ZDirection::Left: return {-1400, 0};
    case ZDirection::Up: return {0, 2000};
    case ZDirection::Right: return {1400, 0};
    case ZDirection::Down: return {0, -2000};
    default: return Vec2::ZERO;
    }
}

// Goes round Left, Up, Right, Down, so that layers dealt one after the other come in from
// different sides. A value that is none of the four is kept as it is.
int Model::nextFlyDir(int direction) {
    switch (static_cast<ZDirection>(direction)) {
    case ZDirection::Left: return static_cast<int>(ZDirection::Up);
    case ZDirection::Up: return static_cast<int>(ZDirection::Right);
    case ZDirection::Right: return static_cast<int>(ZDirection::Down);
    case ZDirection::Down: return static_cast<int>(ZDirection::Left);
    default: return direction;
    }
}

void Model::initData() {
    Mgr_Game* g = flow();
    if (!g) return;
    const rapidjson::Value& doc = g->getLevelDoc();
    const int amount = std::clamp(JsonTool::GetInt(doc, "amount", 0), -kMaxAmount, kMaxAmount);
    const int types = JsonTool::GetInt(doc, "types", 0);
    // Clamped before and after realCardTypes, since its result sets the length of the loop that
    // fills the faces.
    const int faceCount = std::clamp(g->realCardTypes(std::clamp(types, -kMaxFaces, kMaxFaces)), 0, kMaxFaces);
    layers = std::clamp(JsonTool::GetInt(doc, "layers", 0), 0, kMaxLayers);
    // Read afresh for each level: the tile data may have changed in between.
    for (auto& look : looks) look.reset();
    faces.clear();
    for (int i = 0; i < faceCount; ++i) faces.emplace_back(Card::Normal, g->getType(i));
    initNormalType(amount);
    // A side missing from the object keeps its present value, which after resetData is the default
    // box.
    if (const rapidjson::Value* border = JsonTool::findMember(doc, "border"); border && border->IsObject()) {
        left = clampTo(JsonTool::GetInt(*border, "left", left), kMaxCoordinate);
        right = clampTo(JsonTool::GetInt(*border, "right", right), kMaxCoordinate);
        up = clampTo(JsonTool::GetInt(*border, "up", up), kMaxCoordinate);
        down = clampTo(JsonTool::GetInt(*border, "down", down), kMaxCoordinate);
    }
    autoScale();
    remaindCardCount = 0;
    changeState(game::InitCards, 0.2f);
}

// Adds whole sets of three, face after face in rounds, so the deck always grows by a multiple of
// three and the amount is rounded up: for 10 the rest runs 10, 7, 4, 1 and four sets make 12
// entries. Zero adds nothing; a negative amount still adds one set.
void Model::initNormalType(int amount) {
    // Without faces nothing can be dealt.
    if (faces.empty()) return;
    int rest = amount;
    while (rest != 0) {
        for (const ZType& face : faces) {
            deck.insert(deck.end(), 3, face);
            if (rest < 4) {
                rest = 0;
                break;
            }
            rest -= 3;
        }
    }
}

// Deals one layer per call. With layers = 3 the first three calls deal z = 1, 2 and 3; the fourth
// sets the counter to 0 for the fly-in and moves the flow on.
void Model::initCards() {
    const int k = layerIndex;
    layerIndex = k + 1;
    if (k >= layers) {
        layerIndex = 0;
        changeState(game::CorrectCard);
        return;
    }
    const int z = k + 1;
    Mgr_Game* g = flow();
    char key[32];
    std::snprintf(key, sizeof key, "layer_%d", z);
    const rapidjson::Value* list = g ? JsonTool::findMember(g->getLevelDoc(), key) : nullptr;
    if (list && list->IsArray()) {
        for (const rapidjson::Value& element : list->GetArray()) {
            // One deck entry per element: once the deck is out, the rest stays empty.
            if (deck.empty()) break;
            // The element's own "z" is the layer number; the layer decides.
            const ZGrid3D cell(clampTo(JsonTool::GetInt(element, "x", 0), kMaxCoordinate),
                               clampTo(JsonTool::GetInt(element, "y", 0), kMaxCoordinate), z);
            // A second element on an occupied cell is passed over and uses up no deck entry.
            if (cardMap.count(cell)) continue;
            Card* tile = Root_Object::borrowObject<Card>();
            if (!tile) continue;
            // 0..n inclusive, taken modulo n: the first entry comes up twice as often.
            const std::size_t n = deck.size();
            // With n = 3 the draws 0, 1, 2, 3 give the indexes 0, 1, 2, 0, so the first entry has
            // two chances in four.
            const std::size_t pick = static_cast<std::size_t>(engine::RandomHelper::random_int<std::size_t>(0, n)) % n;
            const ZType face = deck[pick];
            // Only tiles put in specialCards can be drawn for overlays later; a Pizza tile goes to
            // its own list and so gets none.
            switch (face.type) {
            case Card::Normal:
            case Card::Poker:
            case Card::Fork:
            case Card::Color:
            case Card::Missile:
                specialCards.push_back(tile);
                break;
            case Card::Pizza:
                pizzaCards.push_back(tile);
                break;
            default:
                break;
            }
            initTile(tile, face.type, face.index);
            // addCardToMap is handed the tile alone, so its kind and cell have to be set before it
            // is filed.
            tile->updateGrid3d(cell);
            addCardToMap(tile);
            // The entry leaves the deck only once its tile is filed; an element for which no tile
            // could be borrowed costs none.
            deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    if (engine::Node* node = getLayerParent(z)) node->setPosition(flyOffset(flyDir));
    flyDir = nextFlyDir(flyDir);
}

// A kind's look is read for its first tile and reused for the rest of the build, until initData
// empties the cache. A type outside the table takes the other init, as it would index past the
// array.
void Model::initTile(Card* tile, int type, int index) {
    if (type < 0 || type >= Card::kTypeCount) {
        tile->init(type, index, true);
        return;
    }
    std::optional<Card::Look>& look = looks[static_cast<std::size_t>(type)];
    if (!look) look = Card::Look::read(type, Card::cardInfo(type));
    tile->init(*look, index, true);
}

Card* Model::randomGetCard(std::vector<Card*>& cards) {
    if (cards.empty()) return nullptr;
    const std::size_t pick = randomIndex(cards.size());
    Card* tile = cards[pick];
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(pick));
    return tile;
}

// The modulo makes n = 0 a division by zero, which is why randomGetCard tests for an empty list
// first.
std::size_t Model::randomIndex(std::size_t n) {
    // 0..n inclusive, taken modulo n: the first comes up twice as often.
    return engine::RandomHelper::random_int<std::size_t>(0, n) % n;
}

// Each pass takes one tile out of the candidates whether or not the overlay is placed, so the loop
// ends even when no tile suits. The count falls only on a placement, and a refused overlay goes
// back to the pool.
void Model::initSpecialCards(Card::Type kind, std::vector<Card*>& candidates, const rapidjson::Value& doc) {
    int n = std::min(JsonTool::GetInt(doc, Card::typeKey(kind), 0), kMaxAmount);
    while (n > 0 && !candidates.empty()) {
        Card* overlay = Root_Object::borrowObject<Card>();
        if (!overlay) return;
        initTile(overlay, kind, 0);
        Card* tile = randomGetCard(candidates);
        bool placed = true;
        switch (kind) {
        case Card::Ice:
        case Card::Insect:
            placed = !isAloneCard(tile);
            break;
        case Card::Box:
            // The count still to be placed decides: for three boxes n runs 3, 2, 1 and they come
            // out open, closed, open.
            if (n % 2) overlay->doOpen();
            else overlay->doClose();
            // The map files the tile that carries the box, not the box itself.
            boxMap[tile->getGrid3D()] = tile;
            break;
        case Card::Grass:
            placed = !isAloneCard(tile);
            if (placed) grassMap[tile->getGrid3D()] = tile;
            break;
        case Card::Back:
        case Card::Unknown:
            overlay->setOpened(false);
            break;
        default:
            break;
        }
        if (!placed) {
            overlay->returnToPool();
            continue;
        }
        tile->addOn(overlay, true);
        --n;
    }
}

void Model::initSpecialCards(int state) {
    Mgr_Game* g = flow();
    static const rapidjson::Value none;
    const rapidjson::Value& doc = g ? g->getLevelDoc() : none;
    switch (state) {
    case game::InitBackUnknown: {
        // One copy serves both kinds, so a tile gets Back or Unknown but not both. specialCards
        // itself stays whole, so the next state can draw the same tile again.
        std::vector<Card*> copy = specialCards;
        initSpecialCards(Card::Back, copy, doc);
        initSpecialCards(Card::Unknown, copy, doc);
        changeState(game::InitIceInsect);
        break;
    }
    case game::InitIceInsect: {
        std::vector<Card*> copy = specialCards;
        initSpecialCards(Card::Ice, copy, doc);
        initSpecialCards(Card::Insect, copy, doc);
        changeState(game::InitBox);
        break;
    }
    case game::InitBox:
        // Draws from the list itself, as no later step needs it whole.
        initSpecialCards(Card::Box, specialCards, doc);
        changeState(game::CorrectCard);
        break;
    case game::CorrectCard:
        specialCards.clear();
        correctCard();
        changeState(game::FlyInLayers);
        break;
    default:
        break;
    }
}

// Starts one layer per call and does not wait for it: the 0.1 s delay and the 0.3 s move run on
// the layer's node. The state therefore changes once the last layer has been started, which may be
// before it arrives.
void Model::stepFlyIn() {
    if (layerIndex > layers) {
        // The shuffle's layers fly back the same way, then wake one per frame.
        if (modelflow::levelState() == game::RefreshCorrect) {
            layerIndex = 1;
            changeState(game::RefreshActive);
        } else {
            changeState(game::InitCollectPanel);
        }
        return;
    }
    if (engine::Node* node = getLayerParent(layerIndex))
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                 engine::MoveTo::create(0.3f, Vec2::ZERO)));
    ++layerIndex;
}

// Shows the time left as a share of the full combo time: 2.5 of 5 seconds gives 50 percent.
void Model::showComboBar() {
    if (comboBar) comboBar->setPercent(comboTime * 100 / kComboSeconds);
}

// The panel is loaded once and kept for later levels; what follows the first block runs for each
// level and puts the tray back to its starting look. The flow reaches InitCat only through the
// callback given to the enter animation.
void Model::initCollectPanel() {
    if (!collectNode) {
        engine::Node* node = UITool::loadCsb(kCollectFile);
        if (!node) {
            // Without the prefab the tray still works: a bare panel holds its tiles.
            node = engine::Node::create();
            if (engine::Node* panel = engine::Node::create()) {
                // The bare panel carries the prefab's name so that the lookup below finds it in
                // the same way.
                panel->setName("CollectPanel");
                // The seven slots centred under the board.
                panel->setPosition(-countPlacePos(kDefaultPlaces / 2).x, 0);
                node->addChild(panel);
            }
        }
        collectNode = node;
        collectNode->setPosition(engine::Director::getInstance()->getVisibleSize().width / 2, 0);
        addChild(collectNode, 4);
        collectPanel = collectNode->seekByName("CollectPanel");
        if (!collectPanel) collectPanel = collectNode;
        // A part that is missing or of another class becomes null here, so code that uses it has
        // to test for that.
        comboBar = dynamic_cast<engine::ui::LoadingBar*>(collectPanel->seekByName("ComboBar"));
        addButton = dynamic_cast<engine::ui::Widget*>(collectPanel->seekByName("Add"));
        // The button is the board's own child, so the board outlives its handler.
        if (addButton)
            addButton->addTouchEventListener(
                [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onAddGridTouch(sender, type); });
        comboEft = collectPanel->seekByName("ComboEft");
        if (comboEft) {
            comboEft->setLocalZOrder(10000);
            comboNum = comboEft->seekByName("Num");
        }
        warning = collectPanel->seekByName("Warning");
        if (warning) UITool::playAnimation(kWarningFile, "idle", warning, nullptr, true);
        updateWarning();
    }
    if (addButton) addButton->setVisible(true);
    if (combo != 0) {
        combo = 0;
        comboTime = 0;
    }
    if (comboEft) comboEft->setVisible(false);
    showComboBar();
    UITool::playAnimation(kCollectFile, "enter", collectNode, [] { changeState(game::InitCat); });
}

// Layers are numbered from 1, so the activation walk starts there and not at 0.
void Model::initCat() {
    layerIndex = 1;
    changeState(game::CheckActive);
}

void Model::initBorderCard() {
    updateBorderCard(ZDirection::Left, left);
    updateBorderCard(ZDirection::Right, right);
    updateBorderCard(ZDirection::Up, up);
    updateBorderCard(ZDirection::Down, down);
    if (Mgr_Game* g = flow()) g->showTutorial();
}

// The list is swapped out first, so the member is already empty while its tiles go back. The
// isInPool test lets a tile listed twice, here or in another list, be returned just once.
void Model::returnTiles(std::vector<Card*>& tiles) {
    std::vector<Card*> list;
    list.swap(tiles);
    for (Card* tile : list)
        if (!tile->isInPool()) tile->returnToPool();
}

// Brings the board back to its values from before initData. The order matters: pending state
// changes and held touches are dropped first, then the lists that only point at tiles are emptied,
// and the tiles themselves are returned last. The tray panel and the layer parents stay for the
// next level.
void Model::resetData() {
    if (winStreakNode) {
        winStreakNode->removeFromParent();
        winStreakNode = nullptr;
    }
    flyDir = 0;
    replace = collected = grow = autoHint = false;
    unknownOn = nullptr;
    holdCard = nullptr;
    targetCard = nullptr;
    layers = layerIndex = combo = remaindCardCount = reviveSteps = 0;
    comboTime = tipTimer = 0;
    left = kLeft;
    right = kRight;
    down = kDown;
    up = kUp;
    placeCount = kDefaultPlaces;

    // A state change still pending belongs to the level that is going.
    stopAllActionsByTag(kTagDelayedState);
    // Fingers still down let go of their tiles before the tiles go.
    releaseTouches();
    // Score labels still rising go back to their pool: the board is their only owner.
    std::vector<ScoreEffect*> rising;
    // The labels are gathered first, so that returning them cannot change the child list while it
    // is being walked.
    for (engine::Node* child : getChildren())
        if (auto* effect = dynamic_cast<ScoreEffect*>(child)) rising.push_back(effect);
    for (ScoreEffect* effect : rising) effect->returnToPool();
    faces.clear();
    faceAmounts.clear();
    deck.clear();
    // Only the tiles filed along each side go; the entry of the side stays in the map.
    for (auto& [d, line] : borderMap) line.clear();
    collectCards.clear();
    tipCards.clear();
    hintCards.clear();
    insectCards.clear();
    specialCards.clear();
    pizzaCards.clear();
    activeTypeMap.clear();
    inactiveTypeMap.clear();
    boxMap.clear();
    grassMap.clear();

    // Pieces first: they point at tiles.
    returnPieces();
    returnTiles(recordCards);
    returnTiles(refreshCards);
    returnTiles(removeCards);
    returnTiles(returnCards);

    // A tile of several cells is met once per cell; and a tile whose kind
    // lists no cells is filed under its anchor only.
    std::vector<Card*> board;
    // All tiles are copied out and both maps emptied before the first one is returned, so the maps
    // never hold a pooled tile. A tile filed under four cells is copied four times, and isInPool
    // stops the other three returns.
    for (auto& [z, cells] : layerMap)
        for (auto& [cell, tile] : cells) board.push_back(tile);
    for (auto& [cell, tile] : cardMap) board.push_back(tile);
    layerMap.clear();
    cardMap.clear();
    for (Card* tile : board)
        if (!tile->isInPool()) tile->returnToPool();

    // The reference held in dbAnims keeps the display alive after it leaves its parent, so dispose
    // can still be called on it.
    for (auto& display : dbAnims) {
        display->removeFromParent();
        display->dispose();
    }
    dbAnims.clear();
    updateWarning();
}

// The board node slides 1500 to the right and is then put back by the same distance: from x = 0 it
// goes to 1500 and ends at 0, where the next level needs it.
void Model::onReset() {
    resetData();
    if (bgNode) {
        engine::Node* bg = bgNode;
        bgNode->runAction(engine::Sequence::create(
            engine::EaseBackInOut::create(engine::MoveBy::create(0.2f, Vec2(1500, 0))),
            engine::CallFunc::create([bg] { bg->setPosition(bg->getPosition() - Vec2(1500, 0)); })));
    }
    if (collectNode) UITool::playAnimation(kCollectFile, "exit", collectNode);
}

void Model::changeTiles() {
    for (auto& [cell, tile] : cardMap) tile->doChange(tile->getCardType(), true);
}

// Null and a tile already listed are ignored, so a tile has one entry for its flight, and doUndo
// can tell from the list that it is on its way.
void Model::addReturnCard(Card* tile) {
    if (tile && std::find(returnCards.begin(), returnCards.end(), tile) == returnCards.end()) returnCards.push_back(tile);
}

// A tile that is not listed is no error; the call then changes nothing.
void Model::removeReturnCard(Card* tile) { std::erase(returnCards, tile); }
