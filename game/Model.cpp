#include "game/Model.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Root_Object.h"
#include "game/Mgr_Game.h"
#include "game/ScoreEffect.h"
#include "platform/layout/ActionTimeline.h"
#include "platform/scene/actions/Actions.h"
#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/ArmatureFactory.h"
#include "platform/scene/Director.h"
#include "platform/scene/Label.h"
#include "platform/layout/LayoutLoader.h"
#include "platform/ui/LoadingBar.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/base/RandomHelper.h"
#include "platform/skeletal/SkeletalAnimation.h"
#include "platform/skeletal/SkeletalAnimationState.h"
#include "platform/skeletal/SkeletalEventObject.h"
#include "platform/ui/TextBMFont.h"
#include "platform/scene/Touch.h"
#include "platform/ui/Widget.h"
#include "scene/Mgr_Scene.h"
#include "scene/Mgr_Sound.h"
#include "scene/UITool.h"
#include "storage/JsonTool.h"

using engine::Vec2;

namespace {

Mgr_Game* flow() { return Mgr_Game::getInstance(); }

int levelState() {
    Mgr_Game* g = flow();
    return g ? g->getState() : game::None;
}

void changeState(int s, float delay = 0) {
    if (Mgr_Game* g = flow()) g->setState(s, delay);
}

void playSound(int index, float volume) {
    if (Mgr_Sound* sound = Mgr_Sound::getInstance()) sound->playSound(index, volume);
}

// The text of a bitmap-font node of a prefab, whichever kind the layout made.
void setNodeText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
    else if (auto* bmf = dynamic_cast<engine::ui::TextBMFont*>(node)) bmf->setString(text);
}

const char* const kScoreFonts[] = {"font/lv.fnt", "font/lan.fnt", "font/hong.fnt", "font/huang.fnt", "font/zi.fnt"};

constexpr ZDirection kLines[] = {ZDirection::Left, ZDirection::Right, ZDirection::Up, ZDirection::Down};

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
    if (bgNode) return;
    bgNode = engine::Node::create();
    if (!bgNode) return;
    bgNode->setScale(1.0f);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    bgNode->setPosition(visible.width / 2, visible.height / 2 + 150);
    addChild(bgNode, 3);
}

void Model::onEnterTransitionDidFinish() { Layer::onEnterTransitionDidFinish(); }

void Model::onExit() { Layer::onExit(); }

void Model::onClear(bool construct) {
    if (construct) {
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

// --- ticks

void Model::onUpdate(float dt) {
    const int s = levelState();
    for (auto it = removeCards.begin(); it != removeCards.end();) {
        if ((*it)->getState() == Root_Node::Dead) {
            Card* tile = *it;
            it = removeCards.erase(it);
            tile->returnToPool();
        } else {
            ++it;
        }
    }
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
        if (s == game::Playing || (s >= game::RefreshOut && s <= game::HintCollect)) {
            dealCollectCard();
            if (s == game::Playing) stepPlay(dt);
            else if (s == game::RefreshActive) stepActivation(s);
        }
        break;
    }
}

void Model::onUpdateA(float) {
    dropStaleTouches();
    const int s = levelState();
    if (s == game::FlyInLayers) stepFlyIn();
}

void Model::onUpdateB(float) {}
void Model::onResume() {}
void Model::onPause() {}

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
            if (it->second) it->second->doTouch(false, Vec2::ZERO);
            it = touchMap.erase(it);
            touch->release();
        } else {
            ++it;
        }
    }
}

void Model::releaseTouches() {
    std::map<engine::Touch*, Card*> held;
    held.swap(touchMap);
    for (auto& [touch, tile] : held) {
        if (tile) tile->doTouch(false, Vec2::ZERO);
        touch->release();
    }
}

// --- maps

engine::Node* Model::getLayerParent(int layer) {
    if (auto it = layerParents.find(layer); it != layerParents.end()) return it->second;
    engine::Node* node = engine::Node::create();
    if (!node) return nullptr;
    if (bgNode) bgNode->addChild(node, layer);
    else addChild(node, layer);
    layerParents[layer] = node;
    return node;
}

