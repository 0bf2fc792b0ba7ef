/*
 * Edits the tiles of a level by touch and writes them out as JSON. placeTile and takeOut move a
 * tile into and out of layerMap, and during editing they also keep the total, the four border
 * lines and the board's zoom in step. A tile is stored under each cell it covers, so code that
 * counts, saves or frees tiles uses just the entry whose key equals the tile's own grid. loadGame
 * clears this state and rebuilds it from a document, and onUpdateA repeats that for a run of
 * levels.
 */
#include "game/UI_EditorLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "game/Card.h"
#include "game/Mgr_Game.h"
#include "platform/base/RapidJson.h"
#include "platform/io/FileUtils.h"
#include "platform/scene/Director.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Touch.h"
#include "platform/scene/actions/ScaleTo.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widget.h"
#include "scene/UITool.h"
#include "storage/JsonTool.h"

namespace {

const char* const kPanelFile = "prefabs/EidtorLevelPanel.csb";
const char* const kLineFile = "prefabs/Gridline.csb";
const char* const kLongPressKey = "UI_EditorLevel.longPress";
const char* const kSingleTapKey = "UI_EditorLevel.tap1";
const char* const kDoubleTapKey = "UI_EditorLevel.tap2";
constexpr int kHandZ = 100;
constexpr int kScaleTag = 1002;
// The reader takes no more layers than this.
constexpr int kMaxLayers = 200;
constexpr int kLastBatchLevel = 620;

// Damaged documents keep their numbers within what the board reads.
int onBoard(int v) { return std::clamp(v, -1000, 1000); }

const ZDirection kSides[] = {ZDirection::Left, ZDirection::Right, ZDirection::Up, ZDirection::Down};

// Fields of "LevelInfoPanel" whose "Text" child holds a number.
const char* const kFields[] = {"Score",     "Level",      "Type",      "IceCard",     "BackCard",
                               "UnknownCard", "GrassCard", "BoxCard",   "InsectCard",  "PizzaCard",
                               "ColorCard", "MissileCard", "Nest"};

// Document keys and the field each is read from, in write order after "ice".
struct Count {
    const char* key;
    const char* field;
};
// Saving and loading both walk this table, so a new row is written and read back without other
// changes. The names with a slash are not child names but keys that initFields fills separately.
const Count kCounts[] = {{"back", "BackCard"},     {"unknown", "UnknownCard"}, {"grass", "GrassCard"},
                         {"box", "BoxCard"},       {"insect", "InsectCard"},   {"pizza", "PizzaCard"},
                         {"color", "ColorCard"},   {"missile", "MissileCard"}, {"poker", "PokerCard/Amount"},
                         {"poker_type", "PokerCard/Type"}};

// One folder is shared by all editor instances and is built on first use.
std::string& saveFolderSetting() {
    static std::string folder;
    return folder;
}

} // namespace

UI_EditorLevel::~UI_EditorLevel() { resetGame(); }

// "maps" becomes "maps/", so a file name can be appended directly. An empty string stays empty,
// which makes getSaveFolder fall back to the writable path.
void UI_EditorLevel::setSaveFolder(const std::string& folder) {
    saveFolderSetting() = folder.empty() || folder.back() == '/' ? folder : folder + "/";
}

std::string UI_EditorLevel::getSaveFolder() {
    if (!saveFolderSetting().empty()) return saveFolderSetting();
    return engine::FileUtils::getInstance()->getWritablePath() + "editor/";
}

// Returns 0 for text that is not a level number: "120" gives 120, while "007", "12a" and an empty
// text give 0. The limit of four characters also keeps the sum far from overflow.
int UI_EditorLevel::levelNumberOf(const std::string& text) {
    // Digits only: no sign, space, path or suffix reaches the file name.
    if (text.empty() || text.size() > 4 || text.front() == '0') return 0;
    int n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= kMaxLevel ? n : 0;
}

// --- set-up

