#pragma once

#include <string>

#include "platform/io/FileOps.h"

// Keeps every version of the key-value store the game is about to put in
// place: just before a complete new file is renamed over the store, a hard
// link to it goes into the log folder. So whatever a kill leaves as the store
// is one of the logged files (or the store from before the run). Installed as
// the file operations for its lifetime.
class StoreWriteLog : public engine::FileOps {
public:
    explicit StoreWriteLog(std::string folder);
    ~StoreWriteLog() override;
    StoreWriteLog(const StoreWriteLog&) = delete;
    StoreWriteLog& operator=(const StoreWriteLog&) = delete;

    // False when the folder cannot be made; nothing is installed then.
    bool isOpen() const { return _open; }

    int rename(const char* from, const char* to) override;

private:
    std::string _folder;
    bool _open = false;
    unsigned long _count = 0;
    engine::FileOps* _previous = nullptr;
};
