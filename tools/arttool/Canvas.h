#pragma once

#include <functional>
#include <string>

#include "tools/arttool/FontCache.h"
#include "tools/arttool/Mesh.h"
#include "tools/arttool/Rgba.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace art {

struct TextStyle {
    std::string face = FontCache::kBold;
    Rgba fill{255, 255, 255};
    Rgba outline{0, 0, 0, 0};  // alpha 0: none
    float outlineWidth = 0;    // logical pixels
};

// A picture drawn with SDL's software renderer at `supersample` times its
// size and box-filtered down when saved, which gives smooth edges to the
// renderer's aliased triangles. Pixels are kept premultiplied: SDL's blend
// formula is then exactly "source over", and the box filter is correct at
// translucent edges. Coordinates are logical pixels, y downwards.
class Canvas {
public:
    Canvas(int width, int height, FontCache& fonts, int supersample = 3);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    int width() const { return _w; }
    int height() const { return _h; }

    void clear(Rgba c);
    void fill(const Mesh& m, Rgba c);
    // Vertical gradient over the mesh's own height.
    void fill(const Mesh& m, Rgba top, Rgba bottom);
    // Any colour per vertex, interpolated inside each triangle.
    void fill(const Mesh& m, const std::function<Rgba(Pt)>& colourAt);
    // The mesh grown by `width` (stamped around a circle), for outlines and
    // soft-edged shadows drawn under the shape itself.
    void outline(const Mesh& m, float width, Rgba c);
    // A round glow fading from `centre` colour to nothing at radius r.
    void glow(Pt c, float r, Rgba centre);

    // Text with its ink centred on `centre`; `size` is the font's pixel size.
    void text(const std::string& utf8, Pt centre, float size, const TextStyle& style);
    // Like text(), with the size chosen so that the ink fits the box.
    void textFit(const std::string& utf8, Pt centre, float boxW, float boxH, const TextStyle& style);

    // Keeps only what lies inside the mesh (soft-edged at the supersampled
    // resolution).
    void clipTo(const Mesh& m);
    // Replaces this picture with another of the same size.
    void copyFrom(const Canvas& other);
    // Another canvas of the same size drawn over this one.
    void composite(const Canvas& layer, float opacity = 1.0f);

    // The finished picture, straight alpha, at logical size. Caller frees it.
    SDL_Surface* resolve() const;

private:
    void flush() const;
    void blitText(SDL_Surface* glyphs, int x, int y);

    int _w, _h, _ss;
    FontCache& _fonts;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
};

} // namespace art
