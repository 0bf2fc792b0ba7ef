/*
 * Turns strings into SDL textures through SDL_ttf and keeps the results, so a repeated request
 * costs one map lookup. get() builds a key from the clamped request, has pathFor() choose a font
 * file that covers the text, opens it through font() and stores the outcome. Fonts and texts sit
 * in two maps, and both remember a failure as a null pointer. endFrame() advances the frame
 * counter that get() stamps on entries, so it belongs after the frame's last draw: run earlier, it
 * could destroy textures still waiting to be drawn.
 */
#include "platform/sdl/SdlTextCache.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

namespace {

constexpr int kMaxPixelSize = 512;
// Longer strings than any label of the game; keeps a runaway text from
// asking for a giant surface.
constexpr std::size_t kMaxTextBytes = 16384;

// Next code point of UTF-8 text; malformed bytes are skipped.
bool nextCodePoint(const std::string& s, std::size_t& i, Uint32& cp) {
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            extra = 3;
        } else {
            ++i;
            continue;
        }
        if (i + static_cast<std::size_t>(extra) >= s.size()) {
            // A sequence cut short by the end of the text.
            ++i;
            continue;
        }
        bool ok = true;
        // Each continuation byte adds six bits. E4 BD A0 starts with 4, becomes 0x13D after BD and
        // 0x4F60 after A0.
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            // Only the lead byte is dropped, so a good character right behind it survives: C3 41
            // still yields 'A'.
            ++i;
            continue;
        }
        i += static_cast<std::size_t>(extra) + 1;
        return true;
    }
    return false;
}

std::string fontKey(const std::string& path, int size) { return path + '\n' + std::to_string(size); }

}  // namespace

const char* const SdlTextCache::kDefaultLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const SdlTextCache::kDefaultCjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

std::string SdlTextCache::systemFontFile(const std::string& face) {
    static const std::string kDir = "/usr/share/fonts/truetype/dejavu/";
    // The face becomes part of a path below, so a name that could lead out of the font directory
    // gets the empty result.
    if (face.empty() || face.find('/') != std::string::npos || face.find("..") != std::string::npos) return {};
    // Asked for by every label in every frame: look on disk once per face.
    static std::unordered_map<std::string, std::string> known;
    auto it = known.find(face);
    if (it != known.end()) return it->second;
    std::string found;
    std::error_code ec;
    const std::string exact = kDir + face + ".ttf";
    if (std::filesystem::is_regular_file(exact, ec)) {
        found = exact;
    } else {
        std::string lower = face;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const std::string bold = kDir + "DejaVuSans-Bold.ttf";
        if (lower.find("bold") != std::string::npos && std::filesystem::is_regular_file(bold, ec)) found = bold;
    }
    // Misses are stored as empty strings and so are not looked up on disk again. Past 256 faces
    // the map stops growing and new names are checked on each call.
    if (known.size() < 256) known.emplace(face, found);
    return found;
}

SdlTextCache::SdlTextCache(SDL_Renderer* renderer)
    : _renderer(renderer), _latin(kDefaultLatinFont), _cjk(kDefaultCjkFont) {
    _ttf = TTF_Init() == 0;
}

// Textures go first, while the renderer they belong to must still exist. Fonts must be closed
// before TTF_Quit, which is called only to balance a TTF_Init that succeeded.
SdlTextCache::~SdlTextCache() {
    clear();
    for (auto& [key, f] : _fonts)
        if (f) TTF_CloseFont(f);
    _fonts.clear();
    if (_ttf) TTF_Quit();
}

void SdlTextCache::clear() {
    for (auto& [key, e] : _texts)
        if (e.texture) SDL_DestroyTexture(e.texture);
    _texts.clear();
}

// Cached texts were rendered with the old fonts, and the key holds the requested file rather than
// the fallback used, so they would still be found after the change if they were kept.
void SdlTextCache::setFallbackFonts(const std::string& latin, const std::string& cjk) {
    clear();
    for (auto& [key, f] : _fonts)
        if (f) TTF_CloseFont(f);
    _fonts.clear();
    _latin = latin.empty() ? kDefaultLatinFont : latin;
    _cjk = cjk.empty() ? kDefaultCjkFont : cjk;
}

bool SdlTextCache::hasFonts() { return _ttf && (font(_latin, 16) || font(_cjk, 16)); }

// The outline width is part of the key because TTF_SetFontOutline changes the font object itself;
// sharing one object would give plain text an outline. A file that fails to open stays null until
// setFallbackFonts() empties the map.
TTF_Font* SdlTextCache::font(const std::string& path, int pixelSize, int outline) {
    if (!_ttf || path.empty()) return nullptr;
    const std::string key = fontKey(path, pixelSize) + ',' + std::to_string(outline);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), pixelSize);
    if (f && outline > 0) TTF_SetFontOutline(f, outline);
    _fonts.emplace(key, f);
    return f;
}

