/*
 * Shows text through a label it owns. A change of text, font name or size goes to the label first
 * and then through updateSizeFromContent, which reads the label's size back into the widget.
 */
#include "platform/ui/Text.h"

namespace engine::ui {

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    _renderer = Label::create();
    if (!_renderer) return false;
    _ignoreSize = true;
    applyFont();
    return true;
}

void Text::setString(const std::string& text) {
    _renderer->setString(text);
    updateSizeFromContent();
}

void Text::setFontSize(float size) {
    // Zero, negative and NaN sizes all become 0.
    _fontSize = size > 0 ? size : 0;
    applyFont();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    applyFont();
}

void Text::applyFont() {
    // Case-sensitive, and something must precede the suffix: "a.ttf" passes, while ".ttf" and
    // "a.TTF" count as system font names.
    const bool ttf = _fontName.size() > 4 && _fontName.compare(_fontName.size() - 4, 4, ".ttf") == 0;
    if (ttf) {
        _renderer->setTTFFont(_fontName, _fontSize);
    } else {
        _renderer->setSystemFontName(_fontName);
        _renderer->setSystemFontSize(_fontSize);
    }
    updateSizeFromContent();
}

Size Text::getRendererSize() const { return _renderer->getContentSize(); }

} // namespace engine::ui
