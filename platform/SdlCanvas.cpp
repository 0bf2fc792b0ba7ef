/*
 * Draws pictures, flat shapes, outlines and text through SDL, with an affine matrix taking local
 * geometry to output pixels. Each shape ends in submit, which draws a convex polygon as triangles:
 * pictures come by way of drawImagePolygon, flat shapes from fillPolygon and strokeRect without a
 * texture. Text is rasterised by the text cache at its output size and then drawn as a picture.
 * Local y grows upwards and texture y downwards, so the picture mapping turns the vertical axis
 * over.
 */
#include "platform/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace engine {

namespace {

constexpr Color4B kMagenta{255, 0, 255, 255};

// Adding 127 rounds to the nearest value: alpha 72 at opacity 128 gives 9343 / 255 = 36, and at
// opacity 255 it stays 72.
unsigned char scaleAlpha(unsigned char a, unsigned char opacity) {
    return static_cast<unsigned char>((a * opacity + 127) / 255);
}

// Texture coordinates (0-1) of the upright picture's top-left, top-right and
// bottom-left corners.
void corners(const SdlCanvas::Image& img, Vec2& tl, Vec2& tr, Vec2& bl) {
    // At least 1, so an image without a recorded texture size does not cause a division by zero
    // below.
    const float tw = static_cast<float>(std::max(img.textureWidth, 1));
    const float th = static_cast<float>(std::max(img.textureHeight, 1));
    const Rect& s = img.src;
    Vec2 br;
    if (!img.rotated) {
        tl = {s.origin.x, s.origin.y};
        tr = {s.origin.x + s.size.width, s.origin.y};
        bl = {s.origin.x, s.origin.y + s.size.height};
        br = {s.origin.x + s.size.width, s.origin.y + s.size.height};
    } else {
        // Turned clockwise: the top edge runs down the right side.
        tl = {s.origin.x + s.size.height, s.origin.y};
        // src keeps the upright size, so width and height trade places in the texture: a 30 by 10
        // picture at (0, 0) fills 10 by 30 there, with its top left at (10, 0) and its top right
        // at (10, 30).
        tr = {s.origin.x + s.size.height, s.origin.y + s.size.width};
        bl = {s.origin.x, s.origin.y};
        br = {s.origin.x, s.origin.y + s.size.width};
    }
    // Flips come after the rotation is resolved, so they act on the upright picture. The fourth
    // corner exists only for these swaps.
    if (img.flipX) {
        std::swap(tl, tr);
        std::swap(bl, br);
    }
    if (img.flipY) {
        std::swap(tl, bl);
        std::swap(tr, br);
    }
    tl = {tl.x / tw, tl.y / th};
    tr = {tr.x / tw, tr.y / th};
    bl = {bl.x / tw, bl.y / th};
}

}  // namespace

SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : _renderer(renderer), _text(renderer) {}

