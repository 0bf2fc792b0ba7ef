/*
 * Opens each pair of face and pixel size at most once and hands out the same font pointer until
 * the destructor closes them all, which has to happen before TTF_Quit.
 */
#include "tools/arttool/FontCache.h"

#include <SDL_ttf.h>

namespace art {

FontCache::FontCache() { _ok = TTF_Init() == 0; }

FontCache::~FontCache() {
    for (auto& [key, font] : _fonts) {
        if (font) TTF_CloseFont(font);
    }
    _fonts.clear();
    if (_ok) TTF_Quit();
}

TTF_Font* FontCache::get(const std::string& face, int pixelSize) {
    if (!_ok || pixelSize <= 0) return nullptr;
    const auto key = std::make_pair(face, pixelSize);
    auto it = _fonts.find(key);
    if (it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFont((std::string(kFolder) + face).c_str(), pixelSize);
    if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    // A failed open is stored as nullptr too, so later requests for it skip the file system.
    _fonts.emplace(key, font);
    return font;
}

} // namespace art
