#include "platform/scene/Image.h"

#include <climits>
#include <cstdint>
#include <cstring>

#include <png.h>
#include <SDL.h>
#include <SDL_image.h>

#include "platform/io/AssetReader.h"

namespace engine {

namespace {
// Far beyond any asset of ours; keeps a lying header from asking for gigabytes.
constexpr int kMaxSide = 16384;

// 8-bit RGBA PNGs (every sheet we ship) are read by libpng straight into the
// pixel buffer: no surface, no format conversion, no row copies. Anything
// else (other depths and colour types, JPEG, ...) goes the general way, so
// what is decoded never differs from it. False when the data is not such a
// PNG or does not decode; `pixels` is then left empty.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | std::uint32_t{p[3]};
}

bool validSides(std::uint32_t width, std::uint32_t height) {
    constexpr auto kMax = static_cast<std::uint32_t>(kMaxSide);
    return width > 0 && height > 0 && width <= kMax && height <= kMax;
}

bool pngSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 33 || std::memcmp(data, kSignature, 8) != 0 || bigEndian32(data + 8) != 13 ||
        std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    const int depth = data[24], colour = data[25];
    bool depthFits = false;
    switch (colour) {
    case 0: depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16; break;
    case 3: depthFits = depth == 1 || depth == 2 || depth == 4 || depth == 8; break;
    case 2: case 4: case 6: depthFits = depth == 8 || depth == 16; break;
    default: break;
    }
    if (!depthFits || !validSides(w, h)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// The first start-of-frame marker holds the size; anything before it is a
// segment with a length, or a marker that stands alone.
bool jpegSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xff) return false;
        const unsigned char marker = data[at + 1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            at += 2;
            continue;
        }
        if (marker == 0xd8 || marker == 0xd9 || marker == 0xda) return false;
        const std::size_t length = (std::size_t{data[at + 2]} << 8) | std::size_t{data[at + 3]};
        if (length < 2 || length > size - at - 2) return false;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            if (length < 8) return false;
            const unsigned char* f = data + at + 4;
            const std::uint32_t h = (std::uint32_t{f[1]} << 8) | f[2], w = (std::uint32_t{f[3]} << 8) | f[4];
            if (!validSides(w, h)) return false;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool decodeRgbaPng(const unsigned char* data, std::size_t size, std::vector<unsigned char>& pixels, int& width,
                   int& height) {
    // Signature, then IHDR: length, type, width, height, bit depth, colour type.
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size < 33 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    if (data[24] != 8 || data[25] != 6) return false;
    // libpng would correct a stated gamma, which the general way does not.
    for (std::size_t at = 8; at + 8 <= size;) {
        const std::size_t length = (std::size_t{data[at]} << 24) | (std::size_t{data[at + 1]} << 16) |
                                   (std::size_t{data[at + 2]} << 8) | std::size_t{data[at + 3]};
        const unsigned char* type = data + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0) break;
        if (std::memcmp(type, "gAMA", 4) == 0 || std::memcmp(type, "iCCP", 4) == 0) return false;
        if (length > size - at - 8) return false;
        at += 12 + length;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        pixels.clear();
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    return true;
}

// A PNG file whose chunks all lie within its bytes up to its end chunk and
// whose header names a size we accept. The decoder trusts a chunk's length,
// and past the end of a short file keeps reading for a long time.
bool pngFits(const unsigned char* data, std::size_t size) {
    constexpr std::size_t kSignature = 8, kFrame = 12;
    std::size_t at = kSignature;
    bool header = false;
    while (at + kFrame <= size) {
        const std::uint32_t length = bigEndian32(data + at);
        if (length > size - at - kFrame) return false;
        if (!header) {
            if (std::memcmp(data + at + 4, "IHDR", 4) != 0 || length < 8) return false;
            const std::uint32_t w = bigEndian32(data + at + 8), h = bigEndian32(data + at + 12);
            if (w == 0 || h == 0 || w > kMaxSide || h > kMaxSide) return false;
            header = true;
        }
        if (std::memcmp(data + at + 4, "IEND", 4) == 0) return true;
        at += kFrame + length;
    }
    // No end chunk: the decoder would go on reading chunks from past the end.
    return false;
}

}  // namespace

bool Image::initWithImageFile(const std::string& path) {
    std::string bytes;
    if (!AssetReader::read(path, bytes)) {
        _pixels.clear();
        _width = _height = 0;
        return false;
    }
    return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

bool Image::initWithImageData(const unsigned char* data, std::size_t size) {
    _pixels.clear();
    _width = _height = 0;
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return false;
    // A PNG whose chunks run past its bytes is refused before any decoder reads on.
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0 && !pngFits(data, size)) return false;
    if (decodeRgbaPng(data, size, _pixels, _width, _height)) return true;
    _pixels.clear();
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    // Our pictures are PNG and JPEG files. The library's other readers are
    // never offered damaged bytes: some leak on them, some trust sizes in
    // the header and ask for terabytes.
    SDL_Surface* decoded = nullptr;
    if (IMG_isPNG(rw)) decoded = pngFits(data, size) ? IMG_LoadPNG_RW(rw) : nullptr;
    else if (IMG_isJPG(rw)) decoded = IMG_LoadJPG_RW(rw);
    SDL_RWclose(rw);
    if (!decoded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) return false;
    bool ok = false;
    if (rgba->w > 0 && rgba->h > 0 && rgba->w <= kMaxSide && rgba->h <= kMaxSide && SDL_LockSurface(rgba) == 0) {
        const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
        _pixels.resize(row * static_cast<std::size_t>(rgba->h));
        const auto* src = static_cast<const unsigned char*>(rgba->pixels);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(_pixels.data() + row * static_cast<std::size_t>(y), src + static_cast<std::ptrdiff_t>(y) * rgba->pitch, row);
        _width = rgba->w;
        _height = rgba->h;
        SDL_UnlockSurface(rgba);
        ok = true;
    }
    SDL_FreeSurface(rgba);
    return ok;
}

bool Image::readSize(const unsigned char* data, std::size_t size, int& width, int& height) {
    if (!data) return false;
    // A PNG whose chunks run past its bytes is refused here too, before it is kept for later.
    if (pngSize(data, size, width, height)) return pngFits(data, size);
    return jpegSize(data, size, width, height);
}

bool Image::initWithRawData(std::vector<unsigned char> rgba, int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        _pixels.clear();
        _width = _height = 0;
        return false;
    }
    _pixels = std::move(rgba);
    _width = width;
    _height = height;
    return true;
}

std::vector<unsigned char> Image::takeData() {
    std::vector<unsigned char> out;
    out.swap(_pixels);
    _width = _height = 0;
    return out;
}

} // namespace engine
