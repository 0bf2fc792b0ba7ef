/*
 * Shows text through a label with a bitmap font, and takes the widget's size from that label again
 * after a change of font file or text.
 */
#include "platform/ui/TextBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    _renderer = Label::create();
    if (!_renderer) return false;
    // Set directly, so nothing is measured yet; the first setFntFile or setString does that.
    _ignoreSize = true;
    return true;
}

void TextBMFont::setFntFile(const std::string& file) {
    _fntFile = file;
    // A font without a description still shows, in the default font.
    _renderer->setBMFontFilePath(file);
    updateSizeFromContent();
}

void TextBMFont::setString(const std::string& text) {
    _renderer->setString(text);
    updateSizeFromContent();
}

Size TextBMFont::getRendererSize() const { return _renderer->getContentSize(); }

} // namespace engine::ui
