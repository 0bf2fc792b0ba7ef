#pragma once

#include <cstddef>
#include <memory>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D;

// The SDL textures of one renderer, made once per Texture2D from its pixels
// and parked in the texture's backend slot: the SDL texture dies with the
// Texture2D, and a renderer that goes first takes its textures along
// (a slot made by another renderer, or by a dead one, is made again).
class SdlTextureCache {
public:
    explicit SdlTextureCache(SDL_Renderer* renderer);
    // SDL destroys the textures with the renderer; the slots left behind
    // know their renderer is gone and free nothing.
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The SDL texture for `texture`, made on first use; nullptr for an empty
    // texture or when SDL cannot make one.
    SDL_Texture* get(Texture2D* texture);
    // Textures made so far (for tests: a second frame makes none).
    std::size_t getCreatedCount() const { return _created; }

private:
    SDL_Renderer* _renderer;
    // Shared with every slot made here; expires with the cache.
    std::shared_ptr<int> _alive;
    std::size_t _created = 0;
};

} // namespace engine
