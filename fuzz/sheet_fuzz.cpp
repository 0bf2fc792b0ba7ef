// Sprite-sheet documents from arbitrary bytes: parsing, clipping to a texture
// and adding the frames to the cache must never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/AutoreleasePool.h"
#include "platform/scene/SpriteFrameCache.h"
#include "platform/scene/SpriteSheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    engine::SpriteSheet sheet;
    if (engine::SpriteSheet::parse(text, "res/Fuzz.plist", sheet)) {
        engine::SpriteSheet clipped = sheet;
        clipped.fitTo(size % 64, (size / 64) % 64);
        for (const auto& f : clipped.frames)
            if (f.rect.size.width <= 0 || f.rect.size.height <= 0) __builtin_trap();
    }
    // The sheet names a texture that does not exist: frames come without one.
    auto* cache = engine::SpriteFrameCache::getInstance();
    cache->addSpriteFramesWithFileContent(text, "res/Fuzz.plist", "res/none.png");
    cache->removeSpriteFramesFromFile("res/Fuzz.plist");
    cache->removeSpriteFrames();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
