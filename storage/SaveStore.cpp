/*
 * Forwards each read, write and flush to one UserDefault; a store handed in is not deleted here,
 * so it must outlive this object.
 */
#include "storage/SaveStore.h"

#include "platform/io/UserDefault.h"

SaveStore::~SaveStore() = default;

engine::UserDefault* SaveStore::store() const { return _store ? _store : engine::UserDefault::getInstance(); }

std::string SaveStore::get(const std::string& key, const std::string& def) {
    return store()->getStringForKey(key, def);
}

void SaveStore::set(const std::string& key, const std::string& value) { store()->setStringForKey(key, value); }

bool SaveStore::flush() { return store()->flush(); }
