/*
 * Draws pictures, text, filled shapes and dots through an SDL renderer. Callers give geometry in
 * their own space, with y pointing up, and a matrix that takes it to output pixels, where y points
 * down. An upright picture goes out as a plain texture copy; other shapes become triangles,
 * through submit for a convex polygon of one colour, or through submitTriangles for loose
 * triangles with a colour per point. Text is rasterised by the text cache at its final pixel size
 * and then drawn as a picture. Whichever way is taken, _triangles grows when SDL accepts the call
 * and _failed when it refuses.
 */
#include "platform/sdl/SdlCanvas.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

namespace engine {

namespace {

constexpr Color4B kMagenta{255, 0, 255, 255};

// Multiplies two alphas on the 0-255 scale; the 127 rounds to the nearest step. 72 at opacity 128
// gives (9216 + 127) / 255 = 36, and at 255 it stays 72.
unsigned char scaleAlpha(unsigned char a, unsigned char opacity) {
    return static_cast<unsigned char>((a * opacity + 127) / 255);
}

// Texture coordinates (0-1) of the upright picture's top-left, top-right and
// bottom-left corners.
void corners(const SdlCanvas::Image& img, Vec2& tl, Vec2& tr, Vec2& bl) {
    // At least 1, so an image with no texture size does not divide by zero below.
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
        // src holds the upright width and height, so the area in the texture is size.height wide
        // and size.width tall: a 30 x 50 picture at (10, 20) covers x 10-60 and y 20-50, with its
        // top-left at (60, 20) and its top-right at (60, 50).
        tr = {s.origin.x + s.size.height, s.origin.y + s.size.width};
        bl = {s.origin.x, s.origin.y};
        br = {s.origin.x, s.origin.y + s.size.width};
    }
    // The flips swap corners of the upright picture, so they work alike for rotated ones. br is
    // kept just for these swaps: after flipX, bl holds the old br.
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

// Sutherland-Hodgman clipping: each pass walks the outline, keeps the points on the inner side of
// one border and adds a point where an edge crosses it. Points on the border count as inside. The
// triangle (0,0), (10,0), (0,10) against a 5 x 5 rect at the origin gives the square's corners
// with (5,5) twice; such a repeat only adds a triangle without area.
std::vector<Vec2> SdlCanvas::clipToRect(const std::vector<Vec2>& polygon, const Rect& r) {
    std::vector<Vec2> out = polygon;
    // One half-plane at a time: x >= minX, x <= maxX, y >= minY, y <= maxY.
    for (int edge = 0; edge < 4 && !out.empty(); ++edge) {
        auto inside = [&](const Vec2& p) {
            switch (edge) {
            case 0: return p.x >= r.getMinX();
            case 1: return p.x <= r.getMaxX();
            case 2: return p.y >= r.getMinY();
            default: return p.y <= r.getMaxY();
            }
        };
        // Called just for an edge with one end inside and one outside, so the ends differ on the
        // tested axis and the divisor is not zero. From x = 0 to x = 10 against minX = 4, t is
        // 0.4.
        auto cross = [&](const Vec2& a, const Vec2& b) {
            float t = 0;
            switch (edge) {
            case 0: t = (r.getMinX() - a.x) / (b.x - a.x); break;
            case 1: t = (r.getMaxX() - a.x) / (b.x - a.x); break;
            case 2: t = (r.getMinY() - a.y) / (b.y - a.y); break;
            default: t = (r.getMaxY() - a.y) / (b.y - a.y); break;
            }
            return a + (b - a) * t;
        };
        std::vector<Vec2> in;
        in.swap(out);
        for (std::size_t i = 0; i < in.size(); ++i) {
            const Vec2& a = in[i];
            const Vec2& b = in[(i + 1) % in.size()];
            const bool ia = inside(a), ib = inside(b);
            if (ia) out.push_back(a);
            if (ia != ib) out.push_back(cross(a, b));
        }
    }
    if (out.size() < 3) out.clear();
    return out;
}

// An SDL texture can be drawn only by the renderer that made it, so both caches get the same one
// the canvas draws with.
SdlCanvas::SdlCanvas(SDL_Renderer* renderer) : _renderer(renderer), _textures(renderer), _text(renderer) {}

// The length of one upward unit after the transform, that is, output pixels per unit, whatever the
// rotation or mirroring. Text sizes and fixed pixel measures are converted with it.
float SdlCanvas::verticalScale(const AffineTransform& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

// Takes points already in output pixels. The outline must be convex, because n points become n - 2
// triangles that all start at the first one. Points without a texture coordinate get (0, 0), which
// does not matter when there is no texture.
void SdlCanvas::submit(SDL_Texture* texture, const std::vector<Vec2>& pixels, const std::vector<Vec2>& uvs,
                       const Color4B& color) {
    if (!_renderer || pixels.size() < 3 || color.a == 0) return;
    std::vector<SDL_Vertex> v(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // One NaN or infinite point drops the whole polygon before SDL sees it, and neither
        // counter moves.
        if (!std::isfinite(pixels[i].x) || !std::isfinite(pixels[i].y)) return;
        v[i].position = {pixels[i].x, pixels[i].y};
        v[i].color = {color.r, color.g, color.b, color.a};
        v[i].tex_coord = i < uvs.size() ? SDL_FPoint{uvs[i].x, uvs[i].y} : SDL_FPoint{0, 0};
    }
    // A fan over the convex polygon.
    std::vector<int> idx;
    idx.reserve((pixels.size() - 2) * 3);
    for (int i = 1; i + 1 < static_cast<int>(pixels.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    // Geometry without a texture blends by the renderer's draw mode, so the mode is set here
    // instead of relying on what was drawn before.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (SDL_RenderGeometry(_renderer, texture, v.data(), static_cast<int>(v.size()), idx.data(),
                           static_cast<int>(idx.size())) == 0)
        _triangles += idx.size() / 3;
    else
        ++_failed;
}

void SdlCanvas::drawImage(const Image& image, const Rect& dst, const AffineTransform& m, const Color4B& tint) {
    if (!image.texture || !_renderer || dst.size.width <= 0 || dst.size.height <= 0 || tint.a == 0) return;
    // An upright picture (any scale, mirrored or not) is a plain copy: exact
    // texel for texel, where SDL's software triangles drift by half a texel.
    const Rect& s = image.src;
    // The copy takes its source rectangle in whole numbers. A fractional src would be cut short by
    // the casts, so it goes through the triangles instead.
    const bool wholeTexels = s.origin.x == std::floor(s.origin.x) && s.origin.y == std::floor(s.origin.y) &&
                             s.size.width == std::floor(s.size.width) && s.size.height == std::floor(s.size.height);
    if (m.b == 0 && m.c == 0 && !image.rotated && wholeTexels) {
        // Opposite corners are enough when there is no rotation; min and fabs keep the target
        // rectangle positive under mirroring. With a = 2, d = -2, ty = 100 and a 10 x 20 dst at
        // the origin, the corners land on (0, 60) and (20, 100), giving a 20 x 40 target at (0,
        // 60).
        const Vec2 a = m.apply({dst.getMinX(), dst.getMaxY()});
        const Vec2 b = m.apply({dst.getMaxX(), dst.getMinY()});
        const SDL_FRect to{std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
        if (!std::isfinite(to.x) || !std::isfinite(to.y) || !std::isfinite(to.w) || !std::isfinite(to.h)) return;
        const SDL_Rect from{static_cast<int>(s.origin.x), static_cast<int>(s.origin.y), static_cast<int>(s.size.width),
                            static_cast<int>(s.size.height)};
        int flip = SDL_FLIP_NONE;
        // Two mirrorings cancel out, hence the inequality. For the vertical axis a negative d is
        // the normal case, as y points up in the input and down in the output; a positive d stands
        // the picture on its head.
        if ((m.a < 0) != image.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if ((m.d > 0) != image.flipY) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(image.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(image.texture, tint.a);
        const int rc = SDL_RenderCopyExF(_renderer, image.texture, &from, &to, 0, nullptr,
                                         static_cast<SDL_RendererFlip>(flip));
        // Colour and alpha modulation stay on the texture, so they go back to neutral; otherwise
        // this tint would carry over to the next plain copy of the same texture.
        SDL_SetTextureColorMod(image.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(image.texture, 255);
        if (rc == 0)
            _triangles += 2;
        else
            ++_failed;
        return;
    }
    const std::vector<Vec2> quad = {{dst.getMinX(), dst.getMinY()},
                                    {dst.getMaxX(), dst.getMinY()},
                                    {dst.getMaxX(), dst.getMaxY()},
                                    {dst.getMinX(), dst.getMaxY()}};
    drawImagePolygon(image, dst, quad, m, tint);
}

// Shows the part of the picture that polygon covers. Texture coordinates follow from a point's
// place in dst, not from its index, so changing the polygon uncovers more or less of the picture
// without moving or stretching it.
void SdlCanvas::drawImagePolygon(const Image& image, const Rect& dst, const std::vector<Vec2>& polygon,
                                 const AffineTransform& m, const Color4B& tint) {
    if (!image.texture || dst.size.width <= 0 || dst.size.height <= 0 || polygon.size() < 3 || tint.a == 0) return;
    Vec2 tl, tr, bl;
    corners(image, tl, tr, bl);
    std::vector<float> xy, uv;
    std::vector<Color4B> colors;
    auto put = [&](const Vec2& p) {
        // Position inside dst, from its top-left corner, 0-1 on each axis.
        const float u = (p.x - dst.getMinX()) / dst.size.width;
        const float v = (dst.getMaxY() - p.y) / dst.size.height;
        const Vec2 q = m.apply(p);
        // Walks along the picture's own top and left edges, so rotated and flipped pictures need
        // no special case. A point a quarter of the way along dst's top edge has u = 0.25 and v =
        // 0 and samples tl + (tr - tl) * 0.25.
        const Vec2 t = tl + (tr - tl) * u + (bl - tl) * v;
        xy.push_back(q.x);
        xy.push_back(q.y);
        uv.push_back(t.x);
        uv.push_back(t.y);
        colors.push_back(tint);
    };
    // A fan from the first point (a progress sweep is star-shaped around
    // it), each triangle clipped to dst so nothing outside the picture is
    // sampled.
    for (std::size_t i = 1; i + 1 < polygon.size(); ++i) {
        // A triangle cut by a rectangle is convex, so the piece can be fanned again from its first
        // point. One that lies wholly outside comes back empty and adds nothing.
        const std::vector<Vec2> piece = clipToRect({polygon[0], polygon[i], polygon[i + 1]}, dst);
        for (std::size_t k = 1; k + 1 < piece.size(); ++k) {
            put(piece[0]);
            put(piece[k]);
            put(piece[k + 1]);
        }
    }
    for (float f : xy)
        if (!std::isfinite(f)) return;
    submitTriangles(image.texture, xy, uv, colors, false);
}

void SdlCanvas::fillRect(const Rect& r, const AffineTransform& m, const Color4B& color) {
    if (r.size.width <= 0 || r.size.height <= 0) return;
    fillPolygon({{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()},
                 {r.getMinX(), r.getMaxY()}},
                m, color);
}

// An affine transform keeps a convex polygon convex, so submit's condition has to hold only for
// the input.
void SdlCanvas::fillPolygon(const std::vector<Vec2>& polygon, const AffineTransform& m, const Color4B& color) {
    std::vector<Vec2> px;
    px.reserve(polygon.size());
    for (const Vec2& p : polygon) px.push_back(m.apply(p));
    submit(nullptr, px, {}, color);
}

// Two triangles share the diagonal from bottom-left to top-right. The colour list must stay in the
// same order as the points, since SDL blends between them by position. Top and bottom belong to r
// before the transform, so the gradient turns with it.
void SdlCanvas::fillGradient(const Rect& r, const AffineTransform& m, const Color4B& top, const Color4B& bottom) {
    if (r.size.width <= 0 || r.size.height <= 0 || (top.a == 0 && bottom.a == 0)) return;
    const Vec2 bl = m.apply({r.getMinX(), r.getMinY()}), br = m.apply({r.getMaxX(), r.getMinY()});
    const Vec2 tr = m.apply({r.getMaxX(), r.getMaxY()}), tl = m.apply({r.getMinX(), r.getMaxY()});
    submitTriangles(nullptr, {bl.x, bl.y, br.x, br.y, tr.x, tr.y, bl.x, bl.y, tr.x, tr.y, tl.x, tl.y}, {},
                    {bottom, bottom, top, bottom, top, top}, false);
}

// Each side is a separate band, laid along the transformed edge. The width is applied after the
// transform, in output pixels, so scaling the rect does not thicken its border.
void SdlCanvas::strokeRect(const Rect& r, const AffineTransform& m, const Color4B& color, float widthPixels) {
    if (r.size.width <= 0 || r.size.height <= 0 || !(widthPixels > 0)) return;
    const Vec2 c[4] = {m.apply({r.getMinX(), r.getMinY()}), m.apply({r.getMaxX(), r.getMinY()}),
                       m.apply({r.getMaxX(), r.getMaxY()}), m.apply({r.getMinX(), r.getMaxY()})};
    const Vec2 centre = (c[0] + c[1] + c[2] + c[3]) * 0.25f;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = c[i], q = c[(i + 1) % 4];
        const Vec2 d = q - p;
        const float len = d.length();
        if (len <= 0) continue;
        // A perpendicular of length 1 may point either way, depending on the winding and on
        // mirroring by m, so the centre decides. For a bottom edge running right at y = 100 with
        // the centre at y = 90, n starts as (0, 1) and is turned to (0, -1).
        Vec2 n(-d.y / len, d.x / len);
        // Towards the inside.
        if ((centre.x - p.x) * n.x + (centre.y - p.y) * n.y < 0) n = -n;
        const float w = std::min(widthPixels, len);
        submit(nullptr, {p, q, q + n * w, p + n * w}, {}, color);
    }
}

// Text is rasterised at output size and its pixel size is divided back into the caller's units:
// font size 20 at scale 1.5 is rendered at 30 pixels, and a result 90 pixels wide is reported as
// 60. The negated comparisons also catch NaN. Size and wrap must be worked out just as in
// drawText, or the cached entry would not match.
Size SdlCanvas::measureText(const std::string& text, const TextStyle& style, const AffineTransform& m) {
    const float s = verticalScale(m);
    if (text.empty() || !(s > 0) || !(style.fontSize > 0)) return Size::ZERO;
    const long px = std::lround(style.fontSize * s);
    if (px < 1) return Size::ZERO;
    const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * s)) : 0;
    // Rendering it is measuring it exactly; the draw that follows finds it cached.
    const SdlTextCache::Entry* e =
        _text.get(style.fontFile, static_cast<int>(std::min(px, 4096L)), style.color, text, style.align, wrap);
    if (!e) return Size::ZERO;
    return Size(e->width / s, e->height / s);
}

// Returns the text's size in the caller's units, without the outline, or zero when there is
// nothing to draw. The box only positions the text and does not clip it: text 120 wide centred in
// a box 100 wide starts 10 units left of it.
Size SdlCanvas::drawText(const std::string& text, const TextStyle& style, const Rect& box, const AffineTransform& m,
                         unsigned char opacity) {
    const float s = verticalScale(m);
    if (text.empty() || !(s > 0) || !(style.fontSize > 0) || opacity == 0) return Size::ZERO;
    const long px = std::lround(style.fontSize * s);
    if (px < 1) return Size::ZERO;
    const int size = static_cast<int>(std::min(px, 4096L));
    const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * s)) : 0;
    const SdlTextCache::Entry* e = _text.get(style.fontFile, size, style.color, text, style.align, wrap);
    if (!e) return Size::ZERO;
    const float tw = e->width / s, th = e->height / s;
    float x = box.getMinX();
    if (style.align == SdlTextCache::Align::CENTER) x = box.getMidX() - tw / 2;
    if (style.align == SdlTextCache::Align::RIGHT) x = box.getMaxX() - tw;
    float y = box.getMaxY() - th;
    if (style.valign == VAlign::CENTER) y = box.getMidY() - th / 2;
    if (style.valign == VAlign::BOTTOM) y = box.getMinY();

    auto imageOf = [](const SdlTextCache::Entry& t) {
        Image img;
        img.texture = t.texture;
        img.textureWidth = t.width;
        img.textureHeight = t.height;
        img.src = Rect(0, 0, static_cast<float>(t.width), static_cast<float>(t.height));
        return img;
    };
    // Upright text lands on whole pixels, one texel a pixel: sharp, and no
    // row lost to sampling between them.
    const bool upright = m.b == 0 && m.c == 0 && m.a > 0 && m.d < 0;
    // The snap is measured at the text's top-left corner and added to the translation, so fill and
    // outline move together. A corner at x = 10.4 shifts everything by -0.4.
    const Vec2 corner = m.apply({x, y + th});
    const Vec2 snap = upright ? Vec2(std::round(corner.x) - corner.x, std::round(corner.y) - corner.y) : Vec2::ZERO;
    const AffineTransform placed{m.a, m.b, m.c, m.d, m.tx + snap.x, m.ty + snap.y};
    const int outline = static_cast<int>(std::lround(style.outlineWidth * s));
    if (outline > 0) {
        // The outlined glyphs are wider by the outline on every side.
        if (const SdlTextCache::Entry* o =
                _text.get(style.fontFile, size, style.outlineColor, text, style.align, wrap, outline)) {
            const float ow = o->width / s, oh = o->height / s, d = outline / s;
            // Placed from the top edge, d above the fill's. With outline 2 and scale 2, d is 1; a
            // fill 40 pixels high and an outline 44 high become 20 and 22 units, so the outline's
            // bottom is y + 20 + 1 - 22 = y - 1.
            drawImage(imageOf(*o), Rect(x - d, y + th + d - oh, ow, oh), placed, {255, 255, 255, opacity});
        }
    }
    // Drawn after the outline so that it lies on top. The colour was already given to the cache,
    // so the tint is white and carries only the opacity.
    drawImage(imageOf(*e), Rect(x, y, tw, th), placed, {255, 255, 255, opacity});
    return Size(tw, th);
}

// Each three consecutive points form a triangle. colors has one entry per point and sets the
// count; xy, and uv when there is a texture, must hold two floats per point.
void SdlCanvas::submitTriangles(SDL_Texture* texture, const std::vector<float>& xy, const std::vector<float>& uv,
                                const std::vector<Color4B>& colors, bool additive) {
    const std::size_t n = colors.size();
    if (!_renderer || n < 3) return;
    std::vector<SDL_Vertex> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        v[i].position = {xy[2 * i], xy[2 * i + 1]};
        v[i].color = {colors[i].r, colors[i].g, colors[i].b, colors[i].a};
        // SDL refuses the whole call for a coordinate a rounding error
        // outside [0, 1].
        v[i].tex_coord = texture ? SDL_FPoint{std::clamp(uv[2 * i], 0.0f, 1.0f), std::clamp(uv[2 * i + 1], 0.0f, 1.0f)}
                                 : SDL_FPoint{0, 0};
    }
    if (texture) {
        // SDL's software renderer blits an axis-aligned triangle whose
        // texture runs across it (a quarter turn) as if it ran along: a
        // hair's shift off the axis sends it down the exact path.
        for (std::size_t i = 0; i + 2 < n; i += 3) {
            const SDL_Vertex &p0 = v[i], &p1 = v[i + 1], &p2 = v[i + 2];
            const float dx1 = p1.position.x - p0.position.x, dy1 = p1.position.y - p0.position.y;
            const float dx2 = p2.position.x - p0.position.x, dy2 = p2.position.y - p0.position.y;
            const float det = dx1 * dy2 - dx2 * dy1;
            // A triangle without area has no texture slope, and dividing by det would fail.
            if (det == 0) continue;
            const float du1 = p1.tex_coord.x - p0.tex_coord.x, du2 = p2.tex_coord.x - p0.tex_coord.x;
            const float dv1 = p1.tex_coord.y - p0.tex_coord.y, dv2 = p2.tex_coord.y - p0.tex_coord.y;
            // How fast u and v change per output pixel. For (0,0), (10,0), (0,10) with texture
            // points (1,0), (1,1), (0,0), det is 100, dudx and dvdy are 0, dudy is -0.1 and dvdx
            // is 0.1: a quarter turn.
            const float dudx = (du1 * dy2 - du2 * dy1) / det, dvdy = (dx1 * dv2 - dx2 * dv1) / det;
            const float dudy = (dx1 * du2 - dx2 * du1) / det, dvdx = (dv1 * dy2 - dv2 * dy1) / det;
            const bool quarterTurn = std::fabs(dudx) < 1e-7f && std::fabs(dvdy) < 1e-7f &&
                                     (std::fabs(dudy) > 0 || std::fabs(dvdx) > 0);
            if (quarterTurn) v[i].position.x += 0.002f;
        }
    }
    const SDL_BlendMode mode = additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(_renderer, mode);
    SDL_BlendMode before = SDL_BLENDMODE_BLEND;
    if (texture) {
        SDL_GetTextureBlendMode(texture, &before);
        SDL_SetTextureBlendMode(texture, mode);
    }
    if (SDL_RenderGeometry(_renderer, texture, v.data(), static_cast<int>(n), nullptr, 0) == 0)
        _triangles += n / 3;
    else
        ++_failed;
    // drawImage's plain copy sets no blend mode of its own, so an additive mode left on the
    // texture would change how it is drawn later.
    if (texture) SDL_SetTextureBlendMode(texture, before);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
}

// Gathers the dots into one list of triangles, so a whole particle system costs a single SDL call
// with one texture and one blend mode. Dots without size, with zero alpha or at a non-finite
// centre are skipped.
void SdlCanvas::drawDots(const Image* image, const std::vector<Dot>& dots, const AffineTransform& m, bool additive) {
    if (dots.empty()) return;
    const bool textured = image && image->texture;
    Vec2 tl, tr, bl;
    if (textured) corners(*image, tl, tr, bl);
    const Vec2 br = tr + (bl - tl);
    // Without a picture a dot is an octagon: round enough at particle sizes.
    constexpr int kSides = 8;
    Vec2 ring[kSides];
    for (int k = 0; k < kSides; ++k) {
        // The half step puts flat sides, not points, at the top, bottom, left and right. The ring
        // has a diameter of 1, so multiplying by a dot's size scales it directly.
        const float a = 6.2831853f * (k + 0.5f) / kSides;
        ring[k] = {0.5f * std::cos(a), 0.5f * std::sin(a)};
    }
    std::vector<float> xy, uv;
    std::vector<Color4B> colors;
    const std::size_t per = textured ? 6 : kSides * 3;
    xy.reserve(dots.size() * per * 2);
    uv.reserve(textured ? dots.size() * per * 2 : 0);
    colors.reserve(dots.size() * per);
    auto put = [&](const Vec2& p, const Vec2& t, const Color4B& c) {
        const Vec2 q = m.apply(p);
        xy.push_back(q.x);
        xy.push_back(q.y);
        if (textured) {
            uv.push_back(t.x);
            uv.push_back(t.y);
        }
        colors.push_back(c);
    };
    for (const Dot& d : dots) {
        if (!(d.size > 0) || d.color.a == 0 || !std::isfinite(d.centre.x) || !std::isfinite(d.centre.y)) continue;
        const float h = d.size / 2;
        if (textured) {
            const Vec2 pTL{d.centre.x - h, d.centre.y + h}, pTR{d.centre.x + h, d.centre.y + h};
            const Vec2 pBL{d.centre.x - h, d.centre.y - h}, pBR{d.centre.x + h, d.centre.y - h};
            put(pTL, tl, d.color);
            put(pTR, tr, d.color);
            put(pBL, bl, d.color);
            put(pTR, tr, d.color);
            put(pBR, br, d.color);
            put(pBL, bl, d.color);
        } else {
            for (int k = 0; k < kSides; ++k) {
                put(d.centre, {}, d.color);
                put(d.centre + ring[k] * d.size, {}, d.color);
                put(d.centre + ring[(k + 1) % kSides] * d.size, {}, d.color);
            }
        }
    }
    submitTriangles(textured ? image->texture : nullptr, xy, uv, colors, additive);
}

// Marks a named box with a see-through magenta fill, a solid border and the name in the middle. A
// box without area still gets a visible square.
void SdlCanvas::drawPlaceholder(const std::string& name, const Rect& box, const AffineTransform& m,
                                unsigned char opacity) {
    if (opacity == 0) return;
    const float s = verticalScale(m);
    if (!(s > 0)) return;
    Rect r = box;
    if (r.size.width <= 0 || r.size.height <= 0) {
        // About 64 output pixels, centred where the node is anchored.
        const float side = 64 / s;
        // At scale 2 the side is 32 units, moved back by 16 on both axes so that the box's origin
        // is its centre.
        r = Rect(box.origin.x - side / 2, box.origin.y - side / 2, side, side);
    }
    fillRect(r, m, {kMagenta.r, kMagenta.g, kMagenta.b, scaleAlpha(72, opacity)});
    strokeRect(r, m, {kMagenta.r, kMagenta.g, kMagenta.b, opacity}, 2);
    if (name.empty()) return;
    TextStyle style;
    const float boxPixels = r.size.height * s;
    // A fifth of the box height, held between 10 and 16 output pixels, then divided by s because
    // drawText multiplies by it again. A box 64 pixels high gives 12.8, which is rendered at 13.
    style.fontSize = std::clamp(boxPixels * 0.2f, 10.0f, 16.0f) / s;
    style.color = Color3B::WHITE;
    style.align = SdlTextCache::Align::CENTER;
    style.valign = VAlign::CENTER;
    // Leaves room for the two 2-pixel borders. The lower bound of one pixel matters because a wrap
    // width of 0 or less turns wrapping off.
    style.wrapWidth = std::max(r.size.width - 4 / s, 1 / s);
    drawText(name, style, r, m, opacity);
}

} // namespace engine
