#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/sdl/SdlTextCache.h"
#include "platform/sdl/SdlTextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// Drawing primitives on an SDL renderer. Shapes are given in a node's own
// coordinates (y up) with the transform `m` from those to output pixels, so
// rotation, scale and flips come out exact: everything is drawn as triangles
// (SDL_RenderGeometry).
class SdlCanvas {
public:
    // A rectangle of a texture: `src` in texture pixels from the top-left
    // corner with the picture's upright size; a rotated source lies in the
    // texture turned 90 degrees clockwise (src.height wide, src.width high).
    struct Image {
        SDL_Texture* texture = nullptr;
        int textureWidth = 0;
        int textureHeight = 0;
        Rect src;
        bool rotated = false;
        bool flipX = false;
        bool flipY = false;
    };

    enum class VAlign { TOP, CENTER, BOTTOM };

    struct TextStyle {
        std::string fontFile;  // a file path; empty for the fallback fonts
        float fontSize = 24;   // in node units
        Color3B color = Color3B::WHITE;
        SdlTextCache::Align align = SdlTextCache::Align::LEFT;
        VAlign valign = VAlign::TOP;
        float wrapWidth = 0;  // node units; 0 breaks lines only at '\n'
        float outlineWidth = 0;  // node units; 0 for none
        Color3B outlineColor = Color3B::BLACK;
    };

    // A square of `size` node units centred on `centre`, for particles.
    struct Dot {
        Vec2 centre;
        float size = 0;
        Color4B color;
    };

    explicit SdlCanvas(SDL_Renderer* renderer);
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    SDL_Renderer* getSdlRenderer() const { return _renderer; }
    SdlTextCache& getTextCache() { return _text; }
    SdlTextureCache& getTextureCache() { return _textures; }

    // The picture stretched over `dst` (node coordinates).
    void drawImage(const Image& image, const Rect& dst, const AffineTransform& m, const Color4B& tint);
    // Only the part of the stretched picture inside a polygon (node
    // coordinates) that is star-shaped around its first point: convex ones,
    // and progress sweeps from their midpoint. Parts outside dst are cut.
    void drawImagePolygon(const Image& image, const Rect& dst, const std::vector<Vec2>& polygon,
                          const AffineTransform& m, const Color4B& tint);
    void fillRect(const Rect& r, const AffineTransform& m, const Color4B& color);
    void fillPolygon(const std::vector<Vec2>& polygon, const AffineTransform& m, const Color4B& color);
    // From `top` at the rectangle's upper edge to `bottom` at its lower one.
    void fillGradient(const Rect& r, const AffineTransform& m, const Color4B& top, const Color4B& bottom);
    // A frame `widthPixels` wide drawn inside the rectangle's edges.
    void strokeRect(const Rect& r, const AffineTransform& m, const Color4B& color, float widthPixels);

    // Many small pictures (or, without a texture, round dots) in one call;
    // additive blending adds them onto what is below.
    void drawDots(const Image* image, const std::vector<Dot>& dots, const AffineTransform& m, bool additive);

    // Text placed in `box` by the style's alignment; rasterised at the size it
    // shows on the output. Returns the text's size in node units (zero when
    // nothing could be drawn).
    Size drawText(const std::string& text, const TextStyle& style, const Rect& box, const AffineTransform& m,
                  unsigned char opacity);
    // The text's size in node units at this style, as drawText would place it.
    Size measureText(const std::string& text, const TextStyle& style, const AffineTransform& m);

    // Missing art: a translucent magenta box with a magenta frame and the
    // missing name, so gaps stand out on screenshots. A box without size
    // gets a small one around its origin.
    void drawPlaceholder(const std::string& name, const Rect& box, const AffineTransform& m, unsigned char opacity);

    // Triangles submitted since the last reset (a cheap per-frame figure).
    std::size_t getTriangleCount() const { return _triangles; }
    // Calls SDL refused since the last reset (none in a healthy frame).
    std::size_t getFailedCallCount() const { return _failed; }
    void resetStats() { _triangles = _failed = 0; }

    // The part of a convex polygon inside a rectangle (empty when none).
    static std::vector<Vec2> clipToRect(const std::vector<Vec2>& polygon, const Rect& r);
    // Pixels per node unit along the node's y axis.
    static float verticalScale(const AffineTransform& m);

private:
    void submit(SDL_Texture* texture, const std::vector<Vec2>& pixels, const std::vector<Vec2>& uvs,
                const Color4B& color);

    void submitTriangles(SDL_Texture* texture, const std::vector<float>& xy, const std::vector<float>& uv,
                         const std::vector<Color4B>& colors, bool additive);

    SDL_Renderer* _renderer;
    SdlTextureCache _textures;
    SdlTextCache _text;
    std::size_t _triangles = 0;
    std::size_t _failed = 0;
};

} // namespace engine
