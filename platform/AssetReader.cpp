/*
 * Maps engine asset names to paths under one root folder and reads files whole, as raw bytes. The
 * root is a single string shared by the process, so setRoot affects every later fullPath and read.
 */
#include "platform/AssetReader.h"

#include <fstream>
#include <iterator>

#include "platform/AssetNames.h"

namespace engine {

namespace {

std::string defaultRoot() { return std::string(TT_SOURCE_DIR) + "/data/"; }

std::string& root() {
    static std::string r = defaultRoot();
    return r;
}

}  // namespace

void AssetReader::setRoot(const std::string& r) {
    if (r.empty()) {
        root() = defaultRoot();
        return;
    }
    // The root must end in a slash, because fullPath simply joins the two strings.
    root() = r.back() == '/' ? r : r + '/';
}

const std::string& AssetReader::getRoot() { return root(); }

std::string AssetReader::fullPath(const std::string& engineName) {
    const std::string local = AssetNames::toLocal(engineName);
    // An absolute local path bypasses the root.
    if (!local.empty() && local.front() == '/') return local;
    return root() + local;
}

bool AssetReader::read(const std::string& engineName, std::string& out) {
    // When the file utilities land this becomes their getDataFromFile.
    out.clear();
    if (engineName.empty()) return false;
    std::ifstream in(fullPath(engineName), std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        out.clear();
        return false;
    }
    return true;
}

// Keeps the trailing slash: "a/b.png" gives "a/", and "b.png" gives an empty string.
std::string AssetReader::folderOf(const std::string& engineName) {
    const auto slash = engineName.rfind('/');
    return slash == std::string::npos ? std::string() : engineName.substr(0, slash + 1);
}

} // namespace engine
