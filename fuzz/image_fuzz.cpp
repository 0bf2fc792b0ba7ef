// Pictures are asset files: any bytes decode to an image whose pixels fill
// exactly its width and height, or to an empty image of no size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/scene/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Image image;
    const bool ok = image.initWithImageData(data, size);
    if (ok != !image.isEmpty()) std::abort();
    if (ok && (image.getWidth() <= 0 || image.getHeight() <= 0 ||
               image.getData().size() !=
                   static_cast<std::size_t>(image.getWidth()) * static_cast<std::size_t>(image.getHeight()) * 4))
        std::abort();
    if (!ok && (image.getWidth() != 0 || image.getHeight() != 0)) std::abort();
    return 0;
}
