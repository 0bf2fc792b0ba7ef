#include "platform/base/AutoreleasePool.h"

#include <algorithm>
#include <new>

#include "platform/base/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new (std::nothrow) AutoreleasePool();
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    // Releasing may run destructors that autorelease more objects: those wait
    // for the next drain.
    std::vector<Ref*> drained;
    drained.swap(_objects);
    for (Ref* r : drained) r->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

} // namespace engine
