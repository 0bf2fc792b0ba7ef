/*
 * Finds an atlas part by exact name; the pointer aims into subTextures, so changing that vector
 * can invalidate it.
 */
#include "platform/skeletal/TextureAtlasData.h"

namespace engine::skeletal {

const TextureAtlasData::SubTexture* TextureAtlasData::findSubTexture(const std::string& subTextureName) const {
    for (const SubTexture& s : subTextures)
        if (s.name == subTextureName) return &s;
    return nullptr;
}

} // namespace engine::skeletal
