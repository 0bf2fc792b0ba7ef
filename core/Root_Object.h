#pragma once

#include <cstdint>
#include <map>
#include <new>
#include <typeinfo>
#include <vector>

// Base of every pooled class. A returned object waits in the pool of its own
// class and is handed out again, cleared, by the next borrow of that class.
//
// Clearing convention: the constructor takes the next hash code and the
// subclass's constructor calls onClear(true); a borrow from the pool and a
// return to it call onClear(false).
class Root_Object {
public:
    // Type key of a class: never 0, which stands for "every class".
    using TypeKey = uint64_t;
    using Pool = std::vector<Root_Object*>;

    static constexpr unsigned int kDefaultMaxCount = 3000;

    Root_Object(const Root_Object&) = delete;
    Root_Object& operator=(const Root_Object&) = delete;
    virtual ~Root_Object();

    virtual void onClear(bool construct) = 0;
    // From the dynamic type, so a subclass can never land in its base's pool.
    virtual TypeKey getClassTypeIndex() const;
    // A second return is a no-op; a full pool destroys the object instead.
    virtual void returnToPool();
    virtual bool isInPool() const { return inPool; }

    int getHashCode() const { return hashCode; }

    // The pool's last object (last in, first out), or a new one; null only
    // when memory runs out.
    template <class T>
    static T* borrowObject();

    template <class T>
    static TypeKey typeKeyOf() { return keyOf(typeid(T)); }

    // 0 sets the default and every class's own maximum; longer pools are cut.
    static void setMaxCount(TypeKey type, unsigned int maxCount);
    // Destroys what lies in the pool of one class, or of every class for 0.
    static void clearPool(TypeKey type);
    // Objects lying in the pool of a class (0: every pool together).
    static std::size_t pooledCount(TypeKey type);

protected:
    Root_Object();

    // Frees an object the pool does not keep.
    virtual void destroyObject() { delete this; }

private:
    static TypeKey keyOf(const std::type_info& type);
    static std::map<TypeKey, Pool>& pools();
    static std::map<TypeKey, unsigned int>& maxCounts();
    static unsigned int& defaultMaxCount();
    static Root_Object* takeFromPool(TypeKey type);
    static void destroyFrom(Pool& pool, std::size_t keep);

    int hashCode;
    bool inPool = false;
    // The pool this object lies in while inPool.
    TypeKey poolKey = 0;

    static int n_hashCode;
};

template <class T>
T* Root_Object::borrowObject() {
    if (Root_Object* obj = takeFromPool(typeKeyOf<T>())) {
        obj->onClear(false);
        return static_cast<T*>(obj);
    }
    return new (std::nothrow) T();
}
