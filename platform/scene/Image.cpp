#include "platform/scene/Image.h"

#include <climits>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/io/AssetReader.h"

namespace engine {

namespace {
// Far beyond any asset of ours; keeps a lying header from asking for gigabytes.
constexpr int kMaxSide = 16384;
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
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* decoded = IMG_Load_RW(rw, 1);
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
