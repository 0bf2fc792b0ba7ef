#pragma once

#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

// A picture from a plain file or a sprite-sheet frame. Unified sizing is on
// by default: the content size is the picture's; with it off the content
// size is whatever was set.
class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return _file; }
    // What a renderer draws, stretched over the content size; nullptr
    // before a picture is loaded.
    Sprite* getVirtualRenderer() const { return _renderer.get(); }
    TextureResType getRenderFileType() const { return _fileType; }
    void setScale9Enabled(bool on) { _scale9 = on; }
    bool isScale9Enabled() const { return _scale9; }

protected:
    ImageView() = default;
    Size getRendererSize() const override;

    std::string _file;
    TextureResType _fileType = TextureResType::LOCAL;
    RefPtr<Sprite> _renderer;
    bool _scale9 = false;
};

} // namespace engine::ui