void Model::addCardToMap(Card* tile) {
    if (!tile) return;
    const ZGrid3D& a = tile->getGrid3D();
    if (engine::Node* parent = getLayerParent(a.z)) {
        if (!tile->getParent()) parent->addChild(tile);
        else if (tile->getParent() != parent) UITool::changeParent(tile, parent);
        tile->setLocalZOrder(grid3dToZ(a));
    }
    tile->setPosition(Mgr_Game::grid3dToVec2(a));
    ++remaindCardCount;
    if (tile->isOn(Card::Box)) boxMap[a] = tile;
    cardMap[a] = tile;
    addCardToMap(tile, layerMap[a.z], true);
}

void Model::addCardToMap(Card* tile, const ZGrid3D& cell, CellMap& cells, bool) { cells[cell] = tile; }

void Model::addCardToMap(Card* tile, CellMap& cells, bool replaceFiled) {
    const ZGrid3D& a = tile->getGrid3D();
    for (const ZGrid3D& offset : tile->getGrids())
        addCardToMap(tile, ZGrid3D(a.x + offset.x, a.y + offset.y, a.z), cells, replaceFiled);
}

void Model::removeCardFromMap(const ZGrid3D& cell, CellMap& cells) { cells.erase(cell); }

void Model::removeCardFromMap(Card* tile, CellMap& cells) {
    if (tile) cells.erase(tile->getGrid3D());
}

void Model::addCardToTypeMap(Card* tile, FaceMap& map) { map[tile->getCardType()][tile->getGrid3D()] = tile; }

void Model::removeCardFromTypeMap(Card* tile, FaceMap& map) {
    if (auto it = map.find(tile->getCardType()); it != map.end()) it->second.erase(tile->getGrid3D());
}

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

void Model::removeCardAllMap(Card* tile) {
    const ZGrid3D& a = tile->getGrid3D();
    cardMap.erase(a);
    boxMap.erase(a);
    grassMap.erase(a);
    removeCardFromTypeMap(tile, activeTypeMap);
    removeCardFromTypeMap(tile, inactiveTypeMap);
    --remaindCardCount;
}

bool Model::isBeCovered(Card* tile) const {
    if (!tile) return false;
    const ZGrid3D& a = tile->getGrid3D();
    // Upwards only while the layer numbers follow on without a gap.
    for (int l = a.z + 1;; ++l) {
        auto layer = layerMap.find(l);
        if (layer == layerMap.end()) return false;
        for (const ZGrid3D& offset : tile->getGrids())
            if (layer->second.count(ZGrid3D(a.x + offset.x, a.y + offset.y, l))) return true;
        if (l == std::numeric_limits<int>::max()) return false;
    }
}

void Model::initActiveCards(int layer) {
    auto it = layerMap.find(layer);
    if (it == layerMap.end()) return;
    for (auto& [cell, tile] : it->second) {
        const Root_Node::State s = tile->getState();
        if (s == Root_Node::Dying || s == Root_Node::Dead) continue;
        if (isBeCovered(tile)) tile->doInactive();
        else tile->doActive();
        updateTypeMap(tile);
    }
}

void Model::removeCard(Card* tile, bool withNeighbours) {
    if (!tile) return;
    const ZGrid3D a = tile->getGrid3D();
    if (withNeighbours) {
        // Among plain tiles the neighbour rule only clears the walk marks.
        std::vector<Card*> around;
        findAroundCards(tile, around);
        for (Card* n : around) n->setCheckMark(false);
    }
    tipTimer = 0;
    clearTipCardsFor(tile);
    removeCardAllMap(tile);

    bool moved = false;
    auto layer = layerMap.find(a.z);
    for (const ZGrid3D& offset : tile->getGrids()) {
        const ZGrid3D c(a.x + offset.x, a.y + offset.y, a.z);
        if (layer != layerMap.end()) layer->second.erase(c);
        if (c.x == left || c.x == right) {
            if (removeBorderCard(c.x == left ? ZDirection::Left : ZDirection::Right, c)) moved = true;
        }
        if (c.y == up && removeBorderCard(ZDirection::Up, c)) moved = true;
        else if (c.y == down && removeBorderCard(ZDirection::Down, c)) moved = true;
        for (int t = c.z - 1; t >= 1; --t) {
            auto below = layerMap.find(t);
            if (below == layerMap.end()) continue;
            auto hit = below->second.find(ZGrid3D(c.x, c.y, t));
            if (hit == below->second.end()) continue;
            Card* under = hit->second;
            if (under->isInactive() && !isBeCovered(under)) {
                under->doActive();
                updateTypeMap(under);
            }
        }
    }
    if (moved) autoScale();
}

