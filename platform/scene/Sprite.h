#pragma once

#include <string>

#include "platform/scene/Node.h"
#include "platform/scene/SpriteFrame.h"
#include "platform/scene/Texture2D.h"

namespace engine {

// A node showing a rectangle of a texture: a whole picture or a sprite frame.
// Anchor (0.5, 0.5); the content size is the frame's untrimmed size.
//
// Missing art never fails: create(file) and createWithSpriteFrameName(name)
// return a sprite without a texture that remembers the missing name
// (getMissingName()), so the renderer can draw a visible placeholder that
// carries it. Such a sprite has no content size when new; one that had a
// picture keeps its size, so the layout around it does not jump.
class Sprite : public Node {
public:
    static Sprite* create();
    // A picture through the texture cache.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    // For subclasses with create functions of their own; all succeed, a
    // missing file or frame leaving the placeholder.
    bool initWithFile(const std::string& file);
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& name);

    // A frame of the sprite-frame cache by name, or a frame of its own.
    void setSpriteFrame(const std::string& name);
    void setSpriteFrame(SpriteFrame* frame);
    // The frame last set; nullptr for a picture set by texture.
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    // The whole picture of a file (through the texture cache) or of a texture.
    void setTexture(const std::string& file);
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture.get(); }

    // The shown part of the texture, in texture pixels from its top-left
    // corner (upright size); the content size follows it.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return _rect; }
    bool isTextureRectRotated() const { return _rectRotated; }
    // Where the texture rect's bottom-left corner sits inside the content box
    // (non-zero for trimmed frames).
    const Vec2& getOffsetPosition() const { return _offsetPosition; }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    // The file or frame name that could not be found; empty while the sprite
    // shows what it was asked to.
    const std::string& getMissingName() const { return _missingName; }
    bool isMissing() const { return !_missingName.empty(); }

protected:
    Sprite() = default;
    void showMissing(const std::string& name);
    void applyRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Vec2& frameOffset);

    RefPtr<Texture2D> _texture;
    RefPtr<SpriteFrame> _frame;
    Rect _rect;
    bool _rectRotated = false;
    Vec2 _offsetPosition;
    bool _flippedX = false;
    bool _flippedY = false;
    std::string _missingName;
};

} // namespace engine
