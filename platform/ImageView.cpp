#include "platform/ImageView.h"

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
    _textureSizeKnown = lookUpTextureSize(name, type, _textureSize);
    updateSizeFromContent();
}

// A picture the platform cannot measure keeps the size it was given.
Size ImageView::getRendererSize() const { return _textureSizeKnown ? _textureSize : _customSize; }

} // namespace engine::ui
