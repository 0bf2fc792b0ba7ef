/*
 * Maps an asset name to its local file name by its last extension, compared with case.
 */
#include "platform/io/AssetNames.h"

namespace engine {

std::string AssetNames::toLocal(const std::string& engineName) {
    const auto dot = engineName.rfind('.');
    const auto slash = engineName.rfind('/');
    // A dot before the last slash belongs to a folder: "v1.2/map" has no extension.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return engineName;
    const std::string ext = engineName.substr(dot);
    if (ext == ".csb" || ext == ".plist" || ext == ".fnt") return engineName.substr(0, dot) + ".json";
    return engineName;
}

} // namespace engine
