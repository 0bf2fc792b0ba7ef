/*
 * Loads sprite sheets into the shared frame cache, renders on request without a window and returns
 * the frame's pixels, then empties the shared caches on destruction. Check ready() before draw(),
 * which uses the renderer without a null test.
 */
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/scene/FontDescription.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/TextureCache.h"
#include "platform/sdl/PixelBuffer.h"
#include "platform/sdl/SdlRenderer.h"

// The game's own sheets loaded as start-up leaves them, drawn headless;
// $TT_SHOT_DIR keeps each drawn frame as a PNG to look at.
class GameArtShots {
public:
    GameArtShots(int width, int height) : renderer(engine::SdlRenderer::createHeadless(width, height)) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        for (const char* sheet : {"res/common.plist", "res/game.plist", "res/main.plist", "res/ThemeCard(0).plist"})
            frames->addSpriteFramesWithFile(sheet);
    }
    ~GameArtShots() {
        // The renderer goes first, while the frames and textures it has drawn from are still
        // cached.
        renderer.reset();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FontDescription::clearCache();
    }
    GameArtShots(const GameArtShots&) = delete;
    GameArtShots& operator=(const GameArtShots&) = delete;

    bool ready() const { return renderer != nullptr; }

    engine::PixelBuffer draw(const std::string& shot) {
        renderer->renderFrame();
        // With the variable set to "shots", a shot named "board" is written to shots/board.png; a
        // repeated name goes to the same path.
        if (const char* dir = std::getenv("TT_SHOT_DIR")) renderer->saveScreenshot(std::string(dir) + "/" + shot + ".png");
        return renderer->readPixels();
    }

private:
    std::unique_ptr<engine::SdlRenderer> renderer;
};
