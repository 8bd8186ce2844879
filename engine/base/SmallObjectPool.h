// Memory for the engine's many small objects that are walked every frame (actions and their
// parts, the action manager's lists). New blocks of every size are cut one after another from
// large chunks, in the order they are made, so that a frame stepping objects made together
// (an action and the actions inside it) reads memory in order instead of wherever a
// fragmented heap put them. A freed block is kept for the next block of its size (objects
// made alike then take the places of objects made alike); chunks are never given back.
// Thread-safe.
// Sanitized builds use the global operator new instead, so that the sanitizer sees every
// object's lifetime.
#pragma once

#include <cstddef>
#include <mutex>

namespace engine {

class SmallObjectPool {
  public:
    // Larger blocks come from the global operator new.
    static constexpr size_t MAX_BLOCK = 256;
    static constexpr size_t GRANULE = 16;  // block sizes are multiples; keeps new's alignment
    static constexpr size_t CHUNK_SIZE = 64 * 1024;

    SmallObjectPool() = default;
    ~SmallObjectPool();
    SmallObjectPool(const SmallObjectPool&) = delete;
    SmallObjectPool& operator=(const SmallObjectPool&) = delete;

    // The pool the engine's classes share (never destroyed: objects may outlive statics).
    static SmallObjectPool& shared();

    void* allocate(size_t size);
    // `size` is the size the block was allocated with.
    void deallocate(void* block, size_t size);

  private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        Chunk* previous;
    };

    std::mutex _mutex;
    FreeBlock* _free[MAX_BLOCK / GRANULE] = {};  // by block size
    char* _next = nullptr;                       // unused space of the newest chunk
    char* _end = nullptr;
    Chunk* _chunks = nullptr;
};

// Whether the engine's small objects come from SmallObjectPool::shared() in this build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool POOLED_SMALL_OBJECTS = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
inline constexpr bool POOLED_SMALL_OBJECTS = false;
#else
inline constexpr bool POOLED_SMALL_OBJECTS = true;
#endif
#else
inline constexpr bool POOLED_SMALL_OBJECTS = true;
#endif

// Memory of the shared pool, or of the global operator new where objects are not pooled.
inline void* allocateSmallObject(size_t size) {
    if constexpr (POOLED_SMALL_OBJECTS) return SmallObjectPool::shared().allocate(size);
    return ::operator new(size);
}
inline void deallocateSmallObject(void* block, size_t size) {
    if constexpr (POOLED_SMALL_OBJECTS) {
        SmallObjectPool::shared().deallocate(block, size);
    } else {
        ::operator delete(block);
    }
}

// A standard allocator on the same memory, for containers inside pooled objects.
template <typename T>
struct SmallObjectAllocator {
    using value_type = T;
    SmallObjectAllocator() = default;
    template <typename U>
    SmallObjectAllocator(const SmallObjectAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocateSmallObject(n * sizeof(T))); }
    void deallocate(T* p, size_t n) { deallocateSmallObject(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const SmallObjectAllocator<U>&) const {
        return true;
    }
    template <typename U>
    bool operator!=(const SmallObjectAllocator<U>&) const {
        return false;
    }
};

}  // namespace engine
