#pragma once

#include <string>

namespace engine {

// The game names its assets as the phone engine does ("ui/UIPause.csb",
// "res/ThemeCard(1).plist", "font/lv.fnt", "fx/fx_ribbon.plist"). Our assets
// are our own JSON documents, and this is the one rule that maps a name:
//
//   *.csb, *.plist, *.fnt   ->  same path, extension replaced by ".json"
//   anything else            ->  unchanged ("res/bg(1).jpg", "data/storage.json")
//
// Paths are then looked up under the asset root (the game's is the
// repository's data/ folder), which mirrors the engine's asset tree: "ui/UIPause.csb" is
// data/ui/UIPause.json and "data/storage.json" is data/data/storage.json.
class AssetNames {
public:
    static std::string toLocal(const std::string& engineName);
};

} // namespace engine
