/*
 * Draws meshes, glows and text into an in-memory SDL surface that is _ss times larger than the
 * finished picture in both directions, then averages it down in resolve. Callers give positions in
 * finished pixels, and the drawing methods multiply them by _ss. The surface holds colours already
 * multiplied by alpha, and resolve turns them back to straight alpha. Meshes go through a software
 * renderer that may queue its work, while text, layers and clipping touch the pixels directly. The
 * queue must therefore be flushed before direct access, or shapes would land late or be missing
 * from what is read.
 */
#include "tools/arttool/Canvas.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace art {

namespace {

SDL_Color sdl(Rgba c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

// Bounding box of the pixels with any coverage; false for an empty picture.
bool inkBox(SDL_Surface* s, int& x0, int& y0, int& x1, int& y1) {
    // The box starts inside out, so the first inked pixel sets all four sides, and x1 stays -1
    // when there is none.
    x0 = s->w;
    y0 = s->h;
    x1 = -1;
    y1 = -1;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // The pitch counts bytes and the pointer steps in 32-bit pixels, hence the division by 4.
        // The surface must have 32 bits per pixel.
        const auto* row = static_cast<const Uint32*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * (s->pitch / 4);
        for (int x = 0; x < s->w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(row[x], s->format, &r, &g, &b, &a);
            // Alpha of 8 or less counts as empty, so the faintest edge pixels do not widen the
            // box.
            if (a > 8) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    SDL_UnlockSurface(s);
    return x1 >= 0;
}

}  // namespace

Canvas::Canvas(int width, int height, FontCache& fonts, int supersample)
    : _w(std::max(1, width)), _h(std::max(1, height)), _ss(std::max(1, supersample)), _fonts(fonts) {
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _w * _ss, _h * _ss, 32, SDL_PIXELFORMAT_RGBA32);
    if (_surface) _renderer = SDL_CreateSoftwareRenderer(_surface);
    // Blending onto transparent black leaves colours multiplied by their alpha: white at alpha 128
    // is stored as about 128 in all four channels. The other methods rely on this form.
    if (_renderer) SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    clear(Rgba(0, 0, 0, 0));
}

Canvas::~Canvas() {
    // The renderer draws into the surface, so it has to go first.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_surface) SDL_FreeSurface(_surface);
}

void Canvas::flush() const {
    if (_renderer) SDL_RenderFlush(_renderer);
}

void Canvas::clear(Rgba c) {
    if (!_surface) return;
    // Earlier shapes still in the queue must land now, or they would appear on top of the cleared
    // surface.
    flush();
    // Premultiplied storage.
    const Uint32 v = SDL_MapRGBA(_surface->format, static_cast<Uint8>(c.r * c.a / 255), static_cast<Uint8>(c.g * c.a / 255),
                                 static_cast<Uint8>(c.b * c.a / 255), c.a);
    SDL_FillRect(_surface, nullptr, v);
}

void Canvas::fill(const Mesh& m, Rgba c) {
    fill(m, [c](Pt) { return c; });
}

// The gradient spans the mesh's own height, not the canvas: in a mesh from y 100 to 300, a corner
// at 150 gets a quarter of the way to bottom. The minimum height avoids a division by zero for a
// flat mesh.
void Canvas::fill(const Mesh& m, Rgba top, Rgba bottom) {
    if (m.empty()) return;
    Pt a, b;
    m.bounds(a, b);
    const float h = std::max(1e-3f, b.y - a.y);
    fill(m, [&](Pt p) { return Rgba::lerp(top, bottom, std::clamp((p.y - a.y) / h, 0.0f, 1.0f)); });
}

// Asks colourAt once per triangle corner, in unscaled coordinates, and SDL blends linearly between
// the corners. A curved colour change therefore needs a finely divided mesh, as glow builds.
// Points beyond the last full triple are ignored.
void Canvas::fill(const Mesh& m, const std::function<Rgba(Pt)>& colourAt) {
    if (!_renderer || m.tris.size() < 3) return;
    std::vector<SDL_Vertex> v;
    v.reserve(m.tris.size());
    const float s = static_cast<float>(_ss);
    for (std::size_t i = 0; i + 2 < m.tris.size(); i += 3) {
        for (std::size_t k = 0; k < 3; ++k) {
            const Pt& p = m.tris[i + k];
            v.push_back(SDL_Vertex{SDL_FPoint{p.x * s, p.y * s}, sdl(colourAt(p)), SDL_FPoint{0, 0}});
        }
    }
    // One triangle per call: the software renderer turns two consecutive
    // one-colour triangles that it takes for a rectangle into a filled
    // rectangle, and it mistakes some pairs of fan triangles for one.
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) SDL_RenderGeometry(_renderer, nullptr, v.data() + i, 3, nullptr, 0);
}

