#pragma once

#include <string>

#include "platform/base/Geometry.h"

namespace engine {

// How a bitmap-font name (".fnt") is drawn here: our own small document,
// "font/lv.fnt" read from "font/lv.json":
//
//   {"face": "DejaVuSans-Bold", "size": 40, "color": [255, 220, 0],
//    "outline": [90, 40, 0, 3]}
//
// "face" is a face name for the renderer to find, or a font file when it ends
// in ".ttf", ".otf" or ".ttc" (relative to the description's folder, or
// absolute). "size" is in points, "color" the glyph colour, "outline" an
// optional outline colour and width. Every field is optional; a missing or
// unreadable description gives the defaults, marked as not found.
class FontDescription {
public:
    static constexpr const char* kDefaultFace = "DejaVuSans-Bold";
    static constexpr float kDefaultSize = 32;

    std::string face = kDefaultFace;
    // The font file to use, empty when `face` is a face name.
    std::string file;
    float size = kDefaultSize;
    Color3B color = Color3B::WHITE;
    bool outline = false;
    Color3B outlineColor = Color3B::BLACK;
    float outlineWidth = 0;
    // False when these are the defaults standing in for a missing document.
    bool found = false;

    // Reads a description document; fields that are absent or damaged keep
    // their defaults. `found` is true when the text is a JSON object.
    static FontDescription parse(const std::string& text, const std::string& fntName);
    // The description for a ".fnt" name, read once and remembered.
    static FontDescription load(const std::string& fntName);
    static void clearCache();
};

} // namespace engine
