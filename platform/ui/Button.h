#pragma once

#include <string>

#include "platform/scene/Sprite.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

// A touch-enabled picture with a pressed and a disabled look and an optional
// title. The content size follows the normal picture under unified sizing.
class Button : public Widget {
public:
    ENGINE_CREATE_FUNC(Button)
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return _normal; }
    const std::string& getPressedFile() const { return _pressed; }
    const std::string& getDisabledFile() const { return _disabled; }
    TextureResType getTextureResType() const { return _resType; }
    // The picture shown now: disabled when not bright, pressed while held
    // (the normal one when that state has none).
    const std::string& getShownFile() const;
    Sprite* getVirtualRenderer() const;

    void setTitleText(const std::string& text) { _title = text; }
    const std::string& getTitleText() const { return _title; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& name) { _titleFont = name; }
    const std::string& getTitleFontName() const { return _titleFont; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }

    // Zoom while pressed (a look only).
    void setPressedActionEnabled(bool on) { _pressedAction = on; }
    bool isPressedActionEnabled() const { return _pressedAction; }

protected:
    Button() = default;
    Size getRendererSize() const override;

    std::string _normal, _pressed, _disabled;
    TextureResType _resType = TextureResType::LOCAL;
    RefPtr<Sprite> _normalRenderer, _pressedRenderer, _disabledRenderer;
    std::string _title;
    std::string _titleFont;
    float _titleFontSize = 14;
    Color3B _titleColor;
    bool _pressedAction = false;
};

} // namespace engine::ui
