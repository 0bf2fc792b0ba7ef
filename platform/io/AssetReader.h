#pragma once

#include <string>

namespace engine {

// The one place where textures, sprite sheets, fonts and particle files are
// read from disk. Names are the game's asset names ("res/ThemeCard(1).plist");
// the AssetNames rule turns them into our files under the asset root, which
// tests point at a temporary folder.
class AssetReader {
public:
    // The file utilities' asset root, which the program chooses (the game's
    // runner: the repository's data/ folder). A root without a trailing
    // slash gets one; an empty root restores the default.
    static void setRoot(const std::string& root);
    static const std::string& getRoot();

    // The file an asset name maps to: absolute paths stay as they are,
    // anything else lies under the root.
    static std::string fullPath(const std::string& engineName);

    // Whole file into `out`; false (and `out` empty) when it cannot be read.
    static bool read(const std::string& engineName, std::string& out);

    // Folder part of an asset name, with its trailing slash ("res/" for
    // "res/ThemeCard(1).plist", "" for a bare file name).
    static std::string folderOf(const std::string& engineName);
};

} // namespace engine
