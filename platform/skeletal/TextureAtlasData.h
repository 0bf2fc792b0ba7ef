#pragma once

#include <string>
#include <vector>

namespace engine::skeletal {

// One texture atlas file ("<name>_tex.json"): the sheet's image and the
// rectangles of its parts, in pixels of the sheet.
class TextureAtlasData {
public:
    struct SubTexture {
        std::string name;
        float x = 0, y = 0, width = 0, height = 0;
        // A trimmed part: where it lies in its untrimmed frame (frameX and
        // frameY are zero or negative); frame size 0 when not trimmed.
        float frameX = 0, frameY = 0, frameWidth = 0, frameHeight = 0;
    };

    std::string name;
    std::string imagePath;
    // The sheet's file as read: imagePath beside the atlas file (set by the
    // factory's load; empty for data read otherwise).
    std::string imageFile;
    float width = 0, height = 0;
    std::vector<SubTexture> subTextures;

    // First part of that name, or nullptr.
    const SubTexture* findSubTexture(const std::string& subTextureName) const;
};

} // namespace engine::skeletal