void UI_EditorLevel::initWidgets() {
    UI_Base::initWidgets();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 middle(screen.width / 2, screen.height / 2);
    engine::Sprite* bg = engine::Sprite::create("res/bg(1).jpg");
    bg->setPosition(middle);
    addChild(bg, -1);
    setTouchMode(TouchMode::ONE_BY_ONE);
    setTouchEnabled(true);
    board = engine::Node::create();
    board->setPosition(middle);
    addChild(board);
    initGrid();
    initFields();
    for (ZDirection side : kSides) borderMap[side];
}

void UI_EditorLevel::initGrid() {
    gridLines = engine::Node::create();
    // The lines lie one step below the current layer, over the layers beneath it. changeLayer and
    // loadGame repeat this whenever the layer changes.
    board->addChild(gridLines, layer - 1);
    const float c = Mgr_Game::kCellSize;
    for (int i = -15; i < 15; ++i)
        if (engine::Node* line = UITool::loadCsb(kLineFile)) {
            line->setRotation(90);
            line->setPosition(c * static_cast<float>(i), 0);
            gridLines->addChild(line);
        }
    for (int i = -20; i < 20; ++i)
        if (engine::Node* line = UITool::loadCsb(kLineFile)) {
            line->setPosition(0, c * static_cast<float>(i));
            gridLines->addChild(line);
        }
}

void UI_EditorLevel::initFields() {
    levelPanel = rootNode ? rootNode->seekByName("LevelPanel") : nullptr;
    engine::Node* info = rootNode ? rootNode->seekByName("LevelInfoPanel") : nullptr;
    if (!info) return;
    auto textOf = [](engine::Node* node) {
        return node ? dynamic_cast<engine::ui::Text*>(node->getChildByName("Text")) : nullptr;
    };
    // A missing widget is stored as null. field then returns null as it does for an unknown name,
    // and reading or writing such a field has no effect.
    for (const char* name : kFields) fields[name] = textOf(info->getChildByName(name));
    if (engine::Node* poker = info->getChildByName("PokerCard")) {
        fields["PokerCard/Amount"] = textOf(poker->getChildByName("Amount"));
        fields["PokerCard/Type"] = textOf(poker->getChildByName("Type"));
    }
    // The entries marked with # are labels that refreshLabels writes, and here the node itself is
    // the text and not a "Text" child.
    fields["#Layer"] = dynamic_cast<engine::ui::Text*>(info->getChildByName("Layer"));
    fields["#Amount"] = dynamic_cast<engine::ui::Text*>(info->getChildByName("Amount"));
    gridBtn = info->getChildByName("IsGrid");
}

void UI_EditorLevel::onEnterUICallback() {
    UI_Base::onEnterUICallback();
    if (rootNode) rootNode->setLocalZOrder(100);
    const std::string& data = getFromUiIntent().data;
    // Missing or unusable data opens level 1, since levelNumberOf answers 0 for it.
    loadGame(data.empty() ? 1 : std::max(1, levelNumberOf(data)));
}

// --- fields

engine::ui::Text* UI_EditorLevel::field(const char* name) const {
    auto it = fields.find(name);
    return it == fields.end() ? nullptr : it->second;
}

std::string UI_EditorLevel::fieldText(const char* name) const {
    engine::ui::Text* text = field(name);
    return text ? text->getString() : std::string();
}

int UI_EditorLevel::fieldNumber(const char* name) const {
    // A field that is no number counts 0, as an empty one does.
    const std::string text = fieldText(name);
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    // Trailing text is accepted, so "12a" counts as 12. A number too long for strtol comes back as
    // its largest value and is dropped by the upper limit.
    if (end == text.c_str() || n < 0 || n > 1000000) return 0;
    return static_cast<int>(n);
}

void UI_EditorLevel::setField(const char* name, int value) { setField(name, std::to_string(value)); }

void UI_EditorLevel::setField(const char* name, const std::string& value) {
    if (engine::ui::Text* text = field(name)) text->setString(value);
}