// The length in pixels of one local unit along the y axis. Taking the length keeps it right under
// rotation and mirroring: c = 0, d = -2 gives 2.
float SdlCanvas::verticalScale(const AffineTransform& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

void SdlCanvas::submit(SDL_Texture* texture, const std::vector<Vec2>& pixels, const std::vector<Vec2>& uvs,
                       const Color4B& color) {
    if (!_renderer || pixels.size() < 3 || color.a == 0) return;
    std::vector<SDL_Vertex> v(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // One point that is not finite drops the whole shape, before anything reaches SDL.
        if (!std::isfinite(pixels[i].x) || !std::isfinite(pixels[i].y)) return;
        v[i].position = {pixels[i].x, pixels[i].y};
        v[i].color = {color.r, color.g, color.b, color.a};
        // Flat shapes pass no texture coordinates, so their points fall back to (0, 0).
        v[i].tex_coord = i < uvs.size() ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
    }
    // A fan over the convex polygon.
    std::vector<int> idx;
    // n points make n - 2 triangles: a quad gives 0, 1, 2 and 0, 2, 3.
    idx.reserve((pixels.size() - 2) * 3);
    for (int i = 1; i + 1 < static_cast<int>(pixels.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(_renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size())) == 0)
        _triangles += idx.size() / 3;
}

void SdlCanvas::drawImage(const Image& image, const Rect& dst, const AffineTransform& m, const Color4B& tint) {
    const std::vector<Vec2> quad = {{dst.getMinX(), dst.getMinY()},
                                    {dst.getMaxX(), dst.getMinY()},
                                    {dst.getMaxX(), dst.getMaxY()},
                                    {dst.getMinX(), dst.getMaxY()}};
    drawImagePolygon(image, dst, quad, m, tint);
}

// The polygon is given in the same local space as dst and selects which part of the picture shows.
// Each point takes the texture position it has within dst, so a cut-down polygon crops the picture
// instead of squeezing it.
void SdlCanvas::drawImagePolygon(const Image& image, const Rect& dst, const std::vector<Vec2>& polygon,
                                 const AffineTransform& m, const Color4B& tint) {
    if (!image.texture || dst.size.width <= 0 || dst.size.height <= 0 || polygon.size() < 3) return;
    Vec2 tl, tr, bl;
    corners(image, tl, tr, bl);
    std::vector<Vec2> px, uv;
    px.reserve(polygon.size());
    uv.reserve(polygon.size());
    for (const Vec2& p : polygon) {
        // Position inside dst, from its top-left corner, 0-1 on each axis.
        const float u = (p.x - dst.getMinX()) / dst.size.width;
        // Measured down from the top edge, since local y grows upwards: the top gives 0, the
        // bottom 1.
        const float v = (dst.getMaxY() - p.y) / dst.size.height;
        px.push_back(m.apply(p));
        // Working from the three corners alone makes this one formula hold for rotated and flipped
        // pictures too.
        uv.push_back(tl + (tr - tl) * u + (bl - tl) * v);
    }
    submit(image.texture, px, uv, tint);
}

void SdlCanvas::fillRect(const Rect& r, const AffineTransform& m, const Color4B& color) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    fillPolygon({{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()},
                 {r.getMinX(), r.getMaxY()}},
                m, color);
}

void SdlCanvas::fillPolygon(const std::vector<Vec2>& polygon, const AffineTransform& m, const Color4B& color) {
    std::vector<Vec2> px;
    px.reserve(polygon.size());
    for (const Vec2& p : polygon) px.push_back(m.apply(p));
    submit(nullptr, px, {}, color);
}

// Draws each side as its own quad, growing inwards from the edge. The corners are transformed
// first, so widthPixels is in output pixels whatever the scale of m.
void SdlCanvas::strokeRect(const Rect& r, const AffineTransform& m, const Color4B& color, float widthPixels) {
    if (r.size.width <= 0 || r.size.height <= 0 || !(widthPixels > 0)) return;
    const Vec2 c[4] = {m.apply({r.getMinX(), r.getMinY()}), m.apply({r.getMaxX(), r.getMinY()}),
                       m.apply({r.getMaxX(), r.getMaxY()}), m.apply({r.getMinX(), r.getMaxY()})};
    // A mirroring matrix reverses the direction of the corners, so the centre is needed to tell
    // which side of an edge is inside.
    const Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % 4];
        const Vec2 d = q - p;
        const float len = d.length();
        // A side without length has no direction, and its normal would divide by zero.
        if (len <= 0) continue;
        Vec2 n(-d.y / len, d.x / len);
        // Towards the inside.
        if ((centre.x - p.x) * n.x + (centre.y - p.y) * n.y < 0) n = -n;
        const float w = std::min(widthPixels, len);
        submit(nullptr, {p, q, q + n * w, p + n * w}, {}, color);
    }
}

