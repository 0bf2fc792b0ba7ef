/*
 * Holds a name and a sprite for each of three looks and picks one from the bright and highlighted
 * flags. Disabled wins over pressed, and a look that was not given falls through to the next
 * choice. Loading the normal picture also updates the widget's size.
 */
#include "platform/ui/Button.h"

namespace engine::ui {

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normal, pressed, disabled, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    _normal = name;
    // One type is shared by the three pictures, so the last load decides what getTextureResType
    // reports.
    _resType = type;
    _normalRenderer = makeRenderer(name, type);
    updateSizeFromContent();
}

void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    _pressed = name;
    _resType = type;
    _pressedRenderer = makeRenderer(name, type);
}

void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    _disabled = name;
    _resType = type;
    _disabledRenderer = makeRenderer(name, type);
}

const std::string& Button::getShownFile() const {
    if (!_bright && !_disabled.empty()) return _disabled;
    if (_highlighted && !_pressed.empty()) return _pressed;
    return _normal;
}

Sprite* Button::getVirtualRenderer() const {
    if (!_bright && _disabledRenderer) return _disabledRenderer.get();
    if (_highlighted && _pressedRenderer) return _pressedRenderer.get();
    return _normalRenderer.get();
}

// Measured from the normal sprite even while another look is shown, so pressing or disabling does
// not change the size.
Size Button::getRendererSize() const { return sizeOf(_normalRenderer.get()); }

} // namespace engine::ui