// Paints the shape grown by width on all sides, inside included, so a separate fill for the body
// has to come afterwards.
void Canvas::outline(const Mesh& m, float width, Rgba c) {
    if (width <= 0 || m.empty()) {
        fill(m, c);
        return;
    }
    // The shape is rasterised once into a layer, and that layer is stamped
    // around a circle: much cheaper than rasterising the mesh at every stamp.
    Canvas shape(_w, _h, _fonts, _ss);
    // Stamps overlap, so they are made opaque and the colour's own alpha is applied once, in the
    // final composite. Otherwise it would build up where they cross.
    shape.fill(m, c.withAlpha(255));
    shape.flush();
    Canvas grown(_w, _h, _fonts, _ss);
    Pt lo, hi;
    m.bounds(lo, hi);
    const float s = static_cast<float>(_ss);
    // The box leaves a spare pixel around the shape for rounding. From 10.4 to 20.6 it starts at 9
    // and is 14 wide, thus covering pixels 9 to 22.
    SDL_Rect src{static_cast<int>(std::floor(lo.x * s)) - 1, static_cast<int>(std::floor(lo.y * s)) - 1,
                 static_cast<int>(std::ceil((hi.x - lo.x) * s)) + 3, static_cast<int>(std::ceil((hi.y - lo.y) * s)) + 3};
    const float w = width * s;
    // 6.3 is roughly 2 pi, so stamps sit about one surface pixel apart on the circle: w = 4 gives
    // 25. Above a radius of about 10 the limit of 64 spreads them wider.
    const int steps = std::clamp(static_cast<int>(w * 6.3f), 8, 64);
    SDL_SetSurfaceBlendMode(shape._surface, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < steps; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(steps);
        SDL_Rect srcCopy = src;
        SDL_Rect dst{src.x + static_cast<int>(std::lround(w * std::cos(a))), src.y + static_cast<int>(std::lround(w * std::sin(a))), src.w, src.h};
        SDL_BlitSurface(shape._surface, &srcCopy, grown._surface, &dst);
    }
    // The unshifted stamp fills the middle, which the ring misses when the shape is small compared
    // with the width.
    SDL_BlitSurface(shape._surface, nullptr, grown._surface, nullptr);
    composite(grown, static_cast<float>(c.a) / 255.0f);
}

// Alpha falls with the square of the distance left to the rim: a centre alpha of 120 is 30 at half
// the radius. Ten rings approximate that curve, since colours run linearly within a triangle. r
// must be above zero because distances are divided by it.
void Canvas::glow(Pt c, float r, Rgba centre) {
    // Bands that share their edge points exactly, so no seam shows between them.
    constexpr int kBands = 10, kSegments = 64;
    auto circle = [&](int band) { return Mesh::circlePoints(c, r * static_cast<float>(band) / kBands, 0, 360, kSegments); };
    std::vector<Pt> inner = circle(1);
    Mesh m = Mesh::fan(inner, c);
    for (int i = 1; i < kBands; ++i) {
        std::vector<Pt> outer = circle(i + 1);
        m.add(Mesh::band(outer, inner));
        inner = std::move(outer);
    }
    fill(m, [&](Pt p) {
        const float d = std::hypot(p.x - c.x, p.y - c.y) / r;
        const float k = std::clamp(1.0f - d, 0.0f, 1.0f);
        return centre.withAlpha(static_cast<int>(static_cast<float>(centre.a) * k * k + 0.5f));
    });
}