void Model::clearTipCardsFor(Card* tile) {
    if (tile->isType(Card::Poker)) {
        tipCards.clear();
        return;
    }
    for (Card* t : tipCards)
        if (t->isSameCard(tile)) {
            tipCards.clear();
            return;
        }
}

// --- look-ups

Card* Model::findTouchCard(const Vec2& point) const {
    if (!bgNode) return nullptr;
    const Vec2 local = bgNode->convertToNodeSpace(point);
    const ZGrid3D cell = Mgr_Game::vec2ToGrid3d(local, 0);
    for (int n = static_cast<int>(layerMap.size()); n >= 1; --n) {
        auto layer = layerMap.find(n);
        if (layer == layerMap.end()) continue;
        auto hit = layer->second.find(ZGrid3D(cell.x, cell.y, n));
        if (hit != layer->second.end()) return hit->second;
    }
    return nullptr;
}

Card* Model::findCard(const ZGrid3D& cell, const CellMap& cells) {
    auto it = cells.find(cell);
    return it == cells.end() ? nullptr : it->second;
}

namespace {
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

void Model::findAroundCards(Card* tile, std::vector<Card*>& out) const {
    if (!tile) return;
    for (ZDirection d : {ZDirection::Left, ZDirection::Up, ZDirection::Right, ZDirection::Down})
        if (Card* n = findCard(tile, d)) out.push_back(n);
}

bool Model::isAloneCard(Card* tile) const {
    std::vector<Card*> around;
    findAroundCards(tile, around);
    for (Card* n : around)
        if (!n->getLocked() && !n->isIceOrInsectOn()) return false;
    return true;
}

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
    if (c.x == left) return c.y == up ? ZDirection::LeftUp : c.y == down ? ZDirection::LeftDown : ZDirection::Left;
    if (c.x == right) return c.y == up ? ZDirection::RightUp : c.y == down ? ZDirection::RightDown : ZDirection::Right;
    if (c.y == up) return ZDirection::Up;
    if (c.y == down) return ZDirection::Down;
    return ZDirection::Inside;
}

ZDirection Model::checkBorderDir(const ZGrid3D& c, bool extend) {
    if (extend) {
        left = std::min(left, c.x);
        right = std::max(right, c.x);
        up = std::max(up, c.y);
        down = std::min(down, c.y);
    }
    return isBorderGrid3D(c);
}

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

bool Model::removeBorderCard(ZDirection d, const ZGrid3D& cell) {
    CellMap& line = borderMap[d];
    line.erase(cell);
    if (!line.empty()) return false;
    while (handleBorder(d)) {
    }
    return true;
}

bool Model::handleBorder(ZDirection d) {
    switch (d) {
    case ZDirection::Left:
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
    const int count = static_cast<int>(layerMap.size());
    for (int i = 1; i <= count; ++i) {
        auto layer = layerMap.find(i);
        if (layer == layerMap.end()) continue;
        const CellMap& cells = layer->second;
        if (cells.empty()) continue;
        if (column) {
            // Cells of one column lie together in the map (ordered by x, then y).
            for (auto it = cells.lower_bound(ZGrid3D(line, down, i)); it != cells.end(); ++it) {
                if (it->first.x != line || it->first.y > up) break;
                target[it->first] = it->second;
            }
        } else if (static_cast<std::size_t>(right - left + 1) <= cells.size()) {
            for (int j = left; j <= right; ++j)
                if (auto it = cells.find(ZGrid3D(j, line, i)); it != cells.end()) target[it->first] = it->second;
        } else {
            // A wide border over few cells: walk the cells instead.
            for (const auto& [cell, tile] : cells)
                if (cell.y == line && cell.x >= left && cell.x <= right) target[cell] = tile;
        }
    }
}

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
    if (changed) autoScale();
}

void Model::autoScale() {
    const float across = 7.0f / static_cast<float>(std::max(right, 1 - left));
    const float high = 8.0f / static_cast<float>(std::max(up, 1 - down));
    const float s = std::min({across, high, kMaxScale});
    if (!bgNode || bgNode->getScale() == s) return;
    bgNode->stopActionByTag(Card::kTagBoardScale);
    engine::Action* scale = engine::ScaleTo::create(0.2f, s);
    scale->setTag(Card::kTagBoardScale);
    bgNode->runAction(scale);
}

