#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

namespace engine {

class Image;

// A decoded picture the scene can show: RGBA8 pixels (rows top to bottom)
// kept on the CPU side. A renderer makes its own GPU texture from them once
// and parks it in the backend slot, which dies with the texture.
class Texture2D : public Ref {
public:
    static Texture2D* createWithImage(Image& image, const std::string& key);

    // Takes the image's pixels; false (texture left empty) for an empty image.
    bool initWithImage(Image& image, const std::string& key);

    int getPixelsWide() const { return _width; }
    int getPixelsHigh() const { return _height; }
    Size getContentSize() const { return {static_cast<float>(_width), static_cast<float>(_height)}; }
    const std::vector<unsigned char>& getPixels() const { return _pixels; }
    int getPitch() const { return _width * 4; }
    // The asset name it was loaded from (the texture cache's key).
    const std::string& getPath() const { return _path; }

    void setBackendData(std::shared_ptr<void> data) { _backend = std::move(data); }
    const std::shared_ptr<void>& getBackendData() const { return _backend; }

    Texture2D() = default;

private:
    std::vector<unsigned char> _pixels;
    int _width = 0;
    int _height = 0;
    std::string _path;
    std::shared_ptr<void> _backend;
};

} // namespace engine