// Takes a position in surface pixels, not finished ones, and writes past the renderer, so the
// caller flushes first.
void Canvas::blitText(SDL_Surface* glyphs, int x, int y) {
    SDL_Rect dst{x, y, glyphs->w, glyphs->h};
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(glyphs, nullptr, _surface, &dst);
}

// Centres the visible ink rather than the font's line box, so letters without descenders do not
// sit too high.
void Canvas::text(const std::string& utf8, Pt centre, float size, const TextStyle& style) {
    if (!_surface || utf8.empty()) return;
    TTF_Font* font = _fonts.get(style.face, static_cast<int>(size * static_cast<float>(_ss) + 0.5f));
    if (!font) return;
    flush();
    TTF_SetFontOutline(font, 0);
    // Rendered opaque so that inkBox measures the glyphs alone; the fill's alpha is applied just
    // before the blit.
    SDL_Surface* body = TTF_RenderUTF8_Blended(font, utf8.c_str(), sdl(style.fill.withAlpha(255)));
    if (!body) return;
    int x0, y0, x1, y1;
    if (inkBox(body, x0, y0, x1, y1)) {
        // With ink in columns 4 to 13, centre.x 50 and _ss 2, x is 100 - 9 = 91, and the ink
        // covers 95 to 104, evenly around 100.
        const int x = static_cast<int>(std::lround(centre.x * static_cast<float>(_ss) - (x0 + x1 + 1) / 2.0f));
        const int y = static_cast<int>(std::lround(centre.y * static_cast<float>(_ss) - (y0 + y1 + 1) / 2.0f));
        const int ow = static_cast<int>(style.outlineWidth * static_cast<float>(_ss) + 0.5f);
        if (ow > 0 && style.outline.a > 0) {
            TTF_SetFontOutline(font, ow);
            SDL_Surface* edge = TTF_RenderUTF8_Blended(font, utf8.c_str(), sdl(style.outline));
            TTF_SetFontOutline(font, 0);
            if (edge) {
                // An outlined rendering is ow pixels larger on each side, so it moves back by ow
                // to line up with the body, which is drawn over it.
                blitText(edge, x - ow, y - ow);
                SDL_FreeSurface(edge);
            }
        }
        if (style.fill.a < 255) SDL_SetSurfaceAlphaMod(body, style.fill.a);
        blitText(body, x, y);
    }
    SDL_FreeSurface(body);
}

// Renders once at size 64, measures the ink and scales the size to the tighter direction. Ink of
// 192 x 48 in a 100 x 50 box with outline 2 gives min(96 / 192, 46 / 48) = 0.5, so size 32. Sizes
// round down to stay inside, but do not go below 4 even if the box is smaller.
void Canvas::textFit(const std::string& utf8, Pt centre, float boxW, float boxH, const TextStyle& style) {
    constexpr float kProbe = 64.0f;
    TTF_Font* font = _fonts.get(style.face, static_cast<int>(kProbe * static_cast<float>(_ss)));
    if (!font || utf8.empty()) return;
    TTF_SetFontOutline(font, 0);
    SDL_Surface* probe = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!probe) return;
    int x0, y0, x1, y1;
    const bool ink = inkBox(probe, x0, y0, x1, y1);
    SDL_FreeSurface(probe);
    if (!ink) return;
    const float inkW = static_cast<float>(x1 - x0 + 1) / static_cast<float>(_ss);
    const float inkH = static_cast<float>(y1 - y0 + 1) / static_cast<float>(_ss);
    const float room = 2.0f * style.outlineWidth;
    const float k = std::min((boxW - room) / inkW, (boxH - room) / inkH);
    text(utf8, centre, std::max(4.0f, std::floor(kProbe * k)), style);
}