void UI_EditorLevel::refreshLabels() {
    auto it = layerMap.find(layer);
    int onLayer = 0;
    if (it != layerMap.end())
        for (const auto& [cell, tile] : it->second) onLayer += tile->getGrid3D() == cell ? 1 : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%d-%d", layer, topLayer);
    setField("#Layer", text);
    std::snprintf(text, sizeof text, "%d-%d", onLayer, total);
    setField("#Amount", text);
}

// --- tiles

ZGrid3D UI_EditorLevel::cellAt(const engine::Vec2& point) const {
    return Mgr_Game::vec2ToGrid3d(board->convertToNodeSpace(point), layer);
}

// Finds a tile by any cell it covers, not only by the one it is anchored to.
Card* UI_EditorLevel::tileAt(const ZGrid3D& cell) const {
    auto it = layerMap.find(cell.z);
    if (it == layerMap.end()) return nullptr;
    auto found = it->second.find(cell);
    return found == it->second.end() ? nullptr : found->second;
}

Card* UI_EditorLevel::newTile(int face) {
    Card* tile = Root_Object::borrowObject<Card>();
    if (tile) tile->init(Card::Normal, face, true);
    return tile;
}

engine::Node* UI_EditorLevel::layerParent(int layerNumber) {
    // This is a reference into the map, so assigning to it below also stores the new node. The
    // layer number is its z-order, which draws higher layers over lower ones.
    engine::Node*& parent = layerParents[layerNumber];
    if (!parent) {
        parent = engine::Node::create();
        board->addChild(parent, layerNumber);
    }
    return parent;
}

// Each cell the tile would cover has to be free. A tile in hand is not in layerMap and so cannot
// block itself.
bool UI_EditorLevel::canPlace(const Card* tile) const {
    const ZGrid3D& at = tile->getGrid3D();
    for (const ZGrid3D& offset : tile->getGrids())
        if (tileAt(at + offset)) return false;
    return true;
}

void UI_EditorLevel::addCardToOtherMap(Card* tile, CellMap& map) {
    for (const ZGrid3D& offset : tile->getGrids()) map[tile->getGrid3D() + offset] = tile;
}

// Loading passes false for borders, because the total and the borders then come from the document
// and the lines are collected once at the end. An edit passes true and updates them tile by tile.
void UI_EditorLevel::placeTile(Card* tile, bool borders) {
    const ZGrid3D& at = tile->getGrid3D();
    UITool::changeParent(tile, layerParent(at.z));
    tile->setPosition(Mgr_Game::grid3dToVec2(at));
    // Tiles further right or lower down are drawn over their neighbours: (2, -3) gets 105 and (2,
    // 3) gets 99.
    tile->setLocalZOrder(at.x - at.y + 100);
    addCardToOtherMap(tile, layerMap[at.z]);
    if (!borders) return;
    ++total;
    for (const ZGrid3D& offset : tile->getGrids()) followBorders(at + offset, tile);
    autoScale();
}

// The cells to erase are worked out from the tile's current grid, so this must run before
// updateGrid3d gives it a new one.
void UI_EditorLevel::takeOut(Card* tile) {
    const ZGrid3D& at = tile->getGrid3D();
    CellMap& cells = layerMap[at.z];
    for (const ZGrid3D& offset : tile->getGrids()) cells.erase(at + offset);
    --total;
    std::vector<ZDirection> emptied;
    for (auto& [side, line] : borderMap) {
        bool had = false;
        // The erase stands before the || so that it runs for each cell. With had first, the
        // remaining cells would stay in the line after the first hit.
        for (const ZGrid3D& offset : tile->getGrids()) had = line.erase(at + offset) > 0 || had;
        // Only a side that this tile emptied may shrink. The shrinking waits until the loop is
        // over and the tile has left all the lines.
        if (had && line.empty()) emptied.push_back(side);
    }
    for (ZDirection side : emptied) shrinkSide(side);
    autoScale();
}

