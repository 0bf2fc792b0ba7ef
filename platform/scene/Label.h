#pragma once

#include <string>

#include "platform/scene/FontDescription.h"
#include "platform/scene/Node.h"

namespace engine {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// A text node. It keeps what a renderer needs (text, font, size, colour,
// outline, alignment, box) and an estimate of its size, so layouts work
// before anything is drawn: each line is chars x size x 0.6 wide and
// size x 1.2 high; a set width wraps at as many characters as fit, a set
// height is taken as it is. The renderer measures properly. Anchor (0.5, 0.5).
//
// A bitmap-font label reads our font description for the ".fnt" name (see
// FontDescription); a missing one gives the default font, never a failure.
class Label : public Node {
public:
    enum class Type { BMFONT, TTF, SYSTEM };

    static Label* create();
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);
    // A font file (asset name or absolute path) at a size.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO, TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // A face by name ("Arial"); the renderer picks what it has.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);

    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // Characters (UTF-8 code points), line breaks included.
    int getStringLength() const;
    int getStringNumLines() const { return _lines; }

    // False when the font has no description (the default font is used).
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return _bmFontPath; }
    void setTTFFont(const std::string& fontFile, float fontSize);
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return _font.face; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _font.size; }
    float getFontSize() const { return _font.size; }
    const FontDescription& getFont() const { return _font; }
    Type getLabelType() const { return _type; }

    // The glyph colour (a bitmap font starts with its description's); the
    // node colour tints it further.
    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableOutline(const Color4B& color, int width);
    void disableEffect();

    void setAlignment(TextHAlignment h) { _hAlignment = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        _hAlignment = h;
        _vAlignment = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { _hAlignment = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlignment = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }

    // A box for the text; 0 on an axis leaves it to the text.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width) { setDimensions(width, _dimensions.height); }
    float getMaxLineWidth() const { return _dimensions.width; }
    // Shift of the glyph pictures of a bitmap font.
    const Vec2& getImageOffset() const { return _imageOffset; }

protected:
    Label() = default;
    void updateContentSize();

    std::string _text;
    std::string _bmFontPath;
    FontDescription _font;
    Type _type = Type::SYSTEM;
    Color4B _textColor;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    Size _dimensions;
    Vec2 _imageOffset;
    int _lines = 0;
};

} // namespace engine
