// Picture files from arbitrary bytes: the size read from the header alone
// must be the decoded size, or the body must fail to decode, and a texture
// made from them gives full pixels or none at first use, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/AutoreleasePool.h"
#include "platform/scene/Image.h"
#include "platform/scene/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    int width = 0, height = 0;
    if (!engine::Image::readSize(data, size, width, height)) return 0;
    if (width <= 0 || height <= 0) __builtin_trap();
    // Keep decodes small: a header may state any size up to the limit.
    if (static_cast<std::size_t>(width) * static_cast<std::size_t>(height) > (1u << 22)) return 0;
    engine::Image image;
    if (image.initWithImageData(data, size) && (image.getWidth() != width || image.getHeight() != height))
        __builtin_trap();
    engine::Texture2D texture;
    if (!texture.initWithEncodedData(std::string(reinterpret_cast<const char*>(data), size), width, height, "fuzz.png"))
        __builtin_trap();
    const auto& pixels = texture.getPixels();
    if (!pixels.empty() && pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
        __builtin_trap();
    texture.getPixels();
    if (texture.getDecodeCount() != 1) __builtin_trap();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
