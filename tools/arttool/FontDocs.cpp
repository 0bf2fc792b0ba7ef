/*
 * Writes one small JSON document for each row of a fixed table, holding a face, a size, a colour
 * and an outline, and hands the text to Output under the row's name.
 */
#include "tools/arttool/FontDocs.h"

#include <string>

#include "tools/arttool/Json.h"
#include "tools/arttool/Output.h"

namespace art {

void FontDocs::generate(Output& out) {
    struct FontRow {
        const char* name;
        int size;
        int colour[3];
        int outline[4];
    };
    // lv green (levels and scores), lan blue, hong red, huang yellow, zi purple.
    const FontRow rows[] = {
        {"lv", 44, {120, 220, 70}, {30, 80, 20, 3}},
        {"lan", 40, {90, 175, 255}, {20, 50, 110, 3}},
        {"hong", 40, {255, 90, 80}, {110, 20, 20, 3}},
        {"huang", 44, {255, 215, 60}, {120, 70, 0, 3}},
        {"zi", 40, {190, 120, 255}, {60, 20, 110, 3}},
    };
    for (const FontRow& s : rows) {
        rapidjson::Document d(rapidjson::kObjectType);
        auto& a = d.GetAllocator();
        // The face is named without the ".ttf" that FontCache::kBold carries.
        Json::set(d, "face", "DejaVuSans-Bold", a);
        Json::set(d, "size", s.size, a);
        // Int items select the int overload of Json::array, so the components are stored as
        // integers from the start.
        Json::set(d, "color", Json::array({s.colour[0], s.colour[1], s.colour[2]}, a), a);
        Json::set(d, "outline", Json::array({s.outline[0], s.outline[1], s.outline[2], s.outline[3]}, a), a);
        out.writeText(std::string("font/") + s.name + ".json", Json::text(d));
    }
}

} // namespace art
