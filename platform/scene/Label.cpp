/*
 * Holds a label's text and font settings and estimates its content size from character counts,
 * without measuring glyphs. The factories choose a font, store the box and set the text last, so
 * the final estimate sees all of them. Setters that affect the size end in the same recalculation,
 * while outline, colour and alignment leave it alone. Choosing another kind of font can replace
 * the whole font description, so outline settings belong after that choice.
 */
#include "platform/scene/Label.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace engine {

namespace {

constexpr float kCharWidth = 0.6f;
constexpr float kLineHeight = 1.2f;
constexpr float kMaxFontSize = 1000;

// UTF-8 continuation bytes have the form 10xxxxxx. Skipping them counts a two-byte character such
// as C3 A9 once.
bool isContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// NaN, infinity, zero and negatives all become 0, which the layout reads as "no limit on this
// axis".
float sane(float v) { return std::isfinite(v) && v > 0 ? std::min(v, 1.0e6f) : 0.0f; }

}  // namespace

Label* Label::create() {
    auto* l = new (std::nothrow) Label();
    if (l && l->init()) {
        l->autorelease();
        return l;
    }
    delete l;
    return nullptr;
}

bool Label::init() {
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth, const Vec2& imageOffset) {
    Label* l = create();
    if (!l) return nullptr;
    l->setBMFontFilePath(fntFile);
    l->_hAlignment = hAlignment;
    l->_imageOffset = imageOffset;
    l->_dimensions.width = sane(static_cast<float>(maxLineWidth));
    l->setString(text);
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = create();
    if (!l) return nullptr;
    l->setTTFFont(fontFile, fontSize);
    l->setAlignment(hAlignment, vAlignment);
    l->_dimensions = Size(sane(dimensions.width), sane(dimensions.height));
    l->setString(text);
    return l;
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    Label* l = create();
    if (!l) return nullptr;
    l->setSystemFontName(font);
    l->setSystemFontSize(fontSize);
    l->setAlignment(hAlignment, vAlignment);
    l->_dimensions = Size(sane(dimensions.width), sane(dimensions.height));
    l->setString(text);
    return l;
}

void Label::setString(const std::string& text) {
    _text = text;
    updateContentSize();
}

int Label::getStringLength() const {
    return static_cast<int>(std::count_if(_text.begin(), _text.end(), [](char c) { return !isContinuation(c); }));
}

// Replaces the text colour with the description's, fully opaque, so a custom colour must be set
// afterwards. On a false return the label is still a BMFONT label, using the defaults.
bool Label::setBMFontFilePath(const std::string& fntFile) {
    _type = Type::BMFONT;
    _bmFontPath = fntFile;
    _font = FontDescription::load(fntFile);
    _textColor = {_font.color.r, _font.color.g, _font.color.b, 255};
    updateContentSize();
    return _font.found;
}

void Label::setTTFFont(const std::string& fontFile, float fontSize) {
    _type = Type::TTF;
    _bmFontPath.clear();
    // A fresh description drops any outline and puts the size back to 32, which remains if the
    // size passed in is rejected below.
    _font = FontDescription();
    _font.face = fontFile;
    _font.file = fontFile;
    _font.found = true;
    setSystemFontSize(fontSize);
}

void Label::setSystemFontName(const std::string& font) {
    if (_type == Type::BMFONT) {
        _type = Type::SYSTEM;
        _bmFontPath.clear();
        // Only the size survives leaving a bitmap font; its colour and outline fields go. Coming
        // from a TTF font this block is skipped, so the outline stays.
        const float size = _font.size;
        _font = FontDescription();
        _font.size = size;
    }
    _font.face = font.empty() ? FontDescription::kDefaultFace : font;
    _font.file.clear();
    _font.found = true;
    _type = Type::SYSTEM;
    updateContentSize();
}

void Label::setSystemFontSize(float size) {
    // An unusable size is ignored and the previous one kept; larger sizes are capped at 1000.
    if (std::isfinite(size) && size > 0) _font.size = std::min(size, kMaxFontSize);
    updateContentSize();
}

// The colour's alpha is dropped. A width of zero or less turns the outline off, and widths above
// 64 are stored as 64.
void Label::enableOutline(const Color4B& color, int width) {
    _font.outline = width > 0;
    _font.outlineColor = {color.r, color.g, color.b};
    _font.outlineWidth = static_cast<float>(std::clamp(width, 0, 64));
}

void Label::disableEffect() {
    _font.outline = false;
    _font.outlineWidth = 0;
}

void Label::setDimensions(float width, float height) {
    _dimensions = Size(sane(width), sane(height));
    updateContentSize();
}

// At size 40 a character counts as 24 wide, so a box width of 100 fits floor(4.17) = 4 per line.
// Eleven characters then take (11 + 3) / 4 = 3 lines, 144 high. Wrapping counts characters only
// and does not look for word boundaries.
void Label::updateContentSize() {
    const float size = _font.size;
    const float charWidth = size * kCharWidth;
    // With a width, a line wraps at as many characters as fit.
    std::size_t perLine = 0;
    if (_dimensions.width > 0 && charWidth > 0)
        perLine = static_cast<std::size_t>(std::max(1.0f, std::floor(_dimensions.width / charWidth)));

    std::size_t lines = 0, widest = 0, run = 0;
    auto endLine = [&] {
        if (perLine > 0) {
            // Rounds up to whole lines, with a minimum of one so that an empty line between two
            // breaks still takes up height.
            lines += std::max<std::size_t>(1, (run + perLine - 1) / perLine);
            widest = std::max(widest, std::min(run, perLine));
        } else {
            ++lines;
            widest = std::max(widest, run);
        }
        run = 0;
    };
    if (!_text.empty()) {
        for (char c : _text) {
            if (c == '\n')
                endLine();
            else if (!isContinuation(c))
                ++run;
        }
        // Closes the last line, which has no break after it; "a\n" therefore counts as two lines.
        // Empty text skips this and has none.
        endLine();
    }
    // The cap keeps the count within int.
    _lines = static_cast<int>(std::min<std::size_t>(lines, 1u << 30));
    // A set width wins even when the text is narrower; otherwise the widest line decides.
    const float width = _dimensions.width > 0 ? _dimensions.width : static_cast<float>(widest) * charWidth;
    const float height = _dimensions.height > 0 ? _dimensions.height : static_cast<float>(lines) * size * kLineHeight;
    setContentSize(Size(width, height));
}

} // namespace engine