void UI_EditorLevel::removeTile(Card* tile) {
    takeOut(tile);
    tile->returnToPool();
    refreshLabels();
}

void UI_EditorLevel::dropInHand() {
    if (!inHand) return;
    inHand->returnToPool();
    inHand = nullptr;
}

// --- borders

ZDirection UI_EditorLevel::checkBorderDir(const ZGrid3D& cell, bool update) {
    const bool l = cell.x <= left, r = cell.x >= right, d = cell.y <= down, u = cell.y >= up;
    if (update) {
        if (l) left = cell.x;
        if (r) right = cell.x;
        if (d) down = cell.y;
        if (u) up = cell.y;
    }
    if (l && u) return ZDirection::LeftUp;
    if (r && u) return ZDirection::RightUp;
    if (r && d) return ZDirection::RightDown;
    if (l && d) return ZDirection::LeftDown;
    if (l) return ZDirection::Left;
    if (r) return ZDirection::Right;
    if (u) return ZDirection::Up;
    if (d) return ZDirection::Down;
    return ZDirection::Inside;
}

void UI_EditorLevel::followBorders(const ZGrid3D& cell, Card* tile) {
    struct Side {
        ZDirection side;
        // Bound to the border member itself, so assigning to line moves the border.
        int& line;
        int value;
        bool beyond;
        bool out;
    };
    Side sides[] = {{ZDirection::Left, left, cell.x, cell.x <= left, cell.x < left},
                    {ZDirection::Right, right, cell.x, cell.x >= right, cell.x > right},
                    {ZDirection::Down, down, cell.y, cell.y <= down, cell.y < down},
                    {ZDirection::Up, up, cell.y, cell.y >= up, cell.y > up}};
    for (Side& s : sides) {
        if (!s.beyond) continue;
        // A cell beyond the border starts a new line, because the old cells are no longer
        // outermost. With right = 5, a cell at x = 6 empties the line and moves right to 6, and a
        // second cell at x = 6 simply joins it.
        if (s.out) borderMap[s.side].clear();
        s.line = s.value;
        borderMap[s.side][cell] = tile;
    }
}

// Gathers covered cells from all layers and adds to the line without clearing it, so the callers
// hand it an empty one.
void UI_EditorLevel::collectLine(ZDirection side) {
    CellMap& line = borderMap[side];
    for (auto& [z, cells] : layerMap)
        for (auto& [cell, tile] : cells) {
            const bool on = (side == ZDirection::Left && cell.x == left) || (side == ZDirection::Right && cell.x == right) ||
                            (side == ZDirection::Down && cell.y == down) || (side == ZDirection::Up && cell.y == up);
            if (on) line[cell] = tile;
        }
}

// Steps the border inward until a line holds a tile or the default is reached, and that default
// also ends the loop on an empty board. With right at kRight + 2 and the outermost tile at kRight
// + 1, one step is enough.
void UI_EditorLevel::shrinkSide(ZDirection side) {
    CellMap& line = borderMap[side];
    while (line.empty()) {
        switch (side) {
        case ZDirection::Left:
            if (left >= kLeft) return;
            ++left;
            break;
        case ZDirection::Right:
            if (right <= kRight) return;
            --right;
            break;
        case ZDirection::Down:
            if (down >= kDown) return;
            ++down;
            break;
        case ZDirection::Up:
            if (up <= kUp) return;
            --up;
            break;
        default: return;
        }
        collectLine(side);
    }
}

void UI_EditorLevel::autoScale() {
    if (!board) return;
    // Each axis is scaled by its longer half, and the smaller scale wins so that both fit. With
    // left = -13 and right = 7 the longer half is 14, which gives 7 / 14 = 0.5.
    const float scale = std::min(7.0f / static_cast<float>(std::max(1 - left, right)),
                                 8.0f / static_cast<float>(std::max(1 - down, up)));
    if (scale == board->getScale()) return;
    // A zoom still running would keep pulling towards its old scale, so it is stopped by tag
    // before the new one starts.
    board->stopActionByTag(kScaleTag);
    engine::Action* zoom = engine::ScaleTo::create(0.3f, scale);
    zoom->setTag(kScaleTag);
    board->runAction(zoom);
}

