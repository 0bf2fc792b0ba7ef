#include "desktop/StoreWriteLog.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <utility>

#include "platform/io/UserDefault.h"

StoreWriteLog::StoreWriteLog(std::string folder) : _folder(std::move(folder)) {
    std::error_code ec;
    std::filesystem::create_directories(_folder, ec);
    if (!std::filesystem::is_directory(_folder, ec)) return;
    _open = true;
    _previous = engine::FileOps::install(this);
}

StoreWriteLog::~StoreWriteLog() {
    if (_open) engine::FileOps::install(_previous);
}

int StoreWriteLog::rename(const char* from, const char* to) {
    // The store's path follows the writable folder, so it is asked each time.
    if (from && to && engine::UserDefault::getInstance()->getFilePath() == to) {
        char name[64];
        // The pid keeps the files of runs sharing a folder apart.
        std::snprintf(name, sizeof name, "/%ld-%06lu.store", static_cast<long>(::getpid()), ++_count);
        engine::FileOps::link(from, (_folder + name).c_str());
    }
    return engine::FileOps::rename(from, to);
}
