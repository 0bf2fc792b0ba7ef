#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"

namespace engine {

// A picture read back from a renderer: 8-bit RGBA, rows top to bottom, no
// padding. Screenshots are saved from it; tests look at single pixels.
class PixelBuffer {
public:
    PixelBuffer() = default;
    // Transparent black; a negative side counts as 0.
    PixelBuffer(int width, int height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isEmpty() const { return _width == 0 || _height == 0; }
    const std::vector<unsigned char>& getData() const { return _data; }
    std::vector<unsigned char>& getData() { return _data; }

    // Transparent black outside the picture.
    Color4B at(int x, int y) const;
    void set(int x, int y, const Color4B& c);

    // Pixels inside [x0, x1) x [y0, y1) (clipped to the picture) for which
    // `match` holds.
    int count(int x0, int y0, int x1, int y1, const std::function<bool(const Color4B&)>& match) const;

    // PNG through SDL_image; false when empty or when it cannot be written.
    bool savePng(const std::string& path) const;

private:
    int _width = 0;
    int _height = 0;
    std::vector<unsigned char> _data;
};

} // namespace engine
