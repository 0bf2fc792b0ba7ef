/*
 * Turns an asset name into a file path and loads that file, keeping no state of its own. The name
 * is first mapped by AssetNames and then looked up in the FileUtils search paths, so a change of
 * root or search path there affects the next read here.
 */
#include "platform/io/AssetReader.h"

#include "platform/io/AssetNames.h"
#include "platform/io/FileUtils.h"

namespace engine {

// The root is the file utilities' asset root, so every reader of assets
// (layouts, sheets, fonts, particles, images) looks in one place.

void AssetReader::setRoot(const std::string& r) {
    FileUtils* fu = FileUtils::getInstance();
    if (r.empty()) {
        // This clears a chosen writable path as well as the root.
        fu->reset();
        return;
    }
    fu->setAssetRoot(r);
}

const std::string& AssetReader::getRoot() { return FileUtils::getInstance()->getAssetRoot(); }

std::string AssetReader::fullPath(const std::string& engineName) {
    const std::string local = AssetNames::toLocal(engineName);
    if (!local.empty() && local.front() == '/') return local;
    const std::string found = FileUtils::getInstance()->fullPathForFilename(local);
    // A file found nowhere still gets a path, the one directly under the root.
    return found.empty() ? getRoot() + local : found;
}

bool AssetReader::read(const std::string& engineName, std::string& out) {
    out.clear();
    if (engineName.empty()) return false;
    FileUtils* fu = FileUtils::getInstance();
    const std::string path = fullPath(engineName);
    // Tells a missing file from an empty one, as getStringFromFile gives "" for both.
    if (!fu->isFileExist(path)) return false;
    out = fu->getStringFromFile(path);
    return true;
}

std::string AssetReader::folderOf(const std::string& engineName) {
    const auto slash = engineName.rfind('/');
    return slash == std::string::npos ? std::string() : engineName.substr(0, slash + 1);
}

} // namespace engine
