/*
 * Keeps a picture as one flat block of RGBA bytes, pixel (x, y) starting at byte (y * width + x) *
 * 4, and writes it out as a PNG.
 */
#include "platform/sdl/PixelBuffer.h"

#include <algorithm>

#include <SDL.h>
#include <SDL_image.h>

namespace engine {

// The byte count uses the clamped sides, which works because members are initialised in
// declaration order, _data last.
PixelBuffer::PixelBuffer(int width, int height)
    : _width(std::max(width, 0)), _height(std::max(height, 0)),
      _data(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0) {}

Color4B PixelBuffer::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return {0, 0, 0, 0};
    const unsigned char* p = &_data[(static_cast<std::size_t>(y) * _width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void PixelBuffer::set(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    unsigned char* p = &_data[(static_cast<std::size_t>(y) * _width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

int PixelBuffer::count(int x0, int y0, int x1, int y1, const std::function<bool(const Color4B&)>& match) const {
    // After clipping, a range that is inverted or wholly outside leaves the loops nothing to
    // visit, so the count is 0.
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, _width);
    y1 = std::min(y1, _height);
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (match(at(x, y))) ++n;
    return n;
}

bool PixelBuffer::savePng(const std::string& path) const {
    if (isEmpty() || path.empty()) return false;
    // The surface borrows the bytes without copying them, so freeing it leaves _data alone; saving
    // only reads, which makes the const_cast sound.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(_data.data()), _width, _height, 32,
                                                        _width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

} // namespace engine
