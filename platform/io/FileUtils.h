#pragma once

#include <string>
#include <vector>

namespace engine {

// Finds assets and reads and writes files. Relative names are looked up in
// the search paths in order; by default the only search path is the asset
// root, which the program chooses (the working folder until it does). Names
// are used as they are given: no shell and no expansion ever sees them.
class FileUtils {
public:
    static FileUtils* getInstance();

    // Back to the default asset root, search paths and writable path.
    void reset();

    // The asset root that reset() returns to; it becomes the asset root now.
    void setDefaultAssetRoot(const std::string& folder);
    // The folder of the program's own under the user's data folder; the
    // program's file name until it is set.
    void setDataFolderName(const std::string& name);

    // Replacing the asset root also makes it the only search path.
    void setAssetRoot(const std::string& folder);
    const std::string& getAssetRoot() const { return _assetRoot; }

    // Folders end in '/'; a relative one lies under the asset root. Adding
    // one that is already there moves it to the front or the back.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return _searchPaths; }

    // An absolute name is returned as it is; a relative one becomes the
    // first search path under which it is a file, or "" when there is none.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;

    // The whole file; empty when it is missing or cannot be read.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<unsigned char> getDataFromFile(const std::string& filename) const;

    // Where the game may write, ending in '/'; the folder is created when
    // missing. By default the data folder name under $XDG_DATA_HOME or
    // ~/.local/share.
    // An empty path restores the default.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& folder);

    // Atomic and durable (see AtomicFile); the path is used as it is.
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool writeDataToFile(const std::vector<unsigned char>& data, const std::string& fullPath) const;

private:
    FileUtils();
    std::string asFolder(const std::string& path) const;

    std::string _defaultAssetRoot;
    std::string _dataFolderName;
    std::string _assetRoot;
    std::vector<std::string> _searchPaths;
    std::string _writablePath;
};

} // namespace engine
