#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// A decoded picture: 8-bit RGBA pixels, rows top to bottom, no padding.
// Decoding is SDL_image's, of PNG and JPEG files only (what the game ships);
// 8-bit RGBA PNGs go through libpng directly, to the same pixels. A plain
// value: the texture takes its pixels over.
class Image {
public:
    // An asset name read through the asset reader; false on a missing or
    // undecodable file, leaving the image empty.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const unsigned char* data, std::size_t size);
    bool initWithRawData(std::vector<unsigned char> rgba, int width, int height);
    // Only the size a PNG or JPEG states in its header, without decoding the
    // body; false for any other data or a header no decoder would accept.
    static bool readSize(const unsigned char* data, std::size_t size, int& width, int& height);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    const std::vector<unsigned char>& getData() const { return _pixels; }
    std::vector<unsigned char> takeData();
    bool isEmpty() const { return _pixels.empty(); }

private:
    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
};

} // namespace engine
