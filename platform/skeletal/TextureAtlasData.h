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
    };

    std::string name;
    std::string imagePath;
    float width = 0, height = 0;
    std::vector<SubTexture> subTextures;

    // First part of that name, or nullptr.
    const SubTexture* findSubTexture(const std::string& subTextureName) const;
};

} // namespace engine::skeletal
