#pragma once

namespace engine {

// Intrusive reference count. A new object holds one reference owned by its
// creator; create() functions hand that reference to the autorelease pool.
class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    int getReferenceCount() const { return _referenceCount; }

protected:
    Ref() = default;

private:
    int _referenceCount = 1;
};

// Keeps an object alive for a scope: used around every callback that may drop
// the last other reference to the object it runs on.
class RefGuard {
public:
    explicit RefGuard(Ref* r) : _r(r) { if (_r) _r->retain(); }
    ~RefGuard() { if (_r) _r->release(); }
    RefGuard(const RefGuard&) = delete;
    RefGuard& operator=(const RefGuard&) = delete;

private:
    Ref* _r;
};

// Retaining smart pointer for members that own a Ref.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : _p(p) { if (_p) _p->retain(); }
    RefPtr(const RefPtr& o) : RefPtr(o._p) {}
    RefPtr(RefPtr&& o) noexcept : _p(o._p) { o._p = nullptr; }
    ~RefPtr() { if (_p) _p->release(); }
    RefPtr& operator=(RefPtr o) noexcept { T* t = _p; _p = o._p; o._p = t; return *this; }
    T* get() const { return _p; }
    T* operator->() const { return _p; }
    T& operator*() const { return *_p; }
    explicit operator bool() const { return _p != nullptr; }
    void reset() { RefPtr().swap(*this); }
    void swap(RefPtr& o) noexcept { T* t = _p; _p = o._p; o._p = t; }

private:
    T* _p = nullptr;
};

} // namespace engine

// create() for a class with a virtual bool init(): a non-throwing allocation,
// init, then the creator's reference goes to the autorelease pool.
#define ENGINE_CREATE_FUNC(T)                                  \
    static T* create() {                                       \
        T* obj = new (std::nothrow) T();                       \
        if (obj && obj->init()) {                              \
            obj->autorelease();                                \
            return obj;                                        \
        }                                                      \
        delete obj;                                            \
        return nullptr;                                        \
    }