// One font serves the whole string, so a single character missing from the primary font moves all
// of it to the CJK font. If that one does not open, the primary is kept despite the gap. The
// result is empty when neither fallback opens and the requested file does not either.
std::string SdlTextCache::pathFor(const std::string& fontFile, int pixelSize, const std::string& text) {
    std::string primary = font(fontFile, pixelSize) ? fontFile : _latin;
    TTF_Font* f = font(primary, pixelSize);
    if (!f) return font(_cjk, pixelSize) ? _cjk : std::string();
    if (primary == _cjk || !font(_cjk, pixelSize)) return primary;
    std::size_t i = 0;
    Uint32 cp = 0;
    while (nextCodePoint(text, i, cp)) {
        // Line breaks and tabs need no glyph of their own; testing them could send a plain Latin
        // text to the CJK font.
        if (cp == '\n' || cp == '\r' || cp == '\t') continue;
        if (!TTF_GlyphIsProvided32(f, cp)) return _cjk;
    }
    return primary;
}

// The returned entry belongs to the cache. Later insertions leave the pointer valid, since
// unordered_map does not move its elements, but clear(), setFallbackFonts() or an eviction in
// endFrame() ends its life.
const SdlTextCache::Entry* SdlTextCache::get(const std::string& fontFile, int pixelSize, const Color3B& color,
                                             const std::string& text, Align align, int wrapPixels, int outlinePixels) {
    if (text.empty() || !_ttf || !_renderer) return nullptr;
    // Clamping comes before the key is built, so requests for sizes 600 and 512 share one entry.
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    wrapPixels = std::max(wrapPixels, 0);
    outlinePixels = std::clamp(outlinePixels, 0, 64);
    const std::string shown = text.size() > kMaxTextBytes ? text.substr(0, kMaxTextBytes) : text;
    std::string key = fontFile;
    key += '\n';
    key += std::to_string(pixelSize) + ',' + std::to_string(color.r) + ',' + std::to_string(color.g) + ',' +
           std::to_string(color.b) + ',' + std::to_string(static_cast<int>(align)) + ',' + std::to_string(wrapPixels) +
           ',' + std::to_string(outlinePixels);
    key += '\n';
    key += shown;
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        // A hit renews the stamp even for a remembered failure, which keeps endFrame() from
        // dropping it and forcing another attempt.
        it->second.lastUsed = _frame;
        return it->second.texture ? &it->second : nullptr;
    }

    Entry e;
    e.lastUsed = _frame;
    const std::string path = pathFor(fontFile, pixelSize, shown);
    if (TTF_Font* f = font(path, pixelSize, outlinePixels)) {
        // Alignment is state of the font object, which texts of differing alignment share, so it
        // is set before each render.
        switch (align) {
        case Align::LEFT: TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_LEFT); break;
        case Align::CENTER: TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_CENTER); break;
        case Align::RIGHT: TTF_SetFontWrappedAlign(f, TTF_WRAPPED_ALIGN_RIGHT); break;
        }
        const SDL_Color fg{color.r, color.g, color.b, 255};
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, shown.c_str(), fg, static_cast<Uint32>(wrapPixels));
        if (s) {
            e.texture = SDL_CreateTextureFromSurface(_renderer, s);
            if (e.texture) {
                SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(e.texture, SDL_ScaleModeLinear);
                e.width = s->w;
                e.height = s->h;
            }
            SDL_FreeSurface(s);
        }
    }
    // Failures are cached too, so a text that cannot render costs nothing
    // in the next frames.
    auto [pos, inserted] = _texts.emplace(std::move(key), e);
    (void)inserted;
    return pos->second.texture ? &pos->second : nullptr;
}

// Explicit line breaks count but wrapping does not. An empty line adds height without width, so
// "a\n" measures as two lines.
Size SdlTextCache::measure(const std::string& fontFile, int pixelSize, const std::string& text) {
    if (text.empty() || !_ttf) return Size::ZERO;
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    TTF_Font* f = font(pathFor(fontFile, pixelSize, text), pixelSize);
    if (!f) return Size::ZERO;
    int widest = 0;
    int lines = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(start, end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &w, &h) == 0) widest = std::max(widest, w);
        ++lines;
        start = end + 1;
    }
    return Size(static_cast<float>(widest), static_cast<float>(lines * TTF_FontLineSkip(f)));
}

void SdlTextCache::endFrame() {
    if (_texts.size() > _capacity) {
        std::vector<std::pair<unsigned long long, std::string>> old;
        // Entries stamped with the current frame are not candidates, so the cache can stay above
        // capacity when one frame uses more texts than that. With 515 entries and a capacity of
        // 512, the three oldest candidates go.
        old.reserve(_texts.size());
        for (const auto& [key, e] : _texts)
            if (e.lastUsed < _frame) old.emplace_back(e.lastUsed, key);
        std::sort(old.begin(), old.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::size_t excess = _texts.size() - _capacity;
        for (std::size_t k = 0; k < old.size() && k < excess; ++k) {
            auto it = _texts.find(old[k].second);
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            _texts.erase(it);
        }
    }
    ++_frame;
}

} // namespace engine
