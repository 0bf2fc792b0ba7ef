/*
 * Resolves file names against an ordered list of folders, and reads and writes whole files through
 * AtomicFile. Setting the asset root resets that list to the root alone, and relative search paths
 * are joined to the root in force when they are added, so the root has to be set first. The
 * writable folder is separate and is worked out from the environment while none is set.
 */
#include "platform/io/FileUtils.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <system_error>

#include "platform/io/AtomicFile.h"

namespace engine {

namespace {

// Empty stays empty, because a slash would turn a path relative to the working directory into the
// file system's root.
std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder.push_back('/');
    return folder;
}

bool isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

bool isRegularFile(const std::string& path) {
    struct stat st {};
    // stat follows links, so a link to a regular file counts and a folder does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home && isAbsolute(home)) return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && isAbsolute(pw->pw_dir)) return pw->pw_dir;
    return {};
}

std::string defaultWritablePath(const std::string& name) {
    // A relative XDG_DATA_HOME is invalid and is to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && isAbsolute(xdg)) return withSlash(xdg) + name + "/";
    // Home "/home/u" and name "game" give "/home/u/.local/share/game/".
    if (const std::string home = homeFolder(); !home.empty()) return withSlash(home) + ".local/share/" + name + "/";
    std::error_code ec;
    const auto tmp = std::filesystem::temp_directory_path(ec);
    // Users share the temporary folder, so the user id keeps them apart: "game" for user 1000 ends
    // in "game-1000/".
    return withSlash(ec ? std::string("/tmp") : tmp.string()) + name + "-" + std::to_string(::getuid()) + "/";
}

// One plain folder name: anything that could climb out of the data folder
// or name it itself is replaced.
std::string folderName(const std::string& name) {
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos)
        return "app";
    return name;
}

} // namespace

FileUtils* FileUtils::getInstance() {
    static FileUtils* f = new (std::nothrow) FileUtils();
    return f;
}

// The program's file name serves until setDataFolderName replaces it.
FileUtils::FileUtils() : _dataFolderName(folderName(program_invocation_short_name ? program_invocation_short_name : "")) { reset(); }

void FileUtils::reset() {
    // Search paths added since are dropped with the root; the data folder name stays.
    setAssetRoot(_defaultAssetRoot);
    _writablePath.clear();
}

void FileUtils::setDefaultAssetRoot(const std::string& folder) {
    _defaultAssetRoot = folder;
    // Applies at once and is also what reset returns to, while a plain setAssetRoot lasts until
    // the next reset.
    setAssetRoot(folder);
}

void FileUtils::setDataFolderName(const std::string& name) { _dataFolderName = folderName(name); }

void FileUtils::setAssetRoot(const std::string& folder) {
    _assetRoot = withSlash(folder);
    _searchPaths.assign(1, _assetRoot);
}

std::string FileUtils::asFolder(const std::string& path) const {
    return withSlash(isAbsolute(path) ? path : _assetRoot + path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    // The root leaves the list too, unless one of the paths is "", which asFolder turns into the
    // root.
    _searchPaths.clear();
    for (const auto& p : paths) addSearchPath(p);
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    // The added slash makes "ui" and "ui/" the same entry, so the erase below finds either.
    std::string folder = asFolder(path);
    // Adding a folder that is already there moves it.
    std::erase(_searchPaths, folder);
    if (front) _searchPaths.insert(_searchPaths.begin(), std::move(folder));
    else _searchPaths.push_back(std::move(folder));
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolute(filename)) return filename;
    // The first match wins, so a folder in front overrides the same file further back.
    for (const auto& folder : _searchPaths) {
        std::string full = folder + filename;
        if (isRegularFile(full)) return full;
    }
    return {};
}

bool FileUtils::isFileExist(const std::string& filename) const {
    const std::string full = fullPathForFilename(filename);
    // An absolute name comes back unchecked, so the file is tested here.
    return !full.empty() && isRegularFile(full);
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string text;
    // The result can be ignored because a failed read leaves text empty.
    AtomicFile::read(fullPathForFilename(filename), text);
    return text;
}

std::vector<unsigned char> FileUtils::getDataFromFile(const std::string& filename) const {
    const std::string bytes = getStringFromFile(filename);
    return {bytes.begin(), bytes.end()};
}

std::string FileUtils::getWritablePath() const {
    std::string folder = _writablePath.empty() ? defaultWritablePath(_dataFolderName) : _writablePath;
    std::error_code ec;
    // Created at each call. The error code keeps a failure from throwing, so it shows only when a
    // later write fails.
    std::filesystem::create_directories(folder, ec);
    return folder;
}

void FileUtils::setWritablePath(const std::string& folder) { _writablePath = withSlash(folder); }

// The path is used as given, without the asset root or search paths.
bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return AtomicFile::write(fullPath, text);
}

bool FileUtils::writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const {
    return AtomicFile::write(fullPath, data.data(), data.size());
}

} // namespace engine
