/*
 * Turns JSON font descriptions into FontDescription values and remembers each result. load tries
 * the cache first, then reads the file and hands its text to parse, which skips fields it cannot
 * use.
 */
#include "platform/scene/FontDescription.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "platform/io/AssetReader.h"
#include "platform/io/JsonFields.h"

namespace engine {

namespace {

constexpr float kMaxSize = 1000;
constexpr float kMaxOutline = 64;

std::unordered_map<std::string, FontDescription>& cache() {
    static std::unordered_map<std::string, FontDescription> c;
    return c;
}

// Compares backwards from the end. Only s is lowered, so tail must be lower case: "A.TTF" matches
// ".ttf".
bool endsWith(const std::string& s, const char* tail) {
    const std::string t(tail);
    if (s.size() < t.size()) return false;
    return std::equal(t.rbegin(), t.rend(), s.rbegin(), [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

// Adding 0.5 before the cast rounds to nearest: 127.6 becomes 128. Channels must lie in 0 to 255.
Color3B toColor(const float* c) {
    return {static_cast<unsigned char>(c[0] + 0.5f), static_cast<unsigned char>(c[1] + 0.5f),
            static_cast<unsigned char>(c[2] + 0.5f)};
}

}  // namespace

FontDescription FontDescription::parse(const std::string& text, const std::string& fntName) {
    FontDescription d;
    rapidjson::Document doc;
    // Text that is not a JSON object returns with found untouched; past this point a bad field no
    // longer affects it.
    if (!JsonFields::parseObject(text, doc)) return d;
    d.found = true;

    const std::string face = JsonFields::string(doc, "face", "");
    if (!face.empty()) {
        d.face = face;
        // Only a face with a font file ending sets file; one starting with a slash is used as it
        // is.
        if (endsWith(face, ".ttf") || endsWith(face, ".otf") || endsWith(face, ".ttc"))
            d.file = face.front() == '/' ? face : AssetReader::folderOf(fntName) + face;
    }
    const float size = JsonFields::number(doc, "size", kDefaultSize);
    // Zero, negative, NaN and above-1000 sizes all fail this test and leave d.size alone.
    if (size > 0 && size <= kMaxSize) d.size = size;

    float c[4];
    if (JsonFields::channels(doc, "color", 3, c)) d.color = toColor(c);
    const rapidjson::Value* outline = JsonFields::member(doc, "outline");
    // The size check guards the read of element 3, the width, after the three colour channels.
    if (outline && outline->IsArray() && outline->Size() >= 4 && JsonFields::channels(doc, "outline", 3, c)) {
        float width = 0;
        if (JsonFields::toFloat((*outline)[3], width) && width > 0) {
            d.outline = true;
            d.outlineColor = toColor(c);
            d.outlineWidth = std::min(width, kMaxOutline);
        }
    }
    return d;
}

FontDescription FontDescription::load(const std::string& fntName) {
    const std::string key = AssetReader::fullPath(fntName);
    auto it = cache().find(key);
    if (it != cache().end()) return it->second;
    std::string text;
    FontDescription d;
    if (AssetReader::read(fntName, text)) d = parse(text, fntName);
    // A missing description is remembered too: labels are made often.
    cache().emplace(key, d);
    return d;
}

// The next load of any name reads its file again, even one remembered as missing.
void FontDescription::clearCache() { cache().clear(); }

} // namespace engine