// --- layers

void UI_EditorLevel::updateLayerCard(int layerNumber, bool shown) {
    auto it = layerParents.find(layerNumber);
    if (it != layerParents.end()) it->second->setVisible(shown);
}

void UI_EditorLevel::changeLayer(int to) {
    // The tile in hand carries the face and the grid of the layer being left, so it is not taken
    // along.
    dropInHand();
    // Going down hides the layer left behind, which would cover the one now edited. Going up
    // leaves the lower layers in view.
    if (to < layer) updateLayerCard(layer, false);
    layer = to;
    layerParent(layer)->setVisible(true);
    if (gridLines) gridLines->setLocalZOrder(layer - 1);
    topLayer = std::max(topLayer, layer);
    refreshLabels();
}

// --- touch

bool UI_EditorLevel::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (uiState != UIState::Idle || !touch) return false;
    touching = true;
    touchPoint = touch->getLocation();
    pressTime = 0;
    schedule([this](float dt) { onLongPress(dt); }, kLongPressKey);
    const ZGrid3D cell = cellAt(touchPoint);
    // Over a tile nothing is created, as the touch may become a tap or a long press. A tile still
    // in hand from an earlier touch is used again.
    if (tileAt(cell) || inHand) return true;
    inHand = newTile(layer);
    if (!inHand) return true;
    // The grid is set at once, so a release without any movement can already place the tile.
    inHand->updateGrid3d(cell);
    board->addChild(inHand, kHandZ);
    inHand->setPosition(board->convertToNodeSpace(touchPoint));
    return true;
}

void UI_EditorLevel::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touch) return;
    moved = true;
    if (!inHand) return;
    inHand->updateGrid3d(cellAt(touch->getLocation()));
    inHand->setPosition(inHand->getParent()->convertToNodeSpace(touch->getLocation()));
}

void UI_EditorLevel::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // If a cell is taken the tile is not placed and stays in hand, where the next touch goes on
    // dragging it.
    if (inHand && canPlace(inHand)) {
        placeTile(inHand, true);
        inHand = nullptr;
        refreshLabels();
    }
    touching = false;
    pressTime = 0;
    unschedule(kLongPressKey);
    if (longPressed) {
        longPressed = false;
        taps = 0;
    } else if (moved) {
        moved = false;
    } else if (touch) {
        onTap(touch->getLocation());
    }
}

void UI_EditorLevel::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

void UI_EditorLevel::onTap(const engine::Vec2& point) {
    touchPoint = point;
    ++taps;
    if (taps == 1) {
        // The two timers have separate keys, so a second tap does not replace the first timer. If
        // that one fires with taps at 2, it leaves the count alone.
        scheduleOnce([this](float) { taps = taps == 1 ? 0 : taps; }, kTapWindow, kSingleTapKey);
    } else if (taps == 2) {
        // The second tap does not act at once but waits one more window. A third tap in that time
        // sets the count to 0, and the timer then finds no double tap.
        scheduleOnce(
            [this](float) {
                if (taps == 2) onDoubleClick(touchPoint);
                taps = 0;
            },
            kTapWindow, kDoubleTapKey);
    } else {
        taps = 0;
    }
}

void UI_EditorLevel::onDoubleClick(const engine::Vec2& point) {
    if (Card* tile = tileAt(cellAt(point))) removeTile(tile);
}

void UI_EditorLevel::onLongPress(float dt) {
    if (!touching || longPressed) {
        pressTime = 0;
        return;
    }
    pressTime += dt;
    if (pressTime < kLongPress) return;
    // Set even when there is no tile to lift, so that the release of a long press is not taken for
    // a tap.
    longPressed = true;
    Card* tile = inHand ? nullptr : tileAt(cellAt(touchPoint));
    if (!tile) return;
    // Its cells are freed before the tile goes into the hand, so it can be put back where it was.
    takeOut(tile);
    UITool::changeParent(tile, board, kHandZ);
    inHand = tile;
    refreshLabels();
}

