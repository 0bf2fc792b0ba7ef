/*
 * Creates a bitmap-font label, font file before text, or returns null when create() does.
 */
#include "platform/TextBMFont.h"

namespace engine::ui {

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

} // namespace engine::ui
