#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

class Image;

// A picture the scene can show: RGBA8 pixels (rows top to bottom) kept on
// the CPU side. A renderer makes its own GPU texture from them once and
// parks it in the backend slot, which dies with the texture.
//
// A texture made from a file's bytes knows its size from the header and
// decodes the pixels the first time they are asked for; a body that does
// not decode leaves it without pixels (drawn as the missing-picture
// placeholder). Its decoded copy may be let go once a renderer holds it and
// is decoded again from the bytes should anything ask later.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image& image, const std::string& key);

    // Takes the image's pixels; false (texture left empty) for an empty image.
    bool initWithImage(Image& image, const std::string& key);
    // Keeps the encoded bytes of a picture whose header states width x height;
    // false (texture left empty) for sides that are not positive.
    bool initWithEncodedData(std::string bytes, int width, int height, const std::string& key);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    // Decodes on first use; empty when the body is damaged.
    const std::vector<unsigned char>& getPixels() const;
    int getPitch() const { return _width * 4; }
    // The asset name it was loaded from (the texture cache's key).
    const std::string& getPath() const { return _path; }

    // Whether the decoded pixels are held now.
    bool hasDecodedPixels() const { return !_pixels.empty(); }
    // Decodes done so far (a second use makes none).
    std::size_t getDecodeCount() const { return _decodes; }
    // Lets the decoded copy go when it can be decoded again from the bytes;
    // false (and nothing freed) otherwise.
    bool releaseDecodedPixels();

    void setBackendData(std::shared_ptr<void> data) { _backend = std::move(data); }
    const std::shared_ptr<void>& getBackendData() const { return _backend; }

    Texture2D() = default;

private:
    void decode() const;

    mutable std::vector<unsigned char> _pixels;
    // The file's bytes while the pixels may still be decoded from them.
    mutable std::string _encoded;
    mutable std::size_t _decodes = 0;
    int _width = 0;
    int _height = 0;
    std::string _path;
    std::shared_ptr<void> _backend;
};

} // namespace engine
