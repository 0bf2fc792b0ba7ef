#pragma once

#include <string>

#include "platform/ui/Widget.h"

namespace engine::ui {

// A container widget: a rectangle with an optional background colour or
// picture, optional clipping (children and their touches are cut to the
// rectangle), and an optional arrangement of its children. A full-screen,
// touch-enabled layout swallows every tap, so nothing beneath it gets one.
class Layout : public Widget {
public:
    // ABSOLUTE keeps the children where they are put; VERTICAL stacks them
    // from the top edge down, left aligned; HORIZONTAL lines them up from the
    // left edge, top aligned. Sizes are the children's scaled sizes.
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    ENGINE_CREATE_FUNC(Layout)

    void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _bgColor = _bgStart = _bgEnd = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) { _bgStart = start; _bgEnd = end; _bgColor = start; }
    const Color3B& getBackGroundColor() const { return _bgColor; }
    const Color3B& getBackGroundStartColor() const { return _bgStart; }
    const Color3B& getBackGroundEndColor() const { return _bgEnd; }
    void setBackGroundColorOpacity(unsigned char opacity) { _bgOpacity = opacity; }
    unsigned char getBackGroundColorOpacity() const { return _bgOpacity; }
    void setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return _bgImage; }
    TextureResType getBackGroundImageResType() const { return _bgImageType; }

    virtual void setClippingEnabled(bool on) { _clipping = on; }
    bool isClippingEnabled() const { return _clipping; }

    using Widget::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    // Arranges the children now by the layout type (nothing for ABSOLUTE).
    virtual void requestDoLayout();

protected:
    Layout() = default;
    void onSizeChanged() override;

    Type _layoutType = Type::ABSOLUTE;
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _bgColor, _bgStart, _bgEnd;
    unsigned char _bgOpacity = 255;
    std::string _bgImage;
    TextureResType _bgImageType = TextureResType::LOCAL;
    bool _clipping = false;
};

} // namespace engine::ui
