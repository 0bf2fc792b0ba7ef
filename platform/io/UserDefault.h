#pragma once

#include <map>
#include <string>

namespace engine {

// The key-value store the game keeps its records in. Keys and values are any
// bytes; an empty value is the same as nothing stored. Changes live in memory
// until flush(), which rewrites the whole file atomically and durably after
// keeping the previous good file as "<file>.bak". Loading takes the main file
// if it verifies, else the backup if it verifies, else starts empty. So a
// crash costs at most the flush it interrupted, a damaged file at most the
// last flush; only with both files damaged does the store start empty.
class UserDefault {
public:
    static UserDefault* getInstance();

    // A store on its own file; "" follows the writable path, as the shared
    // instance does.
    explicit UserDefault(std::string filePath = "");
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key) { setStringForKey(key, ""); }
    // Every key with its value, in key order, unflushed changes included.
    const std::map<std::string, std::string>& getAllValues();

    // True when everything set so far is on disk. A store over
    // AtomicFile::kMaxReadSize is refused and the file left as it was.
    bool flush();

    // "UserDefault.store" in the writable folder unless a path was set; the
    // store follows a change of the writable path on its next use, dropping
    // unflushed changes.
    std::string getFilePath() const;
    std::string getBackupPath() const { return getFilePath() + ".bak"; }
    // Unflushed changes are dropped; the new file is read on next use.
    void setFilePath(const std::string& path);

    // Drops unflushed changes and reads the file again, as a restart would.
    void reload();

    enum class Source { None, Main, Backup };
    // Which file the values in memory came from.
    Source getLoadedFrom();

private:
    // What the main file was when this store last read or wrote it whole. While
    // the file on disk is still that one (same file, size and modification
    // time), a flush keeps it as the backup without reading and verifying it
    // again; a file replaced or rewritten since is checked as before.
    struct OnDisk {
        bool known = false;
        unsigned long long device = 0, inode = 0, size = 0;
        long long mtimeSec = 0, mtimeNsec = 0;
        std::string bytes;
    };

    void ensureLoaded();
    void load(const std::string& path);
    void remember(std::string bytes);
    bool stillOnDisk() const;

    std::string _explicitPath;
    std::string _loadedPath;
    bool _loaded = false;
    bool _dirty = false;
    Source _source = Source::None;
    std::map<std::string, std::string> _values;
    OnDisk _onDisk;
};

} // namespace engine