// --- the level build

namespace {
// Damaged documents must not make the build run for ever or overflow cells.
constexpr int kMaxLayers = 200;
constexpr int kMaxFaces = 64;
constexpr int kMaxAmount = 9000;
constexpr int kMaxCoordinate = 1000;

int clampTo(int v, int limit) { return std::clamp(v, -limit, limit); }
} // namespace

Vec2 Model::flyOffset(int direction) {
    switch (static_cast<ZDirection>(direction)) {
    case ZDirection::Left: return {-1400, 0};
    case ZDirection::Up: return {0, 2000};
    case ZDirection::Right: return {1400, 0};
    case ZDirection::Down: return {0, -2000};
    default: return Vec2::ZERO;
    }
}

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
    const int faceCount = std::clamp(g->realCardTypes(std::clamp(types, -kMaxFaces, kMaxFaces)), 0, kMaxFaces);
    layers = std::clamp(JsonTool::GetInt(doc, "layers", 0), 0, kMaxLayers);
    faces.clear();
    for (int i = 0; i < faceCount; ++i) faces.emplace_back(Card::Normal, g->getType(i));
    initNormalType(amount);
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
            if (cardMap.count(cell)) continue;
            Card* tile = Root_Object::borrowObject<Card>();
            if (!tile) continue;
            // 0..n inclusive, taken modulo n: the first entry comes up twice as often.
            const std::size_t n = deck.size();
            const std::size_t pick = static_cast<std::size_t>(engine::RandomHelper::random_int<std::size_t>(0, n)) % n;
            const ZType face = deck[pick];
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
            tile->init(face.type, face.index, true);
            tile->updateGrid3d(cell);
            addCardToMap(tile);
            deck.erase(deck.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    if (engine::Node* node = getLayerParent(z)) node->setPosition(flyOffset(flyDir));
    flyDir = nextFlyDir(flyDir);
}

Card* Model::randomGetCard(std::vector<Card*>& cards) {
    if (cards.empty()) return nullptr;
    // 0..n inclusive, taken modulo n: the first tile comes up twice as often.
    const std::size_t n = cards.size();
    const std::size_t pick = engine::RandomHelper::random_int<std::size_t>(0, n) % n;
    Card* tile = cards[pick];
    cards.erase(cards.begin() + static_cast<std::ptrdiff_t>(pick));
    return tile;
}