void Canvas::clipTo(const Mesh& m) {
    Canvas mask(_w, _h, _fonts, _ss);
    mask.fill(m, Rgba(255, 255, 255));
    mask.flush();
    flush();
    SDL_LockSurface(_surface);
    SDL_LockSurface(mask._surface);
    for (int y = 0; y < _surface->h; ++y) {
        auto* d = static_cast<Uint8*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
        const auto* k = static_cast<const Uint8*>(mask._surface->pixels) + static_cast<std::ptrdiff_t>(y) * mask._surface->pitch;
        for (int x = 0; x < _surface->w * 4; x += 4) {
            const int a = k[x + 3];
            if (a == 255) continue;
            // Colour and alpha shrink together, which keeps the stored form valid: 200 under mask
            // alpha 128 becomes 100, and outside the mask all four become 0.
            for (int c = 0; c < 4; ++c) d[x + c] = static_cast<Uint8>(d[x + c] * a / 255);
        }
    }
    SDL_UnlockSurface(mask._surface);
    SDL_UnlockSurface(_surface);
}

void Canvas::copyFrom(const Canvas& other) {
    if (!_surface || !other._surface || other._surface->w != _surface->w || other._surface->h != _surface->h) return;
    flush();
    other.flush();
    // Without blending the copy replaces alpha as well, so transparent parts of the other canvas
    // erase what was here.
    SDL_SetSurfaceBlendMode(other._surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(other._surface, nullptr, _surface, nullptr);
}

void Canvas::composite(const Canvas& layer, float opacity) {
    if (!_surface || !layer._surface || layer._surface->w != _surface->w || layer._surface->h != _surface->h) return;
    flush();
    layer.flush();
    // Opacity becomes 0 to 256, so that full opacity followed by >> 8 leaves a value unchanged.
    const int k = static_cast<int>(std::clamp(opacity, 0.0f, 1.0f) * 256.0f + 0.5f);
    SDL_LockSurface(_surface);
    SDL_LockSurface(layer._surface);
    for (int y = 0; y < _surface->h; ++y) {
        auto* d = static_cast<Uint8*>(_surface->pixels) + static_cast<std::ptrdiff_t>(y) * _surface->pitch;
        const auto* s = static_cast<const Uint8*>(layer._surface->pixels) + static_cast<std::ptrdiff_t>(y) * layer._surface->pitch;
        for (int x = 0; x < _surface->w * 4; x += 4) {
            const int sa = s[x + 3] * k >> 8;
            if (sa == 0) continue;
            for (int c = 0; c < 4; ++c) {
                const int sv = s[x + c] * k >> 8;
                // The layer's colour already contains its alpha, so only the pixel beneath is
                // scaled: 100 at alpha 128 over 200 gives 100 + 100 = 200. The cap catches sums
                // that rounding pushes past 255.
                d[x + c] = static_cast<Uint8>(std::min(255, sv + (d[x + c] * (255 - sa) + 127) / 255));
            }
        }
    }
    SDL_UnlockSurface(layer._surface);
    SDL_UnlockSurface(_surface);
}

// Returns a new surface that the caller must free, or null if there is no surface to read or none
// can be made.
SDL_Surface* Canvas::resolve() const {
    if (!_surface) return nullptr;
    flush();
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    SDL_LockSurface(_surface);
    SDL_LockSurface(out);
    const int n = _ss * _ss;
    for (int y = 0; y < _h; ++y) {
        auto* o = static_cast<Uint8*>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch;
        for (int x = 0; x < _w; ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < _ss; ++sy) {
                const auto* row = static_cast<const Uint8*>(_surface->pixels) +
                                  static_cast<std::ptrdiff_t>(y * _ss + sy) * _surface->pitch + static_cast<std::ptrdiff_t>(x) * _ss * 4;
                for (int sx = 0; sx < _ss * 4; sx += 4) {
                    for (int c = 0; c < 4; ++c) sum[c] += row[sx + c];
                }
            }
            Uint8* px = o + static_cast<std::ptrdiff_t>(x) * 4;
            const int a = (sum[3] + n / 2) / n;
            px[3] = static_cast<Uint8>(a);
            for (int c = 0; c < 3; ++c) {
                // Back to straight alpha; fully transparent pixels stay black.
                px[c] = sum[3] == 0 ? 0 : static_cast<Uint8>(std::min(255, (sum[c] * 255 + sum[3] / 2) / sum[3]));
            }
        }
    }
    SDL_UnlockSurface(out);
    SDL_UnlockSurface(_surface);
    return out;
}

} // namespace art
