/*
 * Loads skeleton and atlas files into two lists cached by name, and builds displays from them.
 * Both loaders follow the same path: look for the given name, read through readAsset, parse,
 * settle the final name, look again, then store. Entries are shared pointers and a display takes
 * its own share, so removing data here only drops the factory's share. The plain pointers returned
 * by the loaders and getters carry no ownership.
 */
#include "platform/skeletal/ArmatureFactory.h"

#include "platform/io/FileUtils.h"

#include <algorithm>
#include <new>

#include "platform/skeletal/SkeletalDataReader.h"

namespace engine::skeletal {

namespace {

// Larger files are not skeletal data we made: refuse them instead of
// allocating without bound.
constexpr std::streamoff kMaxFileBytes = 64ll << 20;

// "fx/StarBomb_ske.json" -> "StarBomb".
std::string baseName(const std::string& path, const char* suffix) {
    const auto slash = path.find_last_of("/\\");
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string suf = suffix;
    // The name must be longer than the suffix, or nothing would be left of it. A file called just
    // "_ske.json" goes to the extension branch and becomes "_ske".
    if (base.size() > suf.size() && base.compare(base.size() - suf.size(), suf.size(), suf) == 0) {
        base.resize(base.size() - suf.size());
    } else if (const auto dot = base.rfind('.'); dot != std::string::npos && dot > 0) {
        base.resize(dot);
    }
    // A path ending in a slash has no file part, so the whole path serves as the name.
    return base.empty() ? path : base;
}

template <class T>
const T* findByName(const std::vector<std::shared_ptr<const T>>& list, const std::string& name) {
    for (const auto& d : list)
        if (d->name == name) return d.get();
    return nullptr;
}

template <class T>
void eraseByName(std::vector<std::shared_ptr<const T>>& list, const std::string& name) {
    // Removes every entry of that name and keeps the order of the rest, which the unnamed search
    // in buildArmatureDisplay follows.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& d) { return d->name == name; }), list.end());
}

}  // namespace

ArmatureFactory* ArmatureFactory::getInstance() {
    // Made on the first call and never deleted, so it stays usable while other static objects are
    // destroyed at exit.
    static ArmatureFactory* f = new (std::nothrow) ArmatureFactory();
    return f;
}

ArmatureFactory::ArmatureFactory() = default;

std::string ArmatureFactory::fullPath(const std::string& path) const {
    // With the root "assets", "fx/a.json" becomes "assets/fx/a.json"; a path starting with a slash
    // is left as it is.
    return path.empty() || path.front() == '/' || _assetRoot.empty() ? path : _assetRoot + "/" + path;
}

bool ArmatureFactory::readAsset(const std::string& path, std::string& out) const {
    if (path.empty()) return false;
    const std::string full = fullPath(path);
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(full)) return false;
    out = fu->getStringFromFile(full);
    return out.size() <= static_cast<std::size_t>(kMaxFileBytes);
}

const SkeletonData* ArmatureFactory::loadDragonBonesData(const std::string& filePath, const std::string& name,
                                                         float scale) {
    // A hit returns before the file is touched, so the path and scale of this call have no effect:
    // data cached at scale 1 is returned even when 2 is asked for.
    if (!name.empty())
        if (const SkeletonData* cached = getDragonBonesData(name)) return cached;
    std::string bytes;
    if (!readAsset(filePath, bytes)) return nullptr;
    std::optional<SkeletonData> data = SkeletalDataReader::readSkeleton(bytes, scale);
    if (!data) return nullptr;
    // The caller's name replaces the one in the file; the file name is used only when both are
    // empty.
    if (!name.empty()) data->name = name;
    if (data->name.empty()) data->name = baseName(filePath, "_ske.json");
    // The final name may be known only after parsing, so the cache is checked a second time. The
    // earlier entry stays, which keeps pointers already handed out valid, and the new data is
    // dropped.
    if (const SkeletonData* cached = getDragonBonesData(data->name)) return cached;
    _skeletons.push_back(std::make_shared<const SkeletonData>(std::move(*data)));
    return _skeletons.back().get();
}

const TextureAtlasData* ArmatureFactory::loadTextureAtlasData(const std::string& filePath, const std::string& name,
                                                              float) {
    if (!name.empty())
        if (const TextureAtlasData* cached = getTextureAtlasData(name)) return cached;
    std::string bytes;
    if (!readAsset(filePath, bytes)) return nullptr;
    std::optional<TextureAtlasData> atlas = SkeletalDataReader::readTextureAtlas(bytes);
    if (!atlas) return nullptr;
    if (!atlas->imagePath.empty()) {
        // A relative image path is taken from the atlas file's folder: "res/fx/a_tex.json" naming
        // "a.png" gives "res/fx/a.png". The + 1 keeps the slash.
        const std::string full = fullPath(filePath);
        const auto slash = full.find_last_of("/\\");
        atlas->imageFile = atlas->imagePath.front() == '/' || slash == std::string::npos
                               ? atlas->imagePath
                               : full.substr(0, slash + 1) + atlas->imagePath;
    }
    if (!name.empty()) atlas->name = name;
    if (atlas->name.empty()) atlas->name = baseName(filePath, "_tex.json");
    if (const TextureAtlasData* cached = getTextureAtlasData(atlas->name)) return cached;
    _atlases.push_back(std::make_shared<const TextureAtlasData>(std::move(*atlas)));
    return _atlases.back().get();
}

ArmatureDisplay* ArmatureFactory::buildArmatureDisplay(const std::string& armatureName,
                                                       const std::string& dragonBonesName, const std::string&,
                                                       const std::string& textureAtlasName) {
    for (const auto& data : _skeletons) {
        // An empty name lets every skeleton through, so the first one in load order that holds the
        // armature is used.
        if (!dragonBonesName.empty() && data->name != dragonBonesName) continue;
        if (!data->findArmature(armatureName)) continue;
        ArmatureDisplay* display = ArmatureDisplay::create(data, armatureName);
        if (!display) return nullptr;
        // Without an atlas name, skeleton "StarBomb" looks for an atlas also cached as "StarBomb".
        // If there is none, the display is still returned, without an atlas.
        const std::string& atlasName = textureAtlasName.empty() ? data->name : textureAtlasName;
        for (const auto& atlas : _atlases)
            if (atlas->name == atlasName) {
                display->setTextureAtlas(atlas);
                break;
            }
        return display;
    }
    return nullptr;
}

const SkeletonData* ArmatureFactory::getDragonBonesData(const std::string& name) const {
    return findByName(_skeletons, name);
}

const TextureAtlasData* ArmatureFactory::getTextureAtlasData(const std::string& name) const {
    return findByName(_atlases, name);
}

// Pointers from earlier loads or lookups dangle after this unless a display still shares the data.
void ArmatureFactory::removeDragonBonesData(const std::string& name) { eraseByName(_skeletons, name); }

void ArmatureFactory::removeTextureAtlasData(const std::string& name) { eraseByName(_atlases, name); }

void ArmatureFactory::clear() {
    _skeletons.clear();
    _atlases.clear();
}

} // namespace engine::skeletal
