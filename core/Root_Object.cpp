#include "core/Root_Object.h"

#include <algorithm>
#include <utility>

int Root_Object::n_hashCode = 0;

// Never destroyed: objects still pooled at exit stay reachable, untouched.
std::map<Root_Object::TypeKey, Root_Object::Pool>& Root_Object::pools() {
    static auto* map = new std::map<TypeKey, Pool>();
    return *map;
}

std::map<Root_Object::TypeKey, unsigned int>& Root_Object::maxCounts() {
    static auto* map = new std::map<TypeKey, unsigned int>();
    return *map;
}

unsigned int& Root_Object::defaultMaxCount() {
    static unsigned int count = kDefaultMaxCount;
    return count;
}

Root_Object::Root_Object() : hashCode(n_hashCode) {
    // Wraps instead of overflowing after 2^31 objects.
    n_hashCode = static_cast<int>(static_cast<unsigned int>(n_hashCode) + 1u);
}

Root_Object::~Root_Object() {
    // Destroyed while still pooled (by someone other than the pool): forget it,
    // so the pool never hands out a dead object.
    if (!inPool) return;
    auto it = pools().find(poolKey);
    if (it != pools().end()) std::erase(it->second, this);
}

// The address of the class's type record: one per class in the program, also
// for classes of the same name in different unnamed namespaces.
Root_Object::TypeKey Root_Object::keyOf(const std::type_info& type) {
    return static_cast<TypeKey>(reinterpret_cast<std::uintptr_t>(&type));
}

Root_Object::TypeKey Root_Object::getClassTypeIndex() const { return keyOf(typeid(*this)); }

Root_Object* Root_Object::takeFromPool(TypeKey type) {
    auto it = pools().find(type);
    if (it == pools().end() || it->second.empty()) return nullptr;
    Root_Object* obj = it->second.back();
    it->second.pop_back();
    obj->inPool = false;
    obj->poolKey = 0;
    return obj;
}

void Root_Object::returnToPool() {
    if (inPool) return;
    onClear(false);
    const TypeKey key = getClassTypeIndex();
    const auto own = maxCounts().find(key);
    const unsigned int max = own != maxCounts().end() ? own->second : defaultMaxCount();
    Pool& pool = pools()[key];
    if (pool.size() < max) {
        inPool = true;
        poolKey = key;
        pool.push_back(this);
    } else {
        destroyObject();
    }
}

void Root_Object::destroyFrom(Pool& pool, std::size_t keep) {
    if (pool.size() <= keep) return;
    // Taken out first: a destructor may return other pooled objects.
    Pool doomed(pool.begin() + static_cast<std::ptrdiff_t>(keep), pool.end());
    pool.resize(keep);
    for (Root_Object* obj : doomed) {
        obj->inPool = false;
        obj->poolKey = 0;
        obj->destroyObject();
    }
}

void Root_Object::setMaxCount(TypeKey type, unsigned int maxCount) {
    if (type == 0) {
        defaultMaxCount() = maxCount;
        for (auto& [key, pool] : pools()) destroyFrom(pool, maxCount);
        for (auto& [key, count] : maxCounts()) count = maxCount;
        return;
    }
    if (auto it = pools().find(type); it != pools().end()) destroyFrom(it->second, maxCount);
    maxCounts()[type] = maxCount;
}

void Root_Object::clearPool(TypeKey type) {
    if (type != 0) {
        if (auto it = pools().find(type); it != pools().end()) destroyFrom(it->second, 0);
        return;
    }
    // Destructors may return objects to pools already emptied; go round again.
    bool again = true;
    while (again) {
        again = false;
        for (auto& [key, pool] : pools()) {
            if (pool.empty()) continue;
            destroyFrom(pool, 0);
            again = true;
        }
    }
}

std::size_t Root_Object::pooledCount(TypeKey type) {
    if (type != 0) {
        const auto it = pools().find(type);
        return it == pools().end() ? 0 : it->second.size();
    }
    std::size_t n = 0;
    for (const auto& [key, pool] : pools()) n += pool.size();
    return n;
}
