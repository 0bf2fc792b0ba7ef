#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/base/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// Text rasterised by SDL_ttf into textures of one renderer, cached per
// (font, pixel size, colour, alignment, wrap width, string) so that a frame
// that shows the same texts again renders none of them. Fonts come from the
// file a label asks for when it opens; otherwise from the fallback fonts:
// the Latin one, or the CJK one for a string with a character the Latin one
// lacks.
class SdlTextCache {
public:
    enum class Align { LEFT, CENTER, RIGHT };

    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        unsigned long long lastUsed = 0;
    };

    // The fonts of the Debian packages fonts-dejavu-core and fonts-wqy-microhei.
    static const char* const kDefaultLatinFont;
    static const char* const kDefaultCjkFont;

    // The installed file for a face name ("DejaVuSans-Bold", "Arial"):
    // the DejaVu face of that name, else DejaVu Sans Bold for a bold face;
    // empty (the fallback fonts) for anything else.
    static std::string systemFontFile(const std::string& face);

    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // Empty paths restore the defaults. Drops every cached font and text.
    void setFallbackFonts(const std::string& latin, const std::string& cjk);
    // Whether SDL_ttf is up and some fallback font opens.
    bool hasFonts();

    // The texture of `text` (lines split at '\n', and at `wrapPixels` when it
    // is positive), or nullptr for an empty text or when no font opens.
    // `fontFile` is a file path tried first; empty or unopenable falls back.
    // With `outlinePixels` > 0 the glyphs' outline of that width is
    // rendered instead (drawn under the plain text, offset by the width).
    const Entry* get(const std::string& fontFile, int pixelSize, const Color3B& color, const std::string& text,
                     Align align = Align::LEFT, int wrapPixels = 0, int outlinePixels = 0);
    // Size in pixels the text would take, without rendering; zero when it
    // cannot be measured.
    Size measure(const std::string& fontFile, int pixelSize, const std::string& text);

    // Called once per frame: keeps the cache within its budget by dropping the
    // texts used longest ago (never those of the current frame).
    void endFrame();
    std::size_t size() const { return _texts.size(); }
    void setCapacity(std::size_t entries) { _capacity = entries > 0 ? entries : 1; }
    void clear();

private:
    TTF_Font* font(const std::string& path, int pixelSize, int outline = 0);
    // The font to render `text` with: the asked-for file when it opens, else
    // the Latin fallback; the CJK fallback when that lacks a character.
    std::string pathFor(const std::string& fontFile, int pixelSize, const std::string& text);

    SDL_Renderer* _renderer;
    bool _ttf = false;
    std::string _latin;
    std::string _cjk;
    // Null values remember fonts that failed to open.
    std::unordered_map<std::string, TTF_Font*> _fonts;
    std::unordered_map<std::string, Entry> _texts;
    std::size_t _capacity = 512;
    unsigned long long _frame = 1;
};

} // namespace engine
