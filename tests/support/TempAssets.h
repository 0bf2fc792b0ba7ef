#pragma once

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/io/AssetReader.h"
#include "platform/scene/Director.h"
#include "platform/base/Geometry.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "tests/support/TempDir.h"

namespace testassets {

// A private asset root in a temporary folder, with helpers that write small
// pictures and documents into it. Restores the default root when done.
class TempAssets {
public:
    TempAssets() : _root(_dir.path()) { engine::AssetReader::setRoot(_root); }
    ~TempAssets() { engine::AssetReader::setRoot(""); }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::string& root() const { return _root; }

    // A w x h picture filled with one colour: JPEG for a ".jpg" name, else PNG.
    bool writePng(const std::string& name, int w, int h, engine::Color4B c) const {
        makeParent(name);
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s) return false;
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
        const std::string path = _root + "/" + name;
        const bool jpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        const bool ok = (jpg ? IMG_SaveJPG(s, path.c_str(), 90) : IMG_SavePNG(s, path.c_str())) == 0;
        SDL_FreeSurface(s);
        return ok;
    }

    void writeText(const std::string& name, const std::string& text) const {
        makeParent(name);
        std::ofstream(_root + "/" + name, std::ios::binary) << text;
    }

private:
    void makeParent(const std::string& name) const {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(_root + "/" + name).parent_path(), ec);
    }

    TempDir _dir;
    std::string _root;
};

// Base fixture for tests that load assets: answers every outstanding
// asynchronous request before the next test and empties the caches.
class AssetTest : public ::testing::Test {
protected:
    void TearDown() override {
        auto* cache = engine::TextureCache::getInstance();
        for (int i = 0; i < 1000 && cache->getPendingAsyncCount() > 0; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
        cache->setAsyncFilesPerStep(1);
        engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
        cache->removeAllTextures();
        engine::Director::getInstance()->reset();
    }

    TempAssets assets;
};

}  // namespace testassets
