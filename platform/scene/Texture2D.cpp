#include "platform/scene/Texture2D.h"

#include <new>

#include "platform/scene/Image.h"

namespace engine {

Texture2D* Texture2D::createWithImage(Image& image, const std::string& key) {
    auto* t = new (std::nothrow) Texture2D();
    if (t && t->initWithImage(image, key)) {
        t->autorelease();
        return t;
    }
    delete t;
    return nullptr;
}

bool Texture2D::initWithImage(Image& image, const std::string& key) {
    if (image.isEmpty()) return false;
    _width = image.getWidth();
    _height = image.getHeight();
    _pixels = image.takeData();
    _path = key;
    _backend.reset();
    return true;
}

} // namespace engine
