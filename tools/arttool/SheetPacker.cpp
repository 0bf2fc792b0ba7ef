/*
 * Collects named surfaces, lays them out in rows on one texture and writes that texture with a
 * JSON list of frames. Surfaces handed to add() belong to the packer until it is destroyed, so
 * pack() can run more than once on the same pictures. writeSheet() ties the steps together: it
 * packs, saves the PNG, then writes the document from the same placements.
 */
#include "tools/arttool/SheetPacker.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "tools/arttool/Canvas.h"
#include "tools/arttool/Json.h"
#include "tools/arttool/Output.h"

namespace art {

SheetPacker::SheetPacker(int maxWidth, int padding) : _maxWidth(maxWidth), _padding(padding) {}

SheetPacker::~SheetPacker() {
    for (Item& it : _items) SDL_FreeSurface(it.picture);
}

void SheetPacker::add(const std::string& name, const Canvas& picture) { add(name, picture.resolve()); }

void SheetPacker::add(const std::string& name, SDL_Surface* picture) {
    // A null picture is dropped without a word, so its name will be missing from the frames.
    if (picture) _items.push_back({name, picture});
}

SDL_Surface* SheetPacker::pack(std::vector<Placed>& placed) const {
    placed.clear();
    std::vector<const Item*> order;
    long area = 0;
    int widest = 1;
    for (const Item& it : _items) {
        order.push_back(&it);
        area += static_cast<long>(it.picture->w + _padding) * (it.picture->h + _padding);
        widest = std::max(widest, it.picture->w + _padding);
    }
    // Tall pictures first keeps the rows tight. Width and then name settle ties, so the layout
    // does not depend on the order of the add() calls.
    std::sort(order.begin(), order.end(), [](const Item* a, const Item* b) {
        if (a->picture->h != b->picture->h) return a->picture->h > b->picture->h;
        if (a->picture->w != b->picture->w) return a->picture->w > b->picture->w;
        return a->name < b->name;
    });
    // Aim for a roughly square texture.
    int width = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(area) * 1.15)));
    // The widest picture wins over the maximum width, which also keeps the lower bound of clamp
    // from passing the upper one.
    width = std::clamp(width, widest, std::max(widest, _maxWidth));
    width = (width + 3) / 4 * 4;

    int x = 0, y = 0, rowH = 0, usedW = 0;
    for (const Item* it : order) {
        const int w = it->picture->w, h = it->picture->h;
        if (x > 0 && x + w > width) {
            y += rowH + _padding;
            x = 0;
            rowH = 0;
        }
        placed.push_back({it->name, x, y, w, h});
        usedW = std::max(usedW, x + w);
        x += w + _padding;
        rowH = std::max(rowH, h);
    }
    const int height = std::max(1, y + rowH);
    // The texture is cut to the width really used, and with no pictures it is 1 by 1, since a
    // surface needs some size.
    SDL_Surface* atlas = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, usedW), height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!atlas) return nullptr;
    SDL_FillRect(atlas, nullptr, 0);
    for (std::size_t i = 0; i < order.size(); ++i) {
        SDL_Rect dst{placed[i].x, placed[i].y, placed[i].w, placed[i].h};
        // Without blending the pixels are copied with their alpha as it is; blending onto the
        // clear texture would alter them.
        SDL_SetSurfaceBlendMode(order[i]->picture, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(order[i]->picture, nullptr, atlas, &dst);
    }
    // This must come after the copying, which relies on placed[i] and order[i] being the same
    // picture.
    std::sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.name < b.name; });
    return atlas;
}

std::string SheetPacker::sheetDocument(const std::string& texture, const std::vector<Placed>& frames) {
    rapidjson::Document d(rapidjson::kObjectType);
    auto& a = d.GetAllocator();
    Json::set(d, "texture", texture, a);
    rapidjson::Value fr(rapidjson::kObjectType);
    for (const Placed& p : frames) {
        rapidjson::Value r(rapidjson::kObjectType);
        Json::set(r, "x", p.x, a);
        Json::set(r, "y", p.y, a);
        Json::set(r, "w", p.w, a);
        Json::set(r, "h", p.h, a);
        Json::set(fr, p.name, std::move(r), a);
    }
    Json::set(d, "frames", std::move(fr), a);
    return Json::text(d);
}

bool SheetPacker::writeSheet(Output& out, const std::string& base) const {
    std::vector<Placed> placed;
    SDL_Surface* atlas = pack(placed);
    const auto slash = base.rfind('/');
    // The document names the texture relative to itself: base "ui/icons" writes "ui/icons.png" but
    // stores "icons.png".
    const std::string file = (slash == std::string::npos ? base : base.substr(slash + 1)) + ".png";
    // If the texture could not be made or saved, the document is not written either.
    const bool ok = out.savePng(base + ".png", atlas) && out.writeText(base + ".json", sheetDocument(file, placed));
    if (atlas) SDL_FreeSurface(atlas);
    return ok;
}

} // namespace art
