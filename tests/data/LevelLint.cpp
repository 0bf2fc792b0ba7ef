#include "LevelLint.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "platform/io/JsonFields.h"
#include "platform/base/RapidJson.h"

namespace tt_test {

namespace {

// The box the board shows at full scale, and the border it starts from.
constexpr int kLeft = -6, kRight = 7, kDown = -7, kUp = 8;
constexpr int kMaxExtraFaces = 3;  // faces the player's day adds
constexpr int kMaxFaces = 25;      // the shuffled face order

const rapidjson::Value* intMember(const rapidjson::Value& obj, const char* key) {
    const rapidjson::Value* v = engine::JsonFields::member(obj, key);
    return v && v->IsInt() ? v : nullptr;
}

struct Tile {
    int x, y, z;
};

} // namespace

LevelLint::LevelLint(std::vector<Cell> footprint) : _footprint(std::move(footprint)) {}

std::vector<LevelLint::Cell> LevelLint::footprintFrom(const std::string& cardInfo) {
    rapidjson::Document doc;
    std::vector<Cell> cells;
    if (engine::JsonFields::parseObject(cardInfo, doc)) {
        const rapidjson::Value* normal = engine::JsonFields::member(doc, "normal");
        const rapidjson::Value* grid = normal ? engine::JsonFields::member(*normal, "grid") : nullptr;
        if (grid && grid->IsArray())
            for (const auto& c : grid->GetArray()) {
                    if (!c.IsObject()) continue;
                    const auto* x = intMember(c, "x");
                    const auto* y = intMember(c, "y");
                    cells.emplace_back(x ? x->GetInt() : 0, y ? y->GetInt() : 0);
            }
    }
    if (cells.empty()) cells = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    return cells;
}

long LevelLint::steadyScore(int tiles) {
    long total = 0;
    for (long m = 1; m <= tiles / 3; ++m) total += 20 * std::min(m, 5L);
    return total;
}

long LevelLint::slowScore(int tiles) { return 20L * (tiles / 3); }

std::vector<std::string> LevelLint::check(const std::string& text, Level* level) const {
    std::vector<std::string> faults;
    rapidjson::Document parsed;
    if (!engine::JsonFields::parseObject(text, parsed)) return {"does not parse as a JSON object"};
    const rapidjson::Value& doc = parsed;

    const auto* amountV = intMember(doc, "amount");
    const auto* typesV = intMember(doc, "types");
    const auto* scoreV = intMember(doc, "score");
    const auto* layersV = intMember(doc, "layers");
    if (!amountV || !typesV || !scoreV || !layersV) return {"types, amount, score or layers missing or not an int"};
    const int amount = amountV->GetInt(), types = typesV->GetInt(), score = scoreV->GetInt(), layers = layersV->GetInt();

    // Layers 1..n, each a non-empty array whose elements say their layer; an
    // array past n would never be dealt.
    std::vector<Tile> tiles;
    if (layers < 1) faults.push_back("no layers");
    for (int k = 1; k <= std::max(layers, 0); ++k) {
        const std::string key = "layer_" + std::to_string(k);
        const rapidjson::Value* array = engine::JsonFields::member(doc, key.c_str());
        if (!array || !array->IsArray() || array->Empty()) {
            faults.push_back(key + " missing or empty");
            continue;
        }
        for (const auto& e : array->GetArray()) {
            const auto* x = e.IsObject() ? intMember(e, "x") : nullptr;
            const auto* y = e.IsObject() ? intMember(e, "y") : nullptr;
            const auto* z = e.IsObject() ? intMember(e, "z") : nullptr;
            if (!x || !y || !z) {
                faults.push_back(key + " holds an element without int x, y, z");
                continue;
            }
            if (z->GetInt() != k) faults.push_back(key + " holds an element with z " + std::to_string(z->GetInt()));
            tiles.push_back({x->GetInt(), y->GetInt(), k});
        }
    }
    for (const auto& m : doc.GetObject()) {
        const std::string key = m.name.GetString();
        if (key.rfind("layer_", 0) == 0 && std::atoi(key.c_str() + 6) > layers) faults.push_back(key + " lies past \"layers\"");
    }

    // The deal takes one deck entry per element and the deck is whole
    // triples of the faces, however many the player's day adds: every face
    // comes out a multiple of three exactly when the two counts agree.
    const int deck = 3 * ((amount + 2) / 3);
    if (amount < 1) faults.push_back("amount below 1");
    if (static_cast<int>(tiles.size()) != deck)
        faults.push_back(std::to_string(tiles.size()) + " elements for a deck of " + std::to_string(deck));
    if (types < 1 || types + kMaxExtraFaces > kMaxFaces) faults.push_back("types " + std::to_string(types) + " out of range");

    // Cells: no two tiles of a layer share one; upper tiles lie on the layer
    // below; everything within the box at full scale.
    std::map<std::tuple<int, int, int>, int> owner;  // (z, x, y) -> tile
    int left = 1 << 30, right = -(1 << 30), down = 1 << 30, up = -(1 << 30);
    for (std::size_t i = 0; i < tiles.size(); ++i)
        for (const Cell& c : _footprint) {
            const int x = tiles[i].x + c.first, y = tiles[i].y + c.second;
            left = std::min(left, x);
            right = std::max(right, x);
            down = std::min(down, y);
            up = std::max(up, y);
            if (!owner.emplace(std::make_tuple(tiles[i].z, x, y), static_cast<int>(i)).second)
                faults.push_back("tiles overlap at (" + std::to_string(x) + ", " + std::to_string(y) + ") in layer_" +
                                 std::to_string(tiles[i].z));
        }
    auto occupied = [&](int z, int x, int y) { return owner.count(std::make_tuple(z, x, y)) != 0; };
    for (const Tile& t : tiles) {
        if (t.z == 1) continue;
        bool rests = false;
        for (const Cell& c : _footprint) rests = rests || occupied(t.z - 1, t.x + c.first, t.y + c.second);
        if (!rests) faults.push_back("a tile of layer_" + std::to_string(t.z) + " rests on nothing");
    }
    if (!tiles.empty() && (left < kLeft || right > kRight || down < kDown || up > kUp))
        faults.push_back("tiles outside the box the board shows at full scale");

    // The border is the extent the tiles occupy.
    const rapidjson::Value* border = engine::JsonFields::member(doc, "border");
    if (!border || !border->IsObject()) {
        faults.push_back("border missing");
    } else if (!tiles.empty()) {
        const std::pair<const char*, int> sides[] = {{"left", left}, {"right", right}, {"up", up}, {"down", down}};
        for (const auto& [key, want] : sides) {
            const auto* v = intMember(*border, key);
            if (!v || v->GetInt() != want) faults.push_back(std::string("border ") + key + " is not " + std::to_string(want));
        }
    }

    // Peel the board the way play uncovers it: a tile is covered while any
    // of its cells is taken in one of the layers above, searched upwards
    // while their numbers follow on. Every tile has to come free.
    std::set<int> alive;
    for (std::size_t i = 0; i < tiles.size(); ++i) alive.insert(static_cast<int>(i));
    std::set<int> layerNumbers;
    for (const Tile& t : tiles) layerNumbers.insert(t.z);
    while (!alive.empty()) {
        std::vector<int> open;
        for (int i : alive) {
            const Tile& t = tiles[static_cast<std::size_t>(i)];
            bool covered = false;
            for (int z = t.z + 1; layerNumbers.count(z) && !covered; ++z)
                for (const Cell& c : _footprint) {
                    auto o = owner.find(std::make_tuple(z, t.x + c.first, t.y + c.second));
                    covered = covered || (o != owner.end() && alive.count(o->second));
                }
            if (!covered) open.push_back(i);
        }
        if (open.empty()) {
            faults.push_back(std::to_string(alive.size()) + " tiles can never be uncovered");
            break;
        }
        for (int i : open) alive.erase(i);
    }

    // Only plain tiles are dealt; every special count stays 0.
    for (const char* key : {"ice", "back", "unknown", "grass", "box", "insect", "pizza", "color", "missile", "poker", "poker_type"}) {
        const rapidjson::Value* v = engine::JsonFields::member(doc, key);
        if (v && !(v->IsInt() && v->GetInt() == 0)) faults.push_back(std::string(key) + " is not 0");
    }

    // Target 2 x score: slow play earns a star, steady play three.
    const long target = 2L * score;
    const int dealt = static_cast<int>(tiles.size());
    if (score < 1) faults.push_back("score below 1");
    if (slowScore(dealt) * 100 < 33 * target) faults.push_back("slow play misses the first star");
    if (steadyScore(dealt) * 100 < 99 * target) faults.push_back("steady play misses the third star");

    if (level) *level = {dealt, layers, types, score};
    return faults;
}

} // namespace tt_test
