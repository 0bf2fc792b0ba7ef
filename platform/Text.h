/*
 * Stores what a label shows: its string, font name, size and colour. The setters only assign
 * fields, so nothing here loads a font or measures the text.
 */
#pragma once

#include <string>

#include "platform/Widget.h"

namespace engine::ui {

// A line of text in a system or TrueType font.
class Text : public Widget {
public:
    ENGINE_CREATE_FUNC(Text)
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text) { _text = text; }
    const std::string& getString() const { return _text; }
    void setFontSize(float size) { _fontSize = size; }
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name) { _fontName = name; }
    const std::string& getFontName() const { return _fontName; }
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }

protected:
    Text() = default;

    std::string _text;
    std::string _fontName;
    // A label from the no-argument create() keeps this size and an empty font name until the
    // setters are called.
    float _fontSize = 10;
    Color4B _textColor;
};

} // namespace engine::ui
