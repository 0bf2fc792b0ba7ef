/*
 * Keeps string pairs in memory and moves them to and from one file with a backup beside it. Public
 * reads and writes go through ensureLoaded(), which loads on first use and again when the path has
 * changed. Setters mark the store dirty, and flush() does its work only then: encode, keep the old
 * file as backup, replace the main file. After a good load of the main file or a good write,
 * remember() notes the file's identity and bytes, which lets the next flush skip reading it again.
 */
#include "platform/io/UserDefault.h"

#include <new>
#include <utility>

#include "platform/io/AtomicFile.h"
#include "platform/io/FileOps.h"
#include "platform/io/FileUtils.h"
#include "platform/io/StoreCodec.h"

namespace engine {

UserDefault* UserDefault::getInstance() {
    static UserDefault* u = new (std::nothrow) UserDefault();
    return u;
}

UserDefault::UserDefault(std::string filePath) : _explicitPath(std::move(filePath)) {}

std::string UserDefault::getFilePath() const {
    if (!_explicitPath.empty()) return _explicitPath;
    return FileUtils::getInstance()->getWritablePath() + "UserDefault.store";
}

void UserDefault::setFilePath(const std::string& path) {
    _explicitPath = path;
    // Enough to force a fresh read on next use, even when the path is the one already loaded.
    _loaded = false;
}

void UserDefault::ensureLoaded() {
    std::string path = getFilePath();
    if (!_loaded || path != _loadedPath) load(path);
}

void UserDefault::reload() { load(getFilePath()); }

const std::map<std::string, std::string>& UserDefault::getAllValues() {
    ensureLoaded();
    return _values;
}

UserDefault::Source UserDefault::getLoadedFrom() {
    ensureLoaded();
    return _source;
}

void UserDefault::load(const std::string& path) {
    const std::string backup = path + ".bak";
    AtomicFile::removeStaleTemps(path);
    AtomicFile::removeStaleTemps(backup);

    // The state is reset before reading, so when neither file decodes the store counts as loaded,
    // empty and unchanged. remember() below also needs the path in place.
    _loadedPath = path;
    _loaded = true;
    _dirty = false;
    _source = Source::None;
    _values.clear();
    _onDisk = {};

    std::string bytes;
    if (AtomicFile::read(path, bytes) && StoreCodec::decode(bytes, _values)) {
        _source = Source::Main;
        // Done for the main file alone. After a load from the backup _onDisk stays unknown, so
        // flush() looks at the main file itself before keeping it.
        remember(std::move(bytes));
    } else if (AtomicFile::read(backup, bytes) && StoreCodec::decode(bytes, _values)) {
        _source = Source::Backup;
        // The main file is bad: the next flush must replace it even if
        // nothing changes before then.
        _dirty = true;
    }
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    ensureLoaded();
    const auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    ensureLoaded();
    if (value.empty()) {
        // Erasing a key that is not there changes nothing and causes no write.
        if (_values.erase(key) > 0) _dirty = true;
        return;
    }
    auto [it, inserted] = _values.try_emplace(key, value);
    if (!inserted) {
        if (it->second == value) return;
        it->second = value;
    }
    _dirty = true;
}

bool UserDefault::flush() {
    ensureLoaded();
    if (!_dirty) return true;
    std::string bytes;
    if (!StoreCodec::encode(_values, bytes)) return false;
    // A store that could not be read back would be lost at the next start.
    if (bytes.size() > AtomicFile::kMaxReadSize) return false;

    // Keep the file being replaced as the backup, but only if it is good: a
    // damaged main file must not push out a backup that still verifies. The
    // file this store verified or wrote itself needs no second look.
    if (stillOnDisk()) {
        // If the backup cannot be kept, the flush stops before touching the main file. The store
        // stays dirty, so a later flush tries again.
        if (!AtomicFile::preserve(_loadedPath, _loadedPath + ".bak", _onDisk.bytes)) return false;
    } else {
        std::string current;
        StoreCodec::Map check;
        // A missing or damaged main file fails the read or the decode, and the flush goes on to
        // the write with the backup left alone.
        if (AtomicFile::read(_loadedPath, current) && StoreCodec::decode(current, check) &&
            !AtomicFile::preserve(_loadedPath, _loadedPath + ".bak", current))
            return false;
    }

    // Forgotten before the write: if that fails, the next flush must not rely on an old record of
    // the file.
    _onDisk = {};
    if (!AtomicFile::write(_loadedPath, bytes)) return false;
    _dirty = false;
    remember(std::move(bytes));
    return true;
}

void UserDefault::remember(std::string bytes) {
    struct ::stat st {};
    // A failed stat leaves the record unknown, which costs no more than a read and a check at the
    // next flush.
    if (FileOps::current().stat(_loadedPath.c_str(), &st) != 0) return;
    _onDisk.known = true;
    _onDisk.device = static_cast<unsigned long long>(st.st_dev);
    _onDisk.inode = static_cast<unsigned long long>(st.st_ino);
    _onDisk.size = static_cast<unsigned long long>(st.st_size);
    _onDisk.mtimeSec = static_cast<long long>(st.st_mtim.tv_sec);
    _onDisk.mtimeNsec = static_cast<long long>(st.st_mtim.tv_nsec);
    _onDisk.bytes = std::move(bytes);
}

bool UserDefault::stillOnDisk() const {
    if (!_onDisk.known) return false;
    struct ::stat st {};
    if (FileOps::current().stat(_loadedPath.c_str(), &st) != 0) return false;
    // The last comparison ties the stat to the bytes held: remember() takes the stat after the
    // read or write, so a file of another length put there in between does not match.
    return static_cast<unsigned long long>(st.st_dev) == _onDisk.device &&
           static_cast<unsigned long long>(st.st_ino) == _onDisk.inode &&
           static_cast<unsigned long long>(st.st_size) == _onDisk.size &&
           static_cast<long long>(st.st_mtim.tv_sec) == _onDisk.mtimeSec &&
           static_cast<long long>(st.st_mtim.tv_nsec) == _onDisk.mtimeNsec && _onDisk.size == _onDisk.bytes.size();
}

} // namespace engine
