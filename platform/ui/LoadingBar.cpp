/*
 * Keeps a bar picture and the percent of it to show. The picture sets the size under unified
 * sizing; the percent does not affect it.
 */
#include "platform/ui/LoadingBar.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

LoadingBar* LoadingBar::create(const std::string& name, TextureResType type, float percent) {
    LoadingBar* b = create();
    if (!b) return nullptr;
    b->loadTexture(name, type);
    b->setPercent(percent);
    return b;
}

void LoadingBar::loadTexture(const std::string& name, TextureResType type) {
    _file = name;
    _fileType = type;
    _renderer = makeRenderer(name, type);
    updateSizeFromContent();
}

// Non-finite input becomes 0, because a clamp would let NaN through; 150 becomes 100, but infinity
// becomes 0.
void LoadingBar::setPercent(float percent) { _percent = std::isfinite(percent) ? std::clamp(percent, 0.0f, 100.0f) : 0.0f; }

Size LoadingBar::getRendererSize() const { return sizeOf(_renderer.get()); }

} // namespace engine::ui