// --- buttons

void UI_EditorLevel::onTEnd(Widget* widget) {
    if (!widget) return;
    const std::string& name = widget->getName();
    if (name == "BackBtn") {
        onExitUI("exit");
    } else if (name == "UpBtn") {
        auto it = layerMap.find(layer);
        // A new layer can be opened only from one that has tiles. The cell map may remain after
        // its last tile is gone, hence the test for empty.
        if (it != layerMap.end() && !it->second.empty() && layer < kMaxLayers) changeLayer(layer + 1);
    } else if (name == "DownBtn") {
        if (layer > 1) changeLayer(layer - 1);
    } else if (name == "LevelPanel") {
        levelPanelShown = !levelPanelShown;
        UITool::playAnimation(kPanelFile, levelPanelShown ? "show" : "hide", levelPanel);
    } else if (name == "IsGrid") {
        const bool shown = gridLines && !gridLines->isVisible();
        if (gridLines) gridLines->setVisible(shown);
        if (auto* button = dynamic_cast<Widget*>(gridBtn)) button->setBright(shown);
    } else if (name == "SaveBtn") {
        saveGame();
    }
}

// --- documents

bool UI_EditorLevel::saveGame() {
    const int level = levelNumberOf(fieldText("Level"));
    if (!level) return false;
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    auto put = [&doc, &a](const char* key, int value) {
        // The key is copied into the document's allocator, so the document does not depend on the
        // caller's string.
        doc.AddMember(rapidjson::Value(key, a), rapidjson::Value(value), a);
    };
    const int types = fieldNumber("Type");
    // An empty or zero field takes a default: 7 types here, and 5 points per tile for the score
    // below, so 30 tiles give 150.
    put("types", types ? types : 7);
    put("amount", total);
    const int score = fieldNumber("Score");
    put("score", score ? score : total * 5);
    // Ice is left out when it is 0, whereas the counts of the table are written even then. The
    // reader takes a missing value as 0.
    if (const int ice = fieldNumber("IceCard")) put("ice", ice);
    for (const Count& c : kCounts) put(c.key, fieldNumber(c.field));
    rapidjson::Value border(rapidjson::kObjectType);
    border.AddMember("left", left, a);
    border.AddMember("right", right, a);
    border.AddMember("up", up, a);
    border.AddMember("down", down, a);
    doc.AddMember("border", border, a);
    // The reader walks layers 1 to "layers" and takes a missing array as an
    // empty layer, so "layers" is the highest layer with tiles: a skipped
    // layer number must not hide the layers above it.
    int highest = 0;
    for (const auto& [z, cells] : layerMap) {
        rapidjson::Value list(rapidjson::kArrayType);
        for (const auto& [cell, tile] : cells) {
            if (!(tile->getGrid3D() == cell)) continue;
            rapidjson::Value at(rapidjson::kObjectType);
            at.AddMember("x", cell.x, a);
            at.AddMember("y", cell.y, a);
            at.AddMember("z", z, a);
            list.PushBack(at, a);
        }
        if (list.Empty()) continue;
        // This keeps the last layer visited, so it relies on layerMap being walked in ascending
        // order.
        highest = z;
        doc.AddMember(rapidjson::Value(("layer_" + std::to_string(z)).c_str(), a), list, a);
    }
    put("layers", highest);
    const std::string folder = getSaveFolder();
    std::error_code ec;
    // The error code keeps a failure here from throwing. A folder that could not be made shows up
    // as a failed write instead.
    std::filesystem::create_directories(folder, ec);
    return engine::FileUtils::getInstance()->writeStringToFile(
        JsonTool::docToString(doc), folder + "level_" + std::to_string(level) + ".json");
}

