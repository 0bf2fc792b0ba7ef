#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <unordered_map>

#include "platform/base/Ref.h"

namespace engine {

class Texture2D;

// Textures by asset name ("res/bg(1).jpg"). A process-wide singleton,
// also reached as Director::getTextureCache(). The cache holds one reference
// on each texture; sprites hold their own.
//
// Asynchronous loads answer every request exactly once, always on the main
// thread: at once when the texture is cached, otherwise from the frame loop
// (through the scheduler's next-step functions), where up to
// getAsyncFilesPerStep() files are loaded per frame step, in request order.
// A file that cannot be loaded answers with nullptr; a file asked for several
// times is loaded once and answers every request. Loading thus never
// depends on thread timing: the n-th distinct file answers on step n (one
// file per step).
class TextureCache {
public:
    using Callback = std::function<void(Texture2D*)>;

    static TextureCache* getInstance();

    // The cached texture, or a fresh one cached under `path` (its pixels
    // decoded on first use); nullptr when the file is missing or its header
    // is not a picture's (nothing is cached then).
    Texture2D* addImage(const std::string& path);
    void addImageAsync(const std::string& path, Callback callback);

    Texture2D* getTextureForKey(const std::string& key) const;
    // Drops the cache's reference only: a sprite showing the texture keeps it.
    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    // Drops textures that nothing but the cache holds.
    void removeUnusedTextures();

    std::size_t getTextureCount() const { return _textures.size(); }
    // Asynchronous requests not answered yet.
    std::size_t getPendingAsyncCount() const { return _pending.size(); }
    void setAsyncFilesPerStep(int files) { _filesPerStep = files > 0 ? files : 1; }
    int getAsyncFilesPerStep() const { return _filesPerStep; }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    ~TextureCache() = default;
    void schedulePump();
    void pump();
    void answer(const std::string& path, Texture2D* texture);

    struct Request {
        std::string path;
        Callback callback;
    };

    std::unordered_map<std::string, Texture2D*> _textures;
    std::deque<Request> _pending;
    bool _pumpScheduled = false;
    int _filesPerStep = 1;
};

} // namespace engine
