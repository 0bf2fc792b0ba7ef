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
    _encoded.clear();
    _path = key;
    _backend.reset();
    return true;
}

bool Texture2D::initWithEncodedData(std::string bytes, int width, int height, const std::string& key) {
    if (width <= 0 || height <= 0 || bytes.empty()) return false;
    _width = width;
    _height = height;
    _pixels.clear();
    _encoded = std::move(bytes);
    _path = key;
    _backend.reset();
    return true;
}

const std::vector<unsigned char>& Texture2D::getPixels() const {
    if (_pixels.empty() && !_encoded.empty()) decode();
    return _pixels;
}

void Texture2D::decode() const {
    ++_decodes;
    Image image;
    const bool ok = image.initWithImageData(reinterpret_cast<const unsigned char*>(_encoded.data()), _encoded.size());
    // Sprites and frames were laid out on the header's size: pixels of any
    // other size would be read out of bounds, so they count as damaged too.
    if (ok && image.getWidth() == _width && image.getHeight() == _height) {
        _pixels = image.takeData();
        return;
    }
    // Damaged for good: no second attempt on every use.
    _encoded.clear();
    _encoded.shrink_to_fit();
}

bool Texture2D::releaseDecodedPixels() {
    if (_encoded.empty() || _pixels.empty()) return false;
    std::vector<unsigned char>().swap(_pixels);
    return true;
}

} // namespace engine