void Model::initSpecialCards(Card::Type kind, std::vector<Card*>& candidates, const rapidjson::Value& doc) {
    int n = std::min(JsonTool::GetInt(doc, Card::typeKey(kind), 0), kMaxAmount);
    while (n > 0 && !candidates.empty()) {
        Card* overlay = Root_Object::borrowObject<Card>();
        if (!overlay) return;
        overlay->init(kind, 0, true);
        Card* tile = randomGetCard(candidates);
        bool placed = true;
        switch (kind) {
        case Card::Ice:
        case Card::Insect:
            placed = !isAloneCard(tile);
            break;
        case Card::Box:
            if (n % 2) overlay->doOpen();
            else overlay->doClose();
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

// Pizza tiles are never dealt; the exchange with a fork below them belongs
// to the shuffle's swap.
void Model::correctCard() { pizzaCards.clear(); }

void Model::stepFlyIn() {
    if (layerIndex > layers) {
        changeState(game::InitCollectPanel);
        return;
    }
    if (engine::Node* node = getLayerParent(layerIndex))
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                                 engine::MoveTo::create(0.3f, Vec2::ZERO)));
    ++layerIndex;
}

void Model::showComboBar() {
    if (comboBar) comboBar->setPercent(comboTime * 100 / kComboSeconds);
}

void Model::initCollectPanel() {
    if (!collectNode) {
        engine::Node* node = UITool::loadCsb(kCollectFile);
        if (!node) {
            // Without the prefab the tray still works: a bare panel holds its tiles.
            node = engine::Node::create();
            if (engine::Node* panel = engine::Node::create()) {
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
        comboBar = dynamic_cast<engine::ui::LoadingBar*>(collectPanel->seekByName("ComboBar"));
        addButton = dynamic_cast<engine::ui::Widget*>(collectPanel->seekByName("Add"));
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

void Model::returnTiles(std::vector<Card*>& tiles) {
    std::vector<Card*> list;
    list.swap(tiles);
    for (Card* tile : list)
        if (!tile->isInPool()) tile->returnToPool();
}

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

    // Fingers still down let go of their tiles before the tiles go.
    releaseTouches();
    // Score labels still rising go back to their pool: the board is their only owner.
    std::vector<ScoreEffect*> rising;
    for (engine::Node* child : getChildren())
        if (auto* effect = dynamic_cast<ScoreEffect*>(child)) rising.push_back(effect);
    for (ScoreEffect* effect : rising) effect->returnToPool();
    faces.clear();
    faceAmounts.clear();
    deck.clear();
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

    returnTiles(recordCards);
    returnTiles(refreshCards);
    returnTiles(removeCards);
    returnTiles(returnCards);

    // A tile of several cells is met once per cell; and a tile whose kind
    // lists no cells is filed under its anchor only.
    std::vector<Card*> board;
    for (auto& [z, cells] : layerMap)
        for (auto& [cell, tile] : cells) board.push_back(tile);
    for (auto& [cell, tile] : cardMap) board.push_back(tile);
    layerMap.clear();
    cardMap.clear();
    for (Card* tile : board)
        if (!tile->isInPool()) tile->returnToPool();

    for (auto& display : dbAnims) {
        display->removeFromParent();
        display->dispose();
    }
    dbAnims.clear();
    updateWarning();
}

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

void Model::addReturnCard(Card* tile) {
    if (tile && std::find(returnCards.begin(), returnCards.end(), tile) == returnCards.end()) returnCards.push_back(tile);
}

void Model::removeReturnCard(Card* tile) { std::erase(returnCards, tile); }

// --- touch and the tray

void Model::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    Mgr_Game* g = flow();
    if (!g || !g->isPlaying()) return;
    for (engine::Touch* touch : touches) touchOn(touch);
}

void Model::onTouchesMoved(const std::vector<engine::Touch*>&, engine::Event*) {}

void Model::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    Mgr_Game* g = flow();
    if (!g || !g->isPlaying()) return;
    for (engine::Touch* touch : touches) touchOff(touch);
}

void Model::onTouchesCancelled(const std::vector<engine::Touch*>&, engine::Event*) {}

void Model::touchOn(engine::Touch* touch) {
    if (!touch) return;
    Card* tile = findTouchCard(touch->getLocation());
    if (!tile || !tile->canTouched(false)) return;
    tile->doTouch(true, Vec2::ZERO);
    if (touchMap.count(touch)) return;
    touch->retain();
    touchMap[touch] = tile;
}

void Model::touchOff(engine::Touch* touch) {
    if (!touch) return;
    Card* tile = findTouchCard(touch->getLocation());
    auto it = touchMap.find(touch);
    if (it == touchMap.end()) return;
    Card* pressed = it->second;
    if (tile && tile == pressed) touchOff(tile, false);
    // The entry may have gone while the tile was taken (a reset from inside).
    it = touchMap.find(touch);
    if (it == touchMap.end()) return;
    if (pressed) pressed->doTouch(false, Vec2::ZERO);
    touchMap.erase(it);
    touch->release();
}

void Model::touchOff(Card* tile, bool forced) {
    if (!tile) return;
    if (!forced) grow = true;
    // A face-down overlay turns up instead; ice, box, grass and insect hold the tile.
    if (Card* on = tile->visibleOn()) {
        if (!on->isType(Card::Back) && !on->isType(Card::Unknown)) return;
        if (!on->getOpened()) {
            tile->doFlip(true, on);
            return;
        }
    }
    if (collectCard(tile, forced)) {
        playSound(Sound::CardReset, 0.2f);
        removeCard(tile, true);
    }
    if (!forced) collected = true;
}

Vec2 Model::countPlacePos(int slot) { return {65.0f + 94.0f * static_cast<float>(slot), 105.0f}; }

int Model::findPlaceIndex(Card* tile) const {
    const int n = static_cast<int>(collectCards.size());
    for (int j = n - 1; j >= 0; --j)
        if (collectCards[static_cast<std::size_t>(j)]->isSameCard(tile)) return j + 1;
    return n;
}

bool Model::collectCard(Card* tile, bool emphasise) {
    if (!tile) return false;
    const int n = static_cast<int>(collectCards.size());
    if (placeCount - n < 1) return false;
    if (holdCard == tile) holdCard = nullptr;
    const int slot = findPlaceIndex(tile);
    tile->doActive();
    if (collectPanel) UITool::changeParent(tile, collectPanel);
    tile->doCollect(slot, countPlacePos(slot), emphasise);
    if (slot < n) {
        collectCards.insert(collectCards.begin() + slot, tile);
        replace = true;
    } else {
        collectCards.push_back(tile);
    }
    recordCard(tile);
    return true;
}

void Model::doReplaceCard(int from) {
    for (std::size_t j = static_cast<std::size_t>(std::max(from, 0)); j < collectCards.size(); ++j) {
        const int slot = static_cast<int>(j);
        if (collectCards[j]->needReplace(slot)) collectCards[j]->doReplace(slot, countPlacePos(slot));
    }
}

// --- matching, combo, score and the end of play

void Model::dealCollectCard() {
    bool changed = false;
    for (std::size_t i = 0; i < collectCards.size();) {
        Card* tile = collectCards[i];
        if (tile->getState() == Root_Node::Arrive) {
            const Vec2 p = dealEliminate(tile, static_cast<int>(i));
            if (p == Vec2::ZERO) {
                tile->setState(Root_Node::Take);
                changed = true;
            } else {
                playSound(Sound::Collect, 0.5f);
                updateCombo(true);
                dealScore(combo, p);
            }
        } else if (tile->getState() == Root_Node::Dead) {
            collectCards.erase(collectCards.begin() + static_cast<std::ptrdiff_t>(i));
            returnCard(tile);
            replace = true;
            changed = true;
            continue;
        }
        ++i;
    }
    if (replace) {
        replace = false;
        doReplaceCard(0);
    }
    if (changed) updateWarning();
}

Vec2 Model::dealEliminate(Card* tile, int slot) {
    std::vector<Card*> set{tile};
    for (int j = slot - 1; j >= 0 && set.size() < 3; --j) {
        Card* t = collectCards[static_cast<std::size_t>(j)];
        if (!t->canEliminate() || !t->isSameCard(tile)) break;
        set.push_back(t);
    }
    if (set.size() != 3) return Vec2::ZERO;
    Vec2 sum;
    for (Card* t : set) {
        t->doDying(0.1f, true);
        playDieEft(t, t->getParent());
        sum += t->getParent() ? t->getParent()->convertToWorldSpace(t->getPosition()) : t->getPosition();
    }
    return Vec2(sum.x / 3, sum.y / 3) + Vec2(0, 100);
}

void Model::updateCombo(bool match) {
    if (!match) {
        combo = 0;
        comboTime = 0;
        if (comboEft) comboEft->setVisible(false);
        showComboBar();
        return;
    }
    const int before = combo;
    combo = std::min(before + 1, kMaxCombo);
    comboTime = kComboSeconds;
    if (comboEft) {
        comboEft->setVisible(true);
        UITool::playAnimation(kComboFile, "show", comboEft);
        setNodeText(comboNum, std::to_string(combo));
    }
    playSound(Sound::ComboBase + combo, 0.5f);
    if (before + 1 == kMaxCombo)
        if (Mgr_Scene* scene = Mgr_Scene::getInstance()) scene->screenRibbon(10);
    showComboBar();
}

void Model::dealScore(int level, const Vec2& point) {
    if (level < 1 || level > kMaxCombo) return;
    if (Mgr_Game* g = flow())
        g->addScoreEffect(20 * level, 1.4f + 0.1f * static_cast<float>(level), point, "show", kScoreFonts[level - 1]);
}

void Model::addScoreEffect(int points, float scale, const Vec2& point, const std::string& clip, const std::string& font) {
    ScoreEffect* effect = Root_Object::borrowObject<ScoreEffect>();
    if (!effect) return;
    effect->setScale(scale);
    effect->setPosition(point);
    // Attached before it starts: a clip that is not there ends it at once,
    // and it must then leave the board, not stay on it from the pool.
    addChild(effect, 33);
    effect->init(points, clip, font);
}

void Model::updateWarning() {
    if (!warning) return;
    const int free = remaindPlace();
    if (free <= 1 && !warning->isVisible()) playSound(Sound::Warning, 0.5f);
    warning->setVisible(free < 2);
}

void Model::returnCard(Card* tile) {
    clearTipCardsFor(tile);
    std::erase(recordCards, tile);
    tile->returnToPool();
}

int Model::checkGameOver() const {
    const int s = levelState();
    if (remaindPlace() <= 0) {
        for (Card* t : collectCards)
            if (t->getState() != Root_Node::Take) return s;
        return game::GotoRevive;
    }
    if (!collectCards.empty()) return s;
    for (const auto& [z, cells] : layerMap)
        if (!cells.empty()) return s;
    return game::GotoWin;
}

void Model::gotoWin() { changeState(game::GotoSuc); }

void Model::stepPlay(float dt) {
    if (comboTime > 0) {
        comboTime -= dt;
        showComboBar();
    } else if (combo != 0) {
        combo = 0;
        comboTime = 0;
        if (comboEft) comboEft->setVisible(false);
        showComboBar();
    }
    const int s = checkGameOver();
    changeState(s);
    if (s == game::Playing) {
        tipTimer += dt;
        if (tipTimer >= kIdleHintSeconds) tipTimer = 0;
    }
}

// --- die effects

void Model::playDieEft(Card* tile, engine::Node* parent) {
    if (!tile) return;
    if (tile->isType(Card::Ice)) playSound(Sound::IceBreak, 0.5f);
    else if (tile->isType(Card::Pizza)) playSound(Sound::Die, 0.5f);

    namespace sk = engine::skeletal;
    engine::Node* effect = nullptr;
    auto listen = [this](sk::ArmatureDisplay* display) {
        display->setEventDispatcherEnabled(true);
        display->addDBEventListener(sk::EventObject::COMPLETE, [this, display](sk::EventObject*) { animListener(display); });
        dbAnims.emplace_back(display);
    };
    const rapidjson::Value* info = JsonTool::findMember(tile->getCardInfo(), "die_eft");
    if (!info) {
        sk::ArmatureDisplay* display = sk::ArmatureFactory::getInstance()->buildArmatureDisplay("StarBomb");
        if (!display) return;
        display->setScale(tile->getScale());
        if (sk::Animation* anim = display->getAnimation()) {
            anim->play("die", 1);
            anim->timeScale = 0.8f;
        }
        listen(display);
        effect = display;
    } else {
        const std::string type = JsonTool::GetString(*info, "type", "");
        const std::string file = JsonTool::GetString(*info, "file", "");
        const float scale = JsonTool::GetFloat(*info, "scale", 1.0f);
        const float timeScale = JsonTool::GetFloat(*info, "time_scale", 1.0f);
        if (type == "skeleton") {
            sk::ArmatureDisplay* display = sk::ArmatureFactory::getInstance()->buildArmatureDisplay(file);
            if (!display) return;
            display->setScale(scale);
            if (sk::Animation* anim = display->getAnimation())
                if (sk::AnimationState* play = anim->play("die", JsonTool::GetInt(*info, "loop", -1)))
                    play->timeScale = timeScale;
            listen(display);
            effect = display;
        } else if (type == "prefab") {
            engine::Node* layout = UITool::loadCsb(file);
            if (!layout) return;
            layout->setScale(scale);
            if (engine::ActionTimeline* timeline = engine::LayoutLoader::createTimeline(file)) {
                timeline->setTimeSpeed(timeScale);
                timeline->setLastFrameCallFunc([layout] { layout->removeFromParent(); });
                layout->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
            effect = layout;
        } else if (type == "fx") {
            effect = UITool::createPsq(file, true);
            if (!effect) return;
        } else {
            return;
        }
    }
    if (parent) {
        effect->setPosition(tile->getPosition());
        parent->addChild(effect, 30);
    } else {
        effect->setPosition(tile->getParent() ? tile->getParent()->convertToWorldSpace(tile->getPosition())
                                              : tile->getPosition());
        addChild(effect, 30);
    }
}

void Model::animListener(engine::skeletal::ArmatureDisplay* display) {
    auto it = std::find_if(dbAnims.begin(), dbAnims.end(), [display](const auto& d) { return d.get() == display; });
    if (it == dbAnims.end()) return;
    engine::RefPtr<engine::skeletal::ArmatureDisplay> keep = *it;
    dbAnims.erase(it);
    display->removeFromParent();
    display->dispose();
}
