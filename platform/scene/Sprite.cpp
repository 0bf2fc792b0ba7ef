/*
 * Keeps a sprite's texture, frame, rect, content size and offset consistent with each other. The
 * setters that take a name look it up in a cache and pass the result to the pointer versions. From
 * there each change ends in applyRect when there is something to show, or in showMissing when the
 * lookup or pointer is null.
 */
#include "platform/scene/Sprite.h"

#include <new>

#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"

namespace engine {

bool Sprite::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& file) {
    // init is virtual, so a subclass's override runs here, before the picture is set.
    init();
    setTexture(file);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    init();
    setSpriteFrame(name);
    return true;
}

Sprite* Sprite::create() {
    auto* s = new (std::nothrow) Sprite();
    if (s && s->init()) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create();
    if (!s) return nullptr;
    s->setTexture(file);
    // Without a texture the rect is ignored; applying it would give the placeholder a content
    // size.
    if (s->_texture) s->setTextureRect(rect);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (s) s->setTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    Sprite* s = create();
    if (!s) return nullptr;
    s->setTexture(texture);
    if (texture) s->setTextureRect(rect, rotated, rect.size);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(name);
    return s;
}

// Drops the picture and its geometry but leaves the content size alone.
void Sprite::showMissing(const std::string& name) {
    _missingName = name.empty() ? std::string("(none)") : name;
    _texture.reset();
    _frame.reset();
    _rect = Rect();
    _rectRotated = false;
    _offsetPosition = Vec2::ZERO;
}

void Sprite::setSpriteFrame(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        showMissing(name);
        return;
    }
    setSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        showMissing("(no frame)");
        return;
    }
    // The argument may be the very frame _frame holds, so an extra reference keeps it alive
    // through the reassignment and the reads below.
    RefPtr<SpriteFrame> keep(frame);
    _frame = frame;
    _texture = frame->getTexture();
    // A frame whose picture failed to load shows a placeholder named after it.
    _missingName.clear();
    if (!_texture) _missingName = frame->getTextureName().empty() ? "(no texture)" : frame->getTextureName();
    applyRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize(), frame->getOffset());
}

void Sprite::setTexture(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) {
        showMissing(file);
        return;
    }
    setTexture(texture);
}

void Sprite::setTexture(Texture2D* texture) {
    if (!texture) {
        showMissing("(no texture)");
        return;
    }
    _texture = texture;
    // A frame left here would no longer describe the picture shown.
    _frame.reset();
    _missingName.clear();
    const Size size = texture->getContentSize();
    applyRect(Rect(Vec2::ZERO, size), false, size, Vec2::ZERO);
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    // Changes only the geometry: texture, frame and missing name stay as they were. With no
    // offset, the rect sits centred in the untrimmed size.
    applyRect(rect, rotated, untrimmedSize, Vec2::ZERO);
}

// For a 60x40 rect trimmed from 100x80 with frame offset (5, -3), the offset position is (20 + 5,
// 20 - 3) = (25, 17).
void Sprite::applyRect(const Rect& rect, bool rotated, const Size& untrimmedSize, const Vec2& frameOffset) {
    _rect = rect;
    _rectRotated = rotated;
    setContentSize(untrimmedSize);
    // The trimmed picture is centred in the untrimmed box, then shifted.
    _offsetPosition = Vec2((untrimmedSize.width - rect.size.width) * 0.5f + frameOffset.x,
                           (untrimmedSize.height - rect.size.height) * 0.5f + frameOffset.y);
}

} // namespace engine