// Measures at the pixel size the text would be drawn at and converts back to local units. At scale
// 2, font size 20 is measured at 40 pixels, and a width of 80 pixels returns as 40.
Size SdlCanvas::measureText(const std::string& text, const TextStyle& style, const AffineTransform& m) {
    const float s = verticalScale(m);
    // Written as a negated comparison so that NaN is turned away as well.
    if (text.empty() || !(s > 0) || !(style.fontSize > 0)) return Size::ZERO;
    const int px = static_cast<int>(std::lround(style.fontSize * s));
    if (px < 1) return Size::ZERO;
    const Size size = _text.measure(style.fontFile, px, text);
    return Size(size.width / s, size.height / s);
}

Size SdlCanvas::drawText(const std::string& text, const TextStyle& style, const Rect& box, const AffineTransform& m,
                         unsigned char opacity) {
    const float s = verticalScale(m);
    if (text.empty() || !(s > 0) || !(style.fontSize > 0) || opacity == 0) return Size::ZERO;
    const long px = std::lround(style.fontSize * s);
    if (px < 1) return Size::ZERO;
    const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * s)) : 0;
    const SdlTextCache::Entry* e =
        _text.get(style.fontFile, static_cast<int>(std::min(px, 4096L)), style.color, text, style.align, wrap);
    if (!e) return Size::ZERO;
    // Back in local units, so that m scales the texture up to its own pixel height again.
    const float tw = e->width / s, th = e->height / s;
    float x = box.getMinX();
    if (style.align == SdlTextCache::Align::CENTER) x = box.getMidX() - tw / 2;
    if (style.align == SdlTextCache::Align::RIGHT) x = box.getMaxX() - tw;
    // Top alignment is the default; y is the lower edge of the text, hence the height is taken
    // off.
    float y = box.getMaxY() - th;
    if (style.valign == VAlign::CENTER) y = box.getMidY() - th / 2;
    if (style.valign == VAlign::BOTTOM) y = box.getMinY();
    Image img;
    img.texture = e->texture;
    img.textureWidth = e->width;
    img.textureHeight = e->height;
    img.src = Rect(0, 0, static_cast<float>(e->width), static_cast<float>(e->height));
    // The text colour is already in the cached texture, so the tint is white and adds only the
    // opacity.
    drawImage(img, Rect(x, y, tw, th), m, {255, 255, 255, opacity});
    return Size(tw, th);
}

void SdlCanvas::drawPlaceholder(const std::string& name, const Rect& box, const AffineTransform& m,
                                unsigned char opacity) {
    if (opacity == 0) return;
    const float s = verticalScale(m);
    if (!(s > 0)) return;
    Rect r = box;
    if (r.size.width <= 0 || r.size.height <= 0) {
        // About 48 output pixels, centred where the node is anchored.
        const float side = 48 / s;
        r = Rect(box.origin.x - side / 2, box.origin.y - side / 2, side, side);
    }
    fillRect(r, m, {kMagenta.r, kMagenta.g, kMagenta.b, scaleAlpha(72, opacity)});
    strokeRect(r, m, {kMagenta.r, kMagenta.g, kMagenta.b, opacity}, 2);
    if (name.empty()) return;
    TextStyle style;
    const float boxPixels = r.size.height * s;
    // The label takes 22% of the box height, held between 10 and 16 output pixels: a 50 pixel box
    // gives 11, a 100 pixel box 16.
    style.fontSize = std::clamp(boxPixels * 0.22f, 10.0f, 16.0f) / s;
    style.color = Color3B::WHITE;
    style.align = SdlTextCache::Align::CENTER;
    style.valign = VAlign::CENTER;
    // Leaves 4 pixels of margin in total but never goes below one pixel, because drawText takes a
    // width of 0 as no wrapping.
    style.wrapWidth = std::max(r.size.width - 4 / s, 1 / s);
    drawText(name, style, r, m, opacity);
}

} // namespace engine
