/*
 * Stores a string and the name of the bitmap font file to draw it with. The setters only assign,
 * so a bad file name is not noticed here.
 */
#pragma once

#include <string>

#include "platform/Widget.h"

namespace engine::ui {

// Text drawn with a bitmap font file ("font/lv.fnt").
class TextBMFont : public Widget {
public:
    ENGINE_CREATE_FUNC(TextBMFont)
    static TextBMFont* create(const std::string& text, const std::string& fntFile);

    void setFntFile(const std::string& file) { _fntFile = file; }
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text) { _text = text; }
    const std::string& getString() const { return _text; }

protected:
    TextBMFont() = default;

    std::string _fntFile;
    std::string _text;
};

} // namespace engine::ui
