/*
 * Uploads a Texture2D's RGBA pixels to an SDL texture once and hands back the same one on later
 * calls. The upload is kept in a Slot stored as the Texture2D's own backend data, so this class
 * holds no map. A token shared by the cache and weakly referenced by its slots tells whether the
 * cache that made an upload still exists.
 */
#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>

#include "platform/scene/Texture2D.h"

namespace engine {

namespace {

struct Slot {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<int> owner;
    int width = 0;
    int height = 0;

    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    // A Texture2D can outlive the cache. Once the token has expired the renderer may be gone too,
    // and it frees its textures with it, so destroying this one again would touch freed memory.
    ~Slot() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    }
};

}  // namespace

SdlTextureCache::SdlTextureCache(SDL_Renderer* renderer) : _renderer(renderer), _alive(std::make_shared<int>(0)) {}

SdlTextureCache::~SdlTextureCache() = default;

SDL_Texture* SdlTextureCache::get(Texture2D* texture) {
    if (!texture || !_renderer) return nullptr;
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    if (w <= 0 || h <= 0) return nullptr;
    // Looked at before the pixels: once uploaded they may no longer be held.
    if (auto* slot = static_cast<Slot*>(texture->getBackendData().get())) {
        const auto owner = slot->owner.lock();
        // An upload made by another cache belongs to another renderer and cannot be drawn here; a
        // changed size also calls for a new upload.
        if (owner == _alive && slot->width == w && slot->height == h) return slot->texture;
    }
    const auto& pixels = texture->getPixels();
    // Four bytes per pixel must be present, 16384 for a 64 x 64 picture, or the upload would read
    // past the buffer.
    if (pixels.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4) return nullptr;
    auto slot = std::make_shared<Slot>();
    slot->owner = _alive;
    slot->width = w;
    slot->height = h;
    slot->texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    // Nothing has been stored yet, so the next call tries again.
    if (!slot->texture) return nullptr;
    SDL_UpdateTexture(slot->texture, nullptr, pixels.data(), texture->getPitch());
    SDL_SetTextureBlendMode(slot->texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(slot->texture, SDL_ScaleModeLinear);
    SDL_Texture* out = slot->texture;
    texture->setBackendData(std::static_pointer_cast<void>(slot));
    // SDL keeps its own copy; ours comes back from the file's bytes if asked.
    texture->releaseDecodedPixels();
    ++_created;
    return out;
}

} // namespace engine
