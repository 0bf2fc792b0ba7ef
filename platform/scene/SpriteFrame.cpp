/*
 * Builds autoreleased frames, the shorter create functions filling in defaults for the longest
 * one. A null texture still yields a frame.
 */
#include "platform/scene/SpriteFrame.h"

#include <new>

#include "platform/scene/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    SpriteFrame* f = createWithTexture(TextureCache::getInstance()->addImage(textureFile), rect);
    // When loading fails, setTexture records no name, so the requested file is stored here.
    if (f) f->_textureName = textureFile;
    return f;
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    // An untrimmed frame: its original size is the rect's own.
    return createWithTexture(texture, rect, false, Vec2::ZERO, rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize) {
    auto* f = new (std::nothrow) SpriteFrame();
    if (!f) return nullptr;
    f->setTexture(texture);
    f->_rect = rect;
    f->_rotated = rotated;
    f->_offset = offset;
    f->_originalSize = originalSize;
    f->autorelease();
    return f;
}

void SpriteFrame::setTexture(Texture2D* texture) {
    _texture = texture;
    // A null texture leaves the earlier name in place.
    if (texture) _textureName = texture->getPath();
}

} // namespace engine
