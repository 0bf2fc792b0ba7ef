#pragma once

namespace art {

class FontCache;
class Output;

// The frames of the game's screens, in four sprite sheets by loading group
// ("res/common", "res/main", "res/game", "res/map") and one of theme
// pictures ("res/theme"), plus the plain pictures that are loaded as files
// ("themeIcon(<t>).png", "res/maps/MapCloud.png").
class UiArt {
public:
    static void generate(Output& out, FontCache& fonts);
};

} // namespace art
