#include "platform/scene/TextureCache.h"

#include <new>
#include <utility>
#include <vector>

#include "platform/io/AssetReader.h"
#include "platform/scene/Director.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scheduler.h"
#include "platform/scene/Texture2D.h"

namespace engine {

TextureCache* TextureCache::getInstance() {
    // Never deleted, like the director: textures may be released during
    // static destruction.
    static TextureCache* cache = new (std::nothrow) TextureCache();
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (Texture2D* cached = getTextureForKey(path)) return cached;
    if (path.empty()) return nullptr;
    std::string bytes;
    if (!AssetReader::read(path, bytes)) return nullptr;
    auto* texture = new (std::nothrow) Texture2D();
    if (!texture) return nullptr;
    // PNG and JPEG wait with their pixels until first use; any other kind
    // is decoded now, the only way to learn its size.
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    int width = 0, height = 0;
    bool ok = false;
    if (Image::readSize(data, bytes.size(), width, height)) {
        ok = texture->initWithEncodedData(std::move(bytes), width, height, path);
    } else {
        Image image;
        ok = image.initWithImageData(data, bytes.size()) && texture->initWithImage(image, path);
    }
    if (!ok) {
        delete texture;
        return nullptr;
    }
    // The creator's reference becomes the cache's.
    _textures[path] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    if (Texture2D* cached = getTextureForKey(path)) {
        RefGuard keep(cached);
        if (callback) callback(cached);
        return;
    }
    _pending.push_back({path, std::move(callback)});
    schedulePump();
}

void TextureCache::schedulePump() {
    if (_pumpScheduled || _pending.empty()) return;
    _pumpScheduled = true;
    Director::getInstance()->getScheduler()->performFunctionInNextStep([this] { pump(); });
}

void TextureCache::pump() {
    _pumpScheduled = false;
    for (int files = 0; files < _filesPerStep && !_pending.empty(); ++files) {
        const std::string path = _pending.front().path;
        answer(path, addImage(path));
    }
    // Requests made by the callbacks above, or beyond this step's budget,
    // wait for the next step.
    schedulePump();
}

void TextureCache::answer(const std::string& path, Texture2D* texture) {
    // Take every waiting request for this file out first: a callback may
    // queue new requests, which must not be answered in this round.
    std::vector<Callback> callbacks;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->path == path) {
            callbacks.push_back(std::move(it->callback));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    RefGuard keep(texture);
    for (auto& cb : callbacks)
        if (cb) cb(texture);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = _textures.find(key);
    return it == _textures.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = _textures.find(key);
    if (it == _textures.end()) return;
    Texture2D* t = it->second;
    _textures.erase(it);
    t->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = _textures.begin(); it != _textures.end(); ++it) {
        if (it->second == texture) {
            _textures.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    std::unordered_map<std::string, Texture2D*> old;
    old.swap(_textures);
    for (auto& [key, t] : old) t->release();
}

void TextureCache::removeUnusedTextures() {
    for (auto it = _textures.begin(); it != _textures.end();) {
        if (it->second->getReferenceCount() == 1) {
            Texture2D* t = it->second;
            it = _textures.erase(it);
            t->release();
        } else {
            ++it;
        }
    }
}

} // namespace engine
