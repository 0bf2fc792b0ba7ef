#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/skeletal/ArmatureDisplay.h"
#include "platform/skeletal/SkeletonData.h"
#include "platform/skeletal/TextureAtlasData.h"

namespace engine::skeletal {

// Loads skeleton and texture atlas files and builds armature displays by
// name. Data is cached by name: the name given to the load, else the file's
// own "name", else the file name without "_ske.json" / "_tex.json". A second
// load under a cached name keeps the first data.
class ArmatureFactory {
public:
    static ArmatureFactory* getInstance();

    // Relative file paths are read under this folder (the working folder
    // until the program sets one).
    void setAssetRoot(const std::string& root) { _assetRoot = root; }
    const std::string& getAssetRoot() const { return _assetRoot; }

    // nullptr when the file is missing or is not a JSON object; a file with
    // damaged parts keeps what could be read. `scale` multiplies bone positions.
    const SkeletonData* loadDragonBonesData(const std::string& filePath, const std::string& name = "",
                                            float scale = 1.0f);
    const TextureAtlasData* loadTextureAtlasData(const std::string& filePath, const std::string& name = "",
                                                 float scale = 1.0f);

    // An autoreleased display, or nullptr for an unknown armature. With an
    // empty data name every cached skeleton is searched, in load order. The
    // display's images come from the atlas of that name, else the one named
    // as the skeleton data (none when neither is loaded). The skin name is
    // accepted for the caller's sake: the first skin is shown.
    ArmatureDisplay* buildArmatureDisplay(const std::string& armatureName, const std::string& dragonBonesName = "",
                                          const std::string& skinName = "", const std::string& textureAtlasName = "");

    const SkeletonData* getDragonBonesData(const std::string& name) const;
    const TextureAtlasData* getTextureAtlasData(const std::string& name) const;
    // Displays built already keep working.
    void removeDragonBonesData(const std::string& name);
    void removeTextureAtlasData(const std::string& name);
    // Drops all data; the asset root stays.
    void clear();

private:
    ArmatureFactory();
    // A relative path under the asset root.
    std::string fullPath(const std::string& path) const;
    // The one place that reads an asset file.
    bool readAsset(const std::string& path, std::string& out) const;

    std::string _assetRoot;
    std::vector<std::shared_ptr<const SkeletonData>> _skeletons;  // load order
    std::vector<std::shared_ptr<const TextureAtlasData>> _atlases;
};

} // namespace engine::skeletal
