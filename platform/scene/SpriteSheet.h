#pragma once

#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace engine {

// Our sprite-sheet document, the local form of a ".plist" sheet
// ("res/ThemeCard(1).plist" is read from "res/ThemeCard(1).json"):
//
//   {
//     "texture": "ThemeCard(1).png",
//     "frames": {
//       "Card(1).png": {"x": 0, "y": 0, "w": 100, "h": 120},
//       "Card(2).png": {"x": 100, "y": 0, "w": 90, "h": 110, "rotated": true,
//                       "offsetX": 2, "offsetY": -1, "sourceW": 100, "sourceH": 120}
//     }
//   }
//
// "texture" is relative to the sheet's folder (an absolute path stays as it
// is); without it the texture is the sheet's name with ".png". Per frame:
// x, y are the top-left corner of its area in the texture in pixels (rows
// counted downwards); w, h its upright size. A rotated frame is stored turned
// 90 degrees clockwise, so its area in the texture is h wide and w high.
// sourceW, sourceH give the untrimmed size (default w, h; never smaller) and
// offsetX, offsetY the trimmed centre's offset from the untrimmed centre
// (y up, default 0).
//
// Damage costs only what is damaged: a frame without valid x, y, w, h is
// skipped, a bad optional field takes its default.
class SpriteSheet {
public:
    struct Frame {
        std::string name;
        Rect rect;
        bool rotated = false;
        Vec2 offset;
        Size originalSize;
    };

    // False when the text is no sheet at all (not JSON, not an object, no
    // "frames" object); `out` then stays empty.
    static bool parse(const std::string& text, const std::string& sheetName, SpriteSheet& out);

    // Clips every frame's area to a texture of this size; frames left with
    // nothing are dropped.
    void fitTo(int textureWidth, int textureHeight);

    std::string texturePath;
    std::vector<Frame> frames;
};

} // namespace engine
