// Intrusive reference counting for engine objects.
// create() factories return autoreleased objects (count 1, owned by the current pool);
// whoever keeps an object retains it and releases it when done.
#pragma once

namespace engine {

class Ref {
  public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Deletes the object when the count drops to zero.
    void release();
    // Hands one reference to the current autorelease pool, released when the frame ends.
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

  protected:
    Ref() = default;

  private:
    unsigned int _referenceCount = 1;
};

// Null-safe helpers for owned pointers.
template <typename T>
inline void safeRetain(T* p) {
    if (p) p->retain();
}
template <typename T>
inline void safeRelease(T*& p) {
    if (p) p->release();
    p = nullptr;
}

}  // namespace engine
