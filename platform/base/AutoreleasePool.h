#pragma once

#include <vector>

namespace engine {

class Ref;

// Objects handed over here lose one reference when the pool is drained, which
// the director does once at the end of every frame.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

} // namespace engine