void UI_EditorLevel::resetGame() {
    dropInHand();
    // Tiles are gathered first, one entry per tile, so that a tile covering several cells goes
    // back to the pool once.
    std::vector<Card*> tiles;
    for (auto& [z, cells] : layerMap)
        for (auto& [cell, tile] : cells)
            if (tile->getGrid3D() == cell) tiles.push_back(tile);
    for (Card* tile : tiles) tile->returnToPool();
    layerMap.clear();
    for (auto& [side, line] : borderMap) line.clear();
    for (auto& [z, parent] : layerParents) parent->removeFromParent();
    layerParents.clear();
    layer = topLayer = 1;
    total = 0;
    left = kLeft;
    right = kRight;
    down = kDown;
    up = kUp;
}

// Without a file the board stays empty at layer 1 with the default borders, 6 types and a score of
// 0.
void UI_EditorLevel::loadGame(int level) {
    resetGame();
    char path[48];
    std::snprintf(path, sizeof path, "levels/level_%d.json", level);
    int types = 6;
    if (engine::FileUtils::getInstance()->isFileExist(path)) {
        rapidjson::Document doc;
        JsonTool::loadJson(path, doc);
        // A missing or zero count still gives one layer, and a huge one is cut so that the loop
        // below stays short.
        topLayer = std::clamp(JsonTool::GetInt(doc, "layers", 0), 1, kMaxLayers);
        if (const rapidjson::Value* b = JsonTool::findMember(doc, "border"); b && b->IsObject()) {
            left = onBoard(JsonTool::GetInt(*b, "left", left));
            right = onBoard(JsonTool::GetInt(*b, "right", right));
            up = onBoard(JsonTool::GetInt(*b, "up", up));
            down = onBoard(JsonTool::GetInt(*b, "down", down));
        }
        for (int z = 1; z <= topLayer; ++z) {
            const rapidjson::Value* list = JsonTool::findMember(doc, ("layer_" + std::to_string(z)).c_str());
            if (!list || !list->IsArray()) continue;
            for (const rapidjson::Value& at : list->GetArray()) {
                const ZGrid3D cell(onBoard(JsonTool::GetInt(at, "x", 0)), onBoard(JsonTool::GetInt(at, "y", 0)), z);
                // When two entries name the same cell the first one wins, and an entry whose cell
                // another tile already covers is skipped too.
                if (tileAt(cell)) continue;
                Card* tile = newTile(z);
                if (!tile) continue;
                tile->updateGrid3d(cell);
                board->addChild(tile);
                placeTile(tile, false);
            }
        }
        setField("IceCard", JsonTool::GetInt(doc, "ice", 0));
        for (const Count& c : kCounts) setField(c.field, JsonTool::GetInt(doc, c.key, 0));
        setField("Score", JsonTool::GetInt(doc, "score", 0));
        total = JsonTool::GetInt(doc, "amount", 0);
        types = JsonTool::GetInt(doc, "types", 6);
        // Editing goes on at the top, with every layer below it in view.
        layer = topLayer;
        if (gridLines) gridLines->setLocalZOrder(layer - 1);
    } else {
        setField("Score", "0");
    }
    setField("Level", level);
    setField("Type", types);
    refreshLabels();
    // The tiles were placed without touching the border lines, so these are filled now that the
    // borders are final.
    for (ZDirection side : kSides) collectLine(side);
    autoScale();
}

// --- batch walk

void UI_EditorLevel::onUpdateA(float) {
    if (uiState == UIState::CoverHide) {
        uiState = UIState::Busy;
        resetGame();
    } else if (uiState == UIState::Busy && batch) {
        loadGame(batchLevel);
        // The comparison uses the number just loaded, before the increment. After 619 the walk
        // goes on, and after 620 the state becomes Idle.
        uiState = batchLevel++ < kLastBatchLevel ? UIState::CoverHide : UIState::Idle;
    }
}
