/*
 * Draws a node tree through an SdlCanvas, either on a renderer passed in or on an in-memory
 * surface. For each frame it paints the letterbox and background, works out the transform from
 * design units to pixels, sorts the nodes, and gives each one a clip and a drawing method chosen
 * by its type. Those methods turn node state into canvas calls and return whether they drew, which
 * feeds the drawn count. A frame counter and a table of missing files, shared by layout
 * backgrounds and armature sheets, space out repeated lookups.
 */
#include "platform/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/io/AssetReader.h"
#include "platform/scene/Director.h"
#include "platform/scene/GLView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/scene/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LoadingBar.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextBMFont.h"
#include "platform/scene/TextureCache.h"
#include "platform/ui/Widget.h"
#include "platform/scene/Node.h"
#include "platform/scene/ParticleSystemQuad.h"
#include "platform/scene/ProgressTimer.h"
#include "platform/scene/Scene.h"
#include "platform/sdl/SdlViewport.h"
#include "platform/scene/Sprite.h"
#include "platform/scene/Texture2D.h"

namespace engine {

namespace {

// An armature whose atlas cannot be read: a box of this size (design units)
// stands in for one without a content size.
constexpr float kArmatureBox = 120;
// Frames before a missing background picture or atlas sheet is looked for
// again.
constexpr unsigned long long kMissingRetryFrames = 120;

// Multiplies two channels as fractions of 255, rounded: 255 leaves the other value unchanged and 0
// gives 0. For 200 and 140, (28000 + 127) / 255 gives 110. The sum is done in int, so it cannot
// overflow.
unsigned char mul(unsigned char a, unsigned char b) { return static_cast<unsigned char>((a * b + 127) / 255); }

Color4B tintOf(const Node* n) {
    const Color3B& c = n->getColor();
    return {c.r, c.g, c.b, n->getDisplayedOpacity()};
}

// A widget that is not bright shows dimmed.
Color4B widgetTint(const ui::Widget* w) {
    Color4B t = tintOf(w);
    if (!w->isBright()) {
        // 140 of 255 keeps about 55 percent of each colour channel. Alpha stays as it was, so a
        // dimmed widget does not turn see-through.
        t.r = mul(t.r, 140);
        t.g = mul(t.g, 140);
        t.b = mul(t.b, 140);
    }
    return t;
}

Rect intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    // Rectangles that lie apart or only touch give a zero size, so a negative width or height
    // never comes out.
    if (x1 <= x0 || y1 <= y0) return Rect(x0, y0, 0, 0);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// The axis-aligned pixel hull of a node's content box.
Rect pixelHull(const Node* n, const AffineTransform& toPixels) {
    // All four corners are mapped, since rotation or a flip can make any of them the outermost. A
    // 100 by 100 box turned 45 degrees gives a hull about 141 wide, so a rotated layout clips to
    // more than its own outline.
    const AffineTransform t = toPixels * n->getNodeToWorldTransform();
    const Size& cs = n->getContentSize();
    const Vec2 c[4] = {t.apply({0, 0}), t.apply({cs.width, 0}), t.apply({0, cs.height}), t.apply({cs.width, cs.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

SdlTextCache::Align alignOf(TextHAlignment h) {
    switch (h) {
    case TextHAlignment::CENTER: return SdlTextCache::Align::CENTER;
    case TextHAlignment::RIGHT: return SdlTextCache::Align::RIGHT;
    default: return SdlTextCache::Align::LEFT;
    }
}

SdlCanvas::VAlign valignOf(TextVAlignment v) {
    switch (v) {
    case TextVAlignment::CENTER: return SdlCanvas::VAlign::CENTER;
    case TextVAlignment::BOTTOM: return SdlCanvas::VAlign::BOTTOM;
    default: return SdlCanvas::VAlign::TOP;
    }
}

// The file a label's font names: a font file through the asset root, or
// the installed face of that name; empty for the fallback fonts.
std::string fontFileOf(const FontDescription& font) {
    // A font file wins over a face name when both are set.
    if (!font.file.empty()) return AssetReader::fullPath(font.file);
    return SdlTextCache::systemFontFile(font.face);
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : _renderer(renderer), _canvas(std::make_unique<SdlCanvas>(renderer)) {}

// Takes over both objects: the destructor destroys the renderer and frees the surface. A set
// surface also turns present into a no-op.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : _renderer(renderer), _surface(surface), _ownsRenderer(true), _canvas(std::make_unique<SdlCanvas>(renderer)) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    // The upper bound keeps the surface at 1 GiB or less: 16384 by 16384 pixels of 4 bytes.
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return nullptr;
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        // Nothing owns the surface yet at this point, so it has to be freed by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

SdlRenderer::~SdlRenderer() {
    // Cached textures go before the renderer that made them.
    _canvas.reset();
    // The software renderer draws into the surface, so it is destroyed before the surface is
    // freed.
    if (_ownsRenderer && _renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

Size SdlRenderer::getOutputSize() const {
    int w = 0, h = 0;
    // A failed query gives a zero size, which getFrameRect and readPixels then take as an empty
    // output.
    if (_renderer && SDL_GetRendererOutputSize(_renderer, &w, &h) != 0) w = h = 0;
    return Size(static_cast<float>(w), static_cast<float>(h));
}

Rect SdlRenderer::getFrameRect() const {
    // A frame rectangle without area stands for the whole output, which is asked for on each call
    // and so follows a resize.
    if (_frameRect.size.width > 0 && _frameRect.size.height > 0) return _frameRect;
    return Rect(Vec2::ZERO, getOutputSize());
}

// Lists the nodes in drawing order, back to front. The items hold plain node pointers, so the tree
// must not lose nodes while the list is in use.
std::vector<SdlRenderer::DrawItem> SdlRenderer::drawOrder(Node* root) {
    std::vector<DrawItem> items;
    if (!root) return items;
    root->visit([&](Node* n, const AffineTransform& world) { items.push_back({n, world}); });
    // The sort must be stable: nodes with equal global Z keep their visiting order. A, B, C with Z
    // 0, 1, 0 come out as A, C, B. Only the node's own value counts, so raising a parent does not
    // move its children.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        return a.node->getGlobalZOrder() < b.node->getGlobalZOrder();
    });
    return items;
}

// Draws one frame but does not show it; present does that. A null root means the running scene,
// and if there is none either, only the letterbox and background are painted.
void SdlRenderer::renderFrame(Node* root) {
    _drawn = 0;
    if (!_renderer) return;
    _canvas->resetStats();
    Director* director = Director::getInstance();
    if (!root) root = director->getRunningScene();
    const GLView* view = director->getOpenGLView();
    const Rect frame = getFrameRect();

    SDL_RenderSetClipRect(_renderer, nullptr);
    // With blending off, the background fill below replaces the letterbox colour instead of mixing
    // with it when its alpha is under 255.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, _letterbox.r, _letterbox.g, _letterbox.b, _letterbox.a);
    SDL_RenderClear(_renderer);

    const Rect content = SdlViewport::contentRect(view, frame);
    // Edges are rounded outwards so that partly covered pixels belong to the content: 10.4 to 99.2
    // becomes 10 to 100, a width of 90.
    const int x0 = static_cast<int>(std::floor(content.getMinX())), y0 = static_cast<int>(std::floor(content.getMinY()));
    const int x1 = static_cast<int>(std::ceil(content.getMaxX())), y1 = static_cast<int>(std::ceil(content.getMaxY()));
    const SDL_Rect clip{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    // Without a content area the frame ends with the letterbox alone. The frame number does not
    // advance, so waits for missing files do not run down either.
    if (clip.w == 0 || clip.h == 0) return;
    SDL_SetRenderDrawColor(_renderer, _background.r, _background.g, _background.b, _background.a);
    SDL_RenderFillRect(_renderer, &clip);
    SDL_RenderSetClipRect(_renderer, &clip);

    const AffineTransform toPixels = SdlViewport::designToPixel(view, frame);
    const Rect contentPixels(static_cast<float>(clip.x), static_cast<float>(clip.y), static_cast<float>(clip.w),
                             static_cast<float>(clip.h));
    // The clips are keyed by node pointer and depend on this frame's transforms, so none may carry
    // over from an earlier frame.
    _clips.clear();
    ++_frameNumber;
    SDL_Rect current = clip;
    for (const DrawItem& item : drawOrder(root)) {
        // The clip comes from the parent, so a clipping layout cuts its descendants but not its
        // own background.
        const Rect r = clipOfChildren(item.node->getParent(), toPixels, contentPixels);
        const int cx0 = static_cast<int>(std::floor(r.getMinX())), cy0 = static_cast<int>(std::floor(r.getMinY()));
        const SDL_Rect want{cx0, cy0, static_cast<int>(std::ceil(r.getMaxX())) - cx0,
                            static_cast<int>(std::ceil(r.getMaxY())) - cy0};
        // A node with nothing left of its clip is neither drawn nor counted.
        if (want.w <= 0 || want.h <= 0) continue;
        // The clip is set only when it differs from the current one; neighbouring items often
        // share a parent.
        if (want.x != current.x || want.y != current.y || want.w != current.w || want.h != current.h) {
            SDL_RenderSetClipRect(_renderer, &want);
            current = want;
        }
        // The right-hand transform applies first: node to world, then world to output pixels.
        if (drawNode(item.node, toPixels * item.world)) ++_drawn;
    }
    _clips.clear();

    // Leaves the renderer unclipped for whatever is drawn after the scene.
    SDL_RenderSetClipRect(_renderer, nullptr);
    _canvas->getTextCache().endFrame();
}

// The pixel area that children of this node may draw in: the content area cut by every clipping
// layout from the node up to the root. Results are kept for the frame, so a hundred siblings walk
// their ancestors once.
Rect SdlRenderer::clipOfChildren(const Node* node, const AffineTransform& toPixels, const Rect& content) {
    if (!node) return content;
    Clip& memo = _clips[node];
    if (memo.computed) return memo.rect;
    Rect r = clipOfChildren(node->getParent(), toPixels, content);
    if (auto* layout = dynamic_cast<const ui::Layout*>(node); layout && layout->isClippingEnabled())
        r = intersect(r, pixelHull(layout, toPixels));
    // The map may have grown meanwhile: look the entry up again.
    Clip& entry = _clips[node];
    entry.computed = true;
    entry.rect = r;
    return r;
}

// The first matching type wins, so a type derived from another one listed here has to be tested
// before it. A plain node returns false and is not counted; its children are separate items in the
// draw order.
bool SdlRenderer::drawNode(Node* node, const AffineTransform& m) {
    if (auto* widget = dynamic_cast<ui::Widget*>(node)) return drawWidget(widget, m);
    if (auto* timer = dynamic_cast<ProgressTimer*>(node)) return drawProgress(timer, m);
    if (auto* sprite = dynamic_cast<Sprite*>(node)) return drawSprite(sprite, m);
    if (auto* label = dynamic_cast<Label*>(node)) return drawLabel(label, m);
    if (auto* particles = dynamic_cast<ParticleSystemQuad*>(node)) return drawParticles(particles, m);
    if (auto* armature = dynamic_cast<skeletal::ArmatureDisplay*>(node)) return drawArmature(armature, m);
    return false;
}

// Fills in the source picture and its place in the sprite's own coordinates. It returns false when
// there is no texture or the cache has none to give; callers then choose between a placeholder and
// drawing nothing.
bool SdlRenderer::spriteImage(Sprite* sprite, SdlCanvas::Image& image, Rect& dst) {
    Texture2D* texture = sprite->getTexture();
    if (!texture) return false;
    image.texture = _canvas->getTextureCache().get(texture);
    if (!image.texture) return false;
    image.textureWidth = texture->getPixelsWide();
    image.textureHeight = texture->getPixelsHigh();
    image.src = sprite->getTextureRect();
    image.rotated = sprite->isTextureRectRotated();
    image.flipX = sprite->isFlippedX();
    image.flipY = sprite->isFlippedY();
    const Size& cs = sprite->getContentSize();
    const Vec2& off = sprite->getOffsetPosition();
    // One source pixel is one node unit here; drawPicture rescales the result where a widget
    // stretches its picture.
    dst = Rect(off, image.src.size);
    // A trimmed frame flips inside its untrimmed box.
    if (image.flipX) dst.origin.x = cs.width - off.x - image.src.size.width;
    // In a box 100 high, a part 60 high at offset 10 has a gap of 30 above it; flipped it starts
    // at 100 - 10 - 60 = 30, so the gaps swap.
    if (image.flipY) dst.origin.y = cs.height - off.y - image.src.size.height;
    return true;
}

bool SdlRenderer::drawSprite(Sprite* sprite, const AffineTransform& m) {
    const Size& cs = sprite->getContentSize();
    SdlCanvas::Image image;
    Rect dst;
    if (spriteImage(sprite, image, dst)) {
        _canvas->drawImage(image, dst, m, tintOf(sprite));
        return true;
    }
    // A sprite that simply has no texture shows nothing. A missing picture, or a texture the cache
    // could not supply, gets a placeholder with its name or path.
    if (!sprite->isMissing() && !sprite->getTexture()) return false;
    const std::string name = sprite->isMissing() ? sprite->getMissingName() : sprite->getTexture()->getPath();
    _canvas->drawPlaceholder(name, Rect(Vec2::ZERO, cs), m, sprite->getDisplayedOpacity());
    return true;
}

bool SdlRenderer::drawProgress(ProgressTimer* timer, const AffineTransform& m) {
    Sprite* sprite = timer->getSprite();
    if (!sprite) return false;
    const Color3B& sc = sprite->getColor();
    const Color3B& tc = timer->getColor();
    // Sprite and timer tints are multiplied. The sprite adds only its own opacity, because the
    // timer's displayed opacity is already a factor here.
    const Color4B tint{mul(sc.r, tc.r), mul(sc.g, tc.g), mul(sc.b, tc.b),
                       mul(sprite->getOpacity(), timer->getDisplayedOpacity())};
    SdlCanvas::Image image;
    Rect dst;
    if (!spriteImage(sprite, image, dst)) {
        if (!sprite->isMissing() && !sprite->getTexture()) return false;
        const std::string name = sprite->isMissing() ? sprite->getMissingName() : sprite->getTexture()->getPath();
        _canvas->drawPlaceholder(name, Rect(Vec2::ZERO, timer->getContentSize()), m, tint.a);
        return true;
    }
    const std::vector<Vec2> shape = timer->getVisibleShape();
    // Fewer than three points enclose no area, so nothing is submitted, but the timer still counts
    // as drawn.
    if (shape.size() >= 3) _canvas->drawImagePolygon(image, dst, shape, m, tint);
    return true;
}

bool SdlRenderer::drawLabel(Label* label, const AffineTransform& m) {
    return drawLabelText(label, label, Rect(Vec2::ZERO, label->getContentSize()), true, m);
}

// Draws the label's text on behalf of `owner`, which is the label itself or the widget holding it
// and which supplies the anchor and displayed opacity. With `anchored` set, the box is refitted to
// the measured text; otherwise the text is aligned within `area` as given.
bool SdlRenderer::drawLabelText(Label* label, Node* owner, const Rect& area, bool anchored, const AffineTransform& m) {
    const std::string& text = label->getString();
    if (text.empty()) return false;
    const FontDescription& font = label->getFont();
    const Color4B& tc = label->getTextColor();
    const Color3B& lc = label->getColor();
    const Color3B& oc = owner->getColor();
    SdlCanvas::TextStyle style;
    style.fontFile = fontFileOf(font);
    style.fontSize = font.size;
    style.color = {mul(mul(tc.r, lc.r), oc.r), mul(mul(tc.g, lc.g), oc.g), mul(mul(tc.b, lc.b), oc.b)};
    style.align = alignOf(label->getHorizontalAlignment());
    style.valign = valignOf(label->getVerticalAlignment());
    style.wrapWidth = label->getDimensions().width;
    if (font.outline && font.outlineWidth > 0) {
        style.outlineWidth = font.outlineWidth;
        style.outlineColor = font.outlineColor;
    }
    unsigned char opacity = mul(tc.a, owner->getDisplayedOpacity());
    // When the label is its own owner, its opacity has already come in through getDisplayedOpacity
    // and must not count twice.
    if (owner != label) opacity = mul(opacity, label->getOpacity());

    Rect box = area;
    if (anchored) {
        // The content size is the label's own estimate: an axis without a
        // set dimension takes the real text size, placed so that the anchor
        // stays where the estimate put it.
        const Size real = _canvas->measureText(text, style, m);
        if (real.width <= 0 || real.height <= 0) return false;
        const Size& dims = label->getDimensions();
        const Vec2& anchor = owner->getAnchorPoint();
        // The negated test treats NaN as unset too. With anchor 0.5, an estimate 100 wide and real
        // text 80 wide, the box starts at 50 - 40 = 10 and ends at 90, still centred on 50.
        if (!(dims.width > 0)) {
            box.origin.x = area.origin.x + anchor.x * area.size.width - anchor.x * real.width;
            box.size.width = real.width;
        }
        if (!(dims.height > 0)) {
            box.origin.y = area.origin.y + anchor.y * area.size.height - anchor.y * real.height;
            box.size.height = real.height;
        }
    }
    // The offset is added after anchoring, so it shifts the finished box without affecting its
    // size.
    box.origin += label->getImageOffset();
    return _canvas->drawText(text, style, box, m, opacity).width > 0;
}

// Draws a widget's picture stretched over `box`, or its placeholder. `part`, in the same
// coordinates as `box`, limits what is visible without changing the stretch; null shows all of it.
// A null sprite draws nothing.
bool SdlRenderer::drawPicture(Sprite* sprite, const Rect& box, const AffineTransform& m, const Color4B& tint,
                              const Rect* part) {
    if (!sprite) return false;
    SdlCanvas::Image image;
    Rect dst;
    if (!spriteImage(sprite, image, dst)) {
        if (!sprite->isMissing() && !sprite->getTexture()) return false;
        const std::string name = sprite->isMissing() ? sprite->getMissingName() : sprite->getTexture()->getPath();
        // The placeholder covers only the visible part, so a loading bar with missing art still
        // shows its progress.
        _canvas->drawPlaceholder(name, part ? *part : box, m, tint.a);
        return true;
    }
    // The sprite's content box maps onto `box`.
    const Size& cs = sprite->getContentSize();
    // A content width of 50 in a box 100 wide gives a factor of 2, so a trimmed offset of 5
    // becomes 10. An axis without content size keeps a factor of 1 and avoids dividing by zero.
    const float kx = cs.width > 0 ? box.size.width / cs.width : 1;
    const float ky = cs.height > 0 ? box.size.height / cs.height : 1;
    const Rect to(box.origin.x + dst.origin.x * kx, box.origin.y + dst.origin.y * ky, dst.size.width * kx,
                  dst.size.height * ky);
    if (!part) {
        _canvas->drawImage(image, to, m, tint);
    } else {
        // The picture is cut to the part, not squeezed into it. The four corners form a convex
        // polygon, which drawImagePolygon needs.
        _canvas->drawImagePolygon(image, to,
                                  {{part->getMinX(), part->getMinY()}, {part->getMaxX(), part->getMinY()},
                                   {part->getMaxX(), part->getMaxY()}, {part->getMinX(), part->getMaxY()}},
                                  m, tint);
    }
    return true;
}

Rect SdlRenderer::pictureBox(const Node* owner, const Sprite* picture) {
    const Size& cs = owner->getContentSize();
    // One axis without size is enough to use the picture's size for both axes.
    if ((cs.width > 0 && cs.height > 0) || !picture) return Rect(Vec2::ZERO, cs);
    // A widget given no size shows its picture at the picture's size, around
    // its anchor.
    const Size& ps = picture->getContentSize();
    const Vec2& a = owner->getAnchorPoint();
    // With no width, anchor 0.5 and a picture 40 wide, the box starts at -20 and the anchor lies
    // at its middle.
    return Rect(a.x * cs.width - a.x * ps.width, a.y * cs.height - a.y * ps.height, ps.width, ps.height);
}

bool SdlRenderer::drawWidget(ui::Widget* widget, const AffineTransform& m) {
    if (auto* layout = dynamic_cast<ui::Layout*>(widget)) return drawLayout(layout, m);
    if (auto* button = dynamic_cast<ui::Button*>(widget)) return drawButton(button, m);
    const Rect box(Vec2::ZERO, widget->getContentSize());
    if (auto* image = dynamic_cast<ui::ImageView*>(widget))
        return drawPicture(image->getVirtualRenderer(), pictureBox(image, image->getVirtualRenderer()), m,
                           widgetTint(image));
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(widget)) {
        const Rect full = pictureBox(bar, bar->getVirtualRenderer());
        // At 50 percent a bar 200 wide shows 100 units: the left half for direction LEFT,
        // otherwise the right half, from 200 - 100 = 100.
        const float w = full.size.width * bar->getPercent() / 100;
        if (w <= 0) return false;
        const Rect part(bar->getDirection() == ui::LoadingBar::Direction::LEFT ? full.getMinX() : full.getMaxX() - w,
                        full.getMinY(), w, full.size.height);
        return drawPicture(bar->getVirtualRenderer(), full, m, widgetTint(bar), &part);
    }
    // A widget that ignores its set size has the text measured and anchored; otherwise the text is
    // laid out inside the widget's box.
    if (auto* text = dynamic_cast<ui::Text*>(widget))
        return drawLabelText(text->getVirtualRenderer(), text, box, text->isIgnoreContentAdaptWithSize(), m);
    if (auto* bm = dynamic_cast<ui::TextBMFont*>(widget))
        return drawLabelText(bm->getVirtualRenderer(), bm, box, bm->isIgnoreContentAdaptWithSize(), m);
    return false;
}

bool SdlRenderer::drawLayout(ui::Layout* layout, const AffineTransform& m) {
    const Rect box(Vec2::ZERO, layout->getContentSize());
    // This opacity applies to the colour fill only; the background picture uses the layout's tint
    // instead.
    const unsigned char opacity = mul(layout->getBackGroundColorOpacity(), layout->getDisplayedOpacity());
    bool drew = false;
    switch (layout->getBackGroundColorType()) {
    case ui::Layout::BackGroundColorType::SOLID: {
        const Color3B& c = layout->getBackGroundColor();
        _canvas->fillRect(box, m, {c.r, c.g, c.b, opacity});
        drew = true;
        break;
    }
    case ui::Layout::BackGroundColorType::GRADIENT: {
        const Color3B& a = layout->getBackGroundStartColor();
        const Color3B& b = layout->getBackGroundEndColor();
        _canvas->fillGradient(box, m, {a.r, a.g, a.b, opacity}, {b.r, b.g, b.b, opacity});
        drew = true;
        break;
    }
    case ui::Layout::BackGroundColorType::NONE: break;
    }
    const std::string& file = layout->getBackGroundImageFile();
    if (!file.empty()) {
        // Looked up each frame: both caches answer from memory once loaded.
        // A file that is not there is not looked for on disk every frame.
        const bool frame = layout->getBackGroundImageResType() == ui::TextureResType::PLIST;
        // The prefix keeps a frame name and a file path with the same text apart; atlasSheet uses
        // its own prefix in the same table.
        const std::string key = (frame ? "frame:" : "file:") + file;
        auto missing = _missingBackgrounds.find(key);
        // A file found missing at frame 1000 shows a placeholder without a lookup up to frame 1119
        // and is tried again at 1120.
        if (missing != _missingBackgrounds.end() && _frameNumber - missing->second < kMissingRetryFrames) {
            _canvas->drawPlaceholder(file, box, m, layout->getDisplayedOpacity());
            drew = true;
        } else if (Sprite* picture = frame ? Sprite::createWithSpriteFrameName(file) : Sprite::create(file)) {
            if (picture->isMissing())
                _missingBackgrounds[key] = _frameNumber;
            else
                _missingBackgrounds.erase(key);
            // drawPicture stands left of the || so that it runs even when the colour fill has
            // already set drew. A missing picture goes through it too and becomes a placeholder.
            drew = drawPicture(picture, box, m, tintOf(layout)) || drew;
        }
    }
    return drew;
}

bool SdlRenderer::drawButton(ui::Button* button, const AffineTransform& m) {
    Sprite* shown = button->getVirtualRenderer();
    const Rect box = pictureBox(button, shown);
    AffineTransform t = m;
    if (button->isHighlighted() && button->isPressedActionEnabled()) {
        // Pressed zoom about the centre, a look only.
        const Vec2 c(box.getMidX(), box.getMidY());
        // Maps x to 1.1x - 0.1c. With the centre at 50, 50 stays put while 0 goes to -5 and 100 to
        // 105. The zoom applies before m and covers picture and title, but not child nodes, which
        // have transforms of their own.
        const AffineTransform zoom{1.1f, 0, 0, 1.1f, -0.1f * c.x, -0.1f * c.y};
        t = m * zoom;
    }
    Color4B tint = widgetTint(button);
    // Held without a picture of its own: a little darker.
    if (button->isHighlighted() && button->getPressedFile().empty()) {
        // 200 of 255 keeps about 78 percent. The title is multiplied by the same tint, so it
        // darkens together with the picture.
        tint.r = mul(tint.r, 200);
        tint.g = mul(tint.g, 200);
        tint.b = mul(tint.b, 200);
    }
    bool drew = drawPicture(shown, box, t, tint);
    const std::string& title = button->getTitleText();
    if (!title.empty()) {
        SdlCanvas::TextStyle style;
        const std::string& face = button->getTitleFontName();
        // A name ending in lower-case .ttf is a file under the asset root; other names are looked
        // up as installed faces. The length test also keeps face.size() - 4 from wrapping around
        // on short names.
        const bool file = face.size() > 4 && face.compare(face.size() - 4, 4, ".ttf") == 0;
        style.fontFile = file ? AssetReader::fullPath(face) : SdlTextCache::systemFontFile(face);
        style.fontSize = button->getTitleFontSize();
        const Color3B& c = button->getTitleColor();
        style.color = {mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b)};
        style.align = SdlTextCache::Align::CENTER;
        style.valign = SdlCanvas::VAlign::CENTER;
        // The text call comes first in the || so that the title is drawn whether or not the
        // picture was.
        drew = _canvas->drawText(title, style, box, t, tint.a).width > 0 || drew;
    }
    return drew;
}

bool SdlRenderer::drawParticles(ParticleSystemQuad* particles, const AffineTransform& m) {
    const unsigned char opacity = particles->getDisplayedOpacity();
    if (!particles->getMissingName().empty()) {
        _canvas->drawPlaceholder(particles->getMissingName(), Rect(), m, opacity);
        return true;
    }
    const auto& list = particles->getParticles();
    if (list.empty()) return false;
    const Color3B& nc = particles->getColor();
    std::vector<SdlCanvas::Dot> dots;
    dots.reserve(list.size());
    for (const auto& p : list) {
        const Color4B c = p.getColor();
        // Positions and sizes stay in node units, since drawDots applies m itself. The node's
        // colour tints each particle, and its displayed opacity scales the particle's alpha.
        dots.push_back({p.position, p.size, {mul(c.r, nc.r), mul(c.g, nc.g), mul(c.b, nc.b), mul(c.a, opacity)}});
    }
    SdlCanvas::Image image;
    bool textured = false;
    if (Texture2D* texture = particles->getTexture()) {
        image.texture = _canvas->getTextureCache().get(texture);
        image.textureWidth = texture->getPixelsWide();
        image.textureHeight = texture->getPixelsHigh();
        image.src = Rect(0, 0, static_cast<float>(image.textureWidth), static_cast<float>(image.textureHeight));
        // If the cache has no texture to give, the particles are drawn as round dots instead of
        // disappearing.
        textured = image.texture != nullptr;
    }
    _canvas->drawDots(textured ? &image : nullptr, dots, m, particles->isBlendAdditive());
    return true;
}

Texture2D* SdlRenderer::atlasSheet(const skeletal::TextureAtlasData* atlas) {
    if (!atlas || atlas->imageFile.empty()) return nullptr;
    // A sheet that is not there is not looked for on disk every frame.
    const std::string key = "atlas:" + atlas->imageFile;
    auto missing = _missingBackgrounds.find(key);
    if (missing != _missingBackgrounds.end() && _frameNumber - missing->second < kMissingRetryFrames) return nullptr;
    Texture2D* sheet = TextureCache::getInstance()->addImage(atlas->imageFile);
    if (sheet)
        _missingBackgrounds.erase(key);
    else
        _missingBackgrounds[key] = _frameNumber;
    // Success clears the entry and failure stamps it with this frame, which restarts the wait.
    return sheet;
}

bool SdlRenderer::drawArmature(skeletal::ArmatureDisplay* armature, const AffineTransform& m) {
    if (armature->isDisposed() || !armature->getArmature()) return false;
    const skeletal::TextureAtlasData* atlas = armature->getTextureAtlas();
    Texture2D* sheet = atlasSheet(atlas);
    SdlCanvas::Image image;
    image.texture = sheet ? _canvas->getTextureCache().get(sheet) : nullptr;
    // Past this line both the sheet and the atlas are non-null, because atlasSheet returns null
    // for a null atlas.
    if (!image.texture) return drawArmatureStandIn(armature, m);
    image.textureWidth = sheet->getPixelsWide();
    image.textureHeight = sheet->getPixelsHigh();
    // A sheet saved at another size than its atlas says keeps its parts.
    const float kx = atlas->width > 0 ? static_cast<float>(image.textureWidth) / atlas->width : 1;
    // An atlas height of 1024 with a sheet 512 high gives 0.5, so a part at y 200 is read at 100.
    // Only source rectangles are scaled; the destination keeps atlas units, so the armature's size
    // does not change.
    const float ky = atlas->height > 0 ? static_cast<float>(image.textureHeight) / atlas->height : 1;
    const Color4B node = tintOf(armature);
    // Combines a byte channel with a slot's float factor. The clamp keeps the factor inside a
    // byte, as 1.2 would otherwise become 306 and not fit: 0.5 rounds to 128, and 200 times that
    // gives 100.
    const auto channel = [](unsigned char n, float k) {
        return mul(n, static_cast<unsigned char>(std::lround(std::clamp(k, 0.0f, 1.0f) * 255)));
    };
    bool drew = false;
    // Slots are drawn in list order, so later ones cover earlier ones.
    for (skeletal::Slot* slot : armature->getArmature()->getSlots()) {
        // A node of the game's shows in the slot's place, drawn as itself.
        if (!slot->showsOwnDisplay() || !slot->getDisplay()->isVisible()) continue;
        const skeletal::SkeletonData::Display* display = slot->getDisplayData();
        const skeletal::TextureAtlasData::SubTexture* part = display ? atlas->findSubTexture(display->name) : nullptr;
        // A slot without display data, without a matching atlas part or with an empty part is
        // skipped alone; the rest of the armature still draws.
        if (!part || !(part->width > 0) || !(part->height > 0)) continue;
        const skeletal::SkeletonData::Color& c = slot->getColor();
        // Three opacities meet in the alpha: the node's displayed one, the slot's and the
        // display's own.
        const Color4B tint{channel(node.r, c.red), channel(node.g, c.green), channel(node.b, c.blue),
                           mul(channel(node.a, c.alpha), slot->getDisplay()->getOpacity())};
        if (tint.a == 0) continue;
        image.src = Rect(part->x * kx, part->y * ky, part->width * kx, part->height * ky);
        // Centred on its frame (the untrimmed picture); the trimmed part sits
        // in it from the frame's top left (the file's space is y down).
        const float fw = part->frameWidth > 0 ? part->frameWidth : part->width;
        const float fh = part->frameHeight > 0 ? part->frameHeight : part->height;
        // Take a frame of 100 by 80 and a part of 60 by 40 with frameX -10 and frameY -5. x is -50
        // + 10 = -40 and y is 40 - 5 - 40 = -5, so the part begins 10 units from the frame's left
        // edge and ends 5 below its top.
        const Rect dst(-fw / 2 - part->frameX, fh / 2 + part->frameY - part->height, part->width, part->height);
        const skeletal::Bone* bone = slot->getParent();
        // The display's own transform applies first, then the bone's, and finally m in the draw
        // call. A slot without a bone is placed by its display transform alone.
        const AffineTransform place = (bone ? bone->getGlobalTransform() : AffineTransform::identity()) *
                                      skeletal::Bone::toNodeSpace(display->transform);
        _canvas->drawImage(image, dst, m * place, tint);
        drew = true;
    }
    return drew;
}

// Draws a labelled box in place of an armature without a usable sheet. The inner armature must
// exist, which drawArmature checks first.
bool SdlRenderer::drawArmatureStandIn(skeletal::ArmatureDisplay* armature, const AffineTransform& m) {
    const unsigned char opacity = armature->getDisplayedOpacity();
    const Size& cs = armature->getContentSize();
    Rect box(Vec2::ZERO, cs);
    // A box made up here is centred on the node's origin, whereas a real content size starts at
    // it.
    if (cs.width <= 0 || cs.height <= 0) box = Rect(-kArmatureBox / 2, -kArmatureBox / 2, kArmatureBox, kArmatureBox);
    // Teal, so that a stand-in armature is not taken for missing art.
    _canvas->fillRect(box, m, {0, 160, 160, mul(60, opacity)});
    _canvas->strokeRect(box, m, {0, 200, 200, opacity}, 2);
    std::string text = armature->getArmature()->getName();
    if (skeletal::Animation* anim = armature->getAnimation()) {
        const std::string& name = anim->getLastAnimationName();
        // The label shows the armature's name and, on a second line, the last animation, marked
        // when it is no longer playing.
        if (!name.empty()) text += "\n" + name + (anim->isPlaying() ? "" : " (stopped)");
    }
    const float s = SdlCanvas::verticalScale(m);
    if (s > 0) {
        SdlCanvas::TextStyle style;
        // Dividing by the scale keeps the text about 14 pixels high at any zoom: at 2 pixels per
        // unit the font size is 7 units. The test above keeps a flattened node from dividing by
        // zero.
        style.fontSize = 14 / s;
        style.align = SdlTextCache::Align::CENTER;
        style.valign = SdlCanvas::VAlign::CENTER;
        _canvas->drawText(text, style, box, m, opacity);
    }
    return true;
}

void SdlRenderer::present() {
    // A renderer on an in-memory surface has no window to show; its pixels are fetched with
    // readPixels.
    if (_renderer && !_surface) SDL_RenderPresent(_renderer);
}

// Copies the output as rows of R, G, B, A bytes, and returns an empty buffer when there is no
// output or the read fails. On a window it belongs before present, since the back buffer's
// contents are not reliable afterwards.
PixelBuffer SdlRenderer::readPixels() const {
    const Size size = getOutputSize();
    PixelBuffer buf(static_cast<int>(size.width), static_cast<int>(size.height));
    // This also covers a null renderer: its output size is zero, so SDL is not called.
    if (buf.isEmpty()) return buf;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, buf.getData().data(), buf.getWidth() * 4) != 0)
        return PixelBuffer();
    return buf;
}

// A failed read hands an empty buffer to savePng, whose result is returned as it is.
bool SdlRenderer::saveScreenshot(const std::string& path) const { return readPixels().savePng(path); }

} // namespace engine
