#pragma once

#include <string>

namespace engine {
class UserDefault;
}

// The key-value store as the save data uses it: by default the engine's
// shared store; tests hand in their own (on a temporary file, or one that
// records the order of writes and flushes).
class SaveStore {
public:
    // Null: the engine's shared store, looked up at each call.
    explicit SaveStore(engine::UserDefault* store = nullptr) : _store(store) {}
    virtual ~SaveStore();
    SaveStore(const SaveStore&) = delete;
    SaveStore& operator=(const SaveStore&) = delete;

    virtual std::string get(const std::string& key, const std::string& def);
    virtual void set(const std::string& key, const std::string& value);
    // True when everything set so far is on disk.
    virtual bool flush();

protected:
    engine::UserDefault* store() const;

private:
    engine::UserDefault* _store;
};
