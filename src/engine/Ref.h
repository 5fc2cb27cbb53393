// SPDX-License-Identifier: MIT
// Intrusive reference counting and the autorelease pool that is drained after every frame.
#pragma once

#include <cstddef>
#include <new>
#include <utility>

namespace engine {

// Base of every engine object that is shared by pointer. A new object holds one reference, owned by
// whoever created it; `autorelease` hands that reference to the pool, which drops it at the end of the
// frame unless someone retained the object meanwhile (a parent node, an action manager, a caller).
class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    Ref* autorelease();
    unsigned getReferenceCount() const { return referenceCount_; }

    // Number of engine objects alive in the process; tests compare it before and after a scene.
    static std::size_t getLiveCount();

  protected:
    Ref();

  private:
    unsigned referenceCount_ = 1;
};

// The pool of objects whose creation reference is dropped at the end of the frame. UI thread only.
class AutoreleasePool {
  public:
    static void add(Ref* object);
    // Releases every pooled object, including those pooled while draining.
    static void drain();
    static std::size_t size();
    static bool contains(const Ref* object);
};

// Shared `create` factory: constructs, calls `init(args...)` and returns the object autoreleased, or
// destroys it and returns null when `init` fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object != nullptr && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

// A retaining pointer for engine code and tests that keep an object beyond the frame.
template <class T>
class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {  // NOLINT(google-explicit-constructor)
        if (p_ != nullptr) p_->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    void reset() {
        if (p_ != nullptr) {
            T* p = p_;
            p_ = nullptr;
            p->release();
        }
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }

  private:
    T* p_ = nullptr;
};

}  // namespace engine
