#pragma once

#include <string>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/scene/Texture2D.h"

namespace engine {

// A picture inside a texture. The rect is in texture pixels from the top-left
// corner, with the frame's upright size; a rotated frame lies in the texture
// turned 90 degrees clockwise (rect.height wide, rect.width high). The
// original size is the untrimmed picture, the offset the trimmed centre's
// shift from its centre (y up). A frame may have no texture when its picture
// could not be loaded; it still knows the texture's name.
class SpriteFrame : public Ref {
public:
    // Loads the texture through the texture cache.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);

    Texture2D* getTexture() const { return _texture.get(); }
    void setTexture(Texture2D* texture);
    const std::string& getTextureName() const { return _textureName; }
    void setTextureName(const std::string& name) { _textureName = name; }

    const Rect& getRect() const { return _rect; }
    void setRect(const Rect& rect) { _rect = rect; }
    bool isRotated() const { return _rotated; }
    void setRotated(bool rotated) { _rotated = rotated; }
    const Vec2& getOffset() const { return _offset; }
    void setOffset(const Vec2& offset) { _offset = offset; }
    const Size& getOriginalSize() const { return _originalSize; }
    void setOriginalSize(const Size& size) { _originalSize = size; }

    SpriteFrame() = default;

private:
    RefPtr<Texture2D> _texture;
    std::string _textureName;
    Rect _rect;
    bool _rotated = false;
    Vec2 _offset;
    Size _originalSize;
};

} // namespace engine
