#pragma once

#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

// A bar picture shown from one end up to a percent of its width.
class LoadingBar : public Widget {
public:
    // The end the bar fills from.
    enum class Direction { LEFT, RIGHT };

    ENGINE_CREATE_FUNC(LoadingBar)
    static LoadingBar* create(const std::string& name, TextureResType type = TextureResType::LOCAL, float percent = 0);

    void loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return _file; }
    // The whole bar picture; a renderer shows the percent of it.
    Sprite* getVirtualRenderer() const { return _renderer.get(); }
    TextureResType getRenderFileType() const { return _fileType; }
    // Clamped to 0-100.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }

protected:
    LoadingBar() = default;
    Size getRendererSize() const override;

    std::string _file;
    TextureResType _fileType = TextureResType::LOCAL;
    RefPtr<Sprite> _renderer;
    float _percent = 100;
    Direction _direction = Direction::LEFT;
};

} // namespace engine::ui
