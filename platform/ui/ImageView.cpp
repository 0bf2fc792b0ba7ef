#include "platform/ui/ImageView.h"

namespace engine::ui {

ImageView* ImageView::create(const std::string& name, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(name, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

void ImageView::loadTexture(const std::string& name, TextureResType type) {
    _file = name;
    _fileType = type;
    _renderer = makeRenderer(name, type);
    updateSizeFromContent();
}

// A picture the platform cannot find keeps the size it was given.
Size ImageView::getRendererSize() const { return sizeOf(_renderer.get()); }

} // namespace engine::ui
