// Font descriptions from arbitrary bytes, then a label sized with them.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/base/AutoreleasePool.h"
#include "platform/scene/FontDescription.h"
#include "platform/scene/Label.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const engine::FontDescription d = engine::FontDescription::parse(text, "font/fuzz.fnt");
    if (!(d.size > 0) || !std::isfinite(d.outlineWidth)) __builtin_trap();
    // The bytes also serve as the label's text.
    auto* label = engine::Label::createWithSystemFont(text, d.face, d.size, engine::Size(float(size % 300), 0));
    if (label && !std::isfinite(label->getContentSize().height)) __builtin_trap();
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
