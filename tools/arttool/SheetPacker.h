#pragma once

#include <string>
#include <vector>

struct SDL_Surface;

namespace art {

class Canvas;
class Output;

// Packs named pictures into one texture (shelves, tallest first, fixed
// order) and writes it with its frame document.
class SheetPacker {
public:
    struct Placed {
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
    };

    explicit SheetPacker(int maxWidth = 1024, int padding = 2);
    ~SheetPacker();
    SheetPacker(const SheetPacker&) = delete;
    SheetPacker& operator=(const SheetPacker&) = delete;

    void add(const std::string& name, const Canvas& picture);
    // Takes ownership of the surface (straight-alpha RGBA).
    void add(const std::string& name, SDL_Surface* picture);
    bool empty() const { return _items.empty(); }

    // The packed texture (caller frees) and where each frame went, by name.
    SDL_Surface* pack(std::vector<Placed>& placed) const;

    // "<base>.png" and the sprite-sheet document "<base>.json" beside it.
    bool writeSheet(Output& out, const std::string& base) const;

    // The sprite-sheet document: the texture's file name (relative to the
    // document) and each frame's rectangle in texture pixels.
    static std::string sheetDocument(const std::string& texture, const std::vector<Placed>& frames);

private:
    struct Item {
        std::string name;
        SDL_Surface* picture;
    };
    int _maxWidth, _padding;
    std::vector<Item> _items;
};

} // namespace art
