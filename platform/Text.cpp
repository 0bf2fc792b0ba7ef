/*
 * Builds a ready label in one call, from the plain create() and three setters.
 */
#include "platform/Text.h"

namespace engine::ui {

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setString(text);
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    return t;
}

} // namespace engine::ui
