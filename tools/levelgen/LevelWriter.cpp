/*
 * Turns a plan and its finished layout into one JSON string, streamed through a writer in output
 * order. The type count comes from the plan, while the tile count, score, border and layers are
 * taken from the layout, so they describe what was really built. One pass over the tiles finds the
 * border before a second one writes the layers.
 */
#include "tools/levelgen/LevelWriter.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "platform/base/RapidJson.h"

namespace levelgen {

std::string LevelWriter::write(const LevelPlan& plan, const Layout& layout) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    const int tiles = layout.tileCount();

    w.StartObject();
    w.Key("types");
    w.Int(plan.types);
    w.Key("amount");
    w.Int(tiles);
    w.Key("score");
    // Nine tiles make 3 matches: the slow limit is 6000 / 66 = 90 and the steady one 12000 / 198 =
    // 60, so 60 is written.
    w.Int(LevelPlan::halfTarget(tiles));
    // No special tiles or overlays are dealt; the counts say so explicitly.
    for (const char* key : {"back", "unknown", "grass", "box", "insect", "pizza", "color", "missile", "poker", "poker_type"}) {
        w.Key(key);
        w.Int(0);
    }

    // The extreme cells the tiles occupy; a tile covers its anchor and the
    // cells one to the right and one up.
    int left = INT_MAX, right = INT_MIN, down = INT_MAX, up = INT_MIN;
    for (const auto& l : layout.layers)
        for (const Tile& t : l) {
            left = std::min(left, t.x);
            right = std::max(right, t.x + 1);
            down = std::min(down, t.y);
            up = std::max(up, t.y + 1);
        }
    w.Key("border");
    w.StartObject();
    w.Key("left");
    w.Int(left);
    w.Key("right");
    w.Int(right);
    w.Key("up");
    w.Int(up);
    w.Key("down");
    w.Int(down);
    w.EndObject();

    char name[24];
    for (std::size_t k = 0; k < layout.layers.size(); ++k) {
        // Layer numbers start at 1, so index 0 becomes layer_1 and its tiles carry z 1.
        const int z = static_cast<int>(k) + 1;
        std::snprintf(name, sizeof name, "layer_%d", z);
        w.Key(name);
        w.StartArray();
        for (const Tile& t : layout.layers[k]) {
            w.StartObject();
            w.Key("x");
            w.Int(t.x);
            w.Key("y");
            w.Int(t.y);
            w.Key("z");
            w.Int(z);
            w.EndObject();
        }
        w.EndArray();
    }
    w.Key("layers");
    w.Int(static_cast<int>(layout.layers.size()));
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace levelgen
