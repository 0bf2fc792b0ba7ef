#pragma once

#include <string>

#include "platform/scene/Label.h"
#include "platform/ui/Widget.h"

namespace engine::ui {

// A line of text in a system font or a TrueType file (a name ending in
// ".ttf"). Unified sizing is on by default: the content size is the text's
// (the label's estimate until a renderer measures).
class Text : public Widget {
public:
    ENGINE_CREATE_FUNC(Text)
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _renderer->getString(); }
    int getStringLength() const { return _renderer->getStringLength(); }
    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    void setTextColor(const Color4B& color) { _renderer->setTextColor(color); }
    const Color4B& getTextColor() const { return _renderer->getTextColor(); }
    void setTextHorizontalAlignment(TextHAlignment a) { _renderer->setHorizontalAlignment(a); }
    void setTextVerticalAlignment(TextVAlignment a) { _renderer->setVerticalAlignment(a); }
    // What a renderer draws.
    Label* getVirtualRenderer() const { return _renderer.get(); }

protected:
    Text() = default;
    Size getRendererSize() const override;
    void applyFont();

    RefPtr<Label> _renderer;
    std::string _fontName;
    float _fontSize = 10;
};

} // namespace engine::ui
