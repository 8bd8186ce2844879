/*
 * Serves blocks of up to 256 bytes from free lists, one per 16-byte step, and cuts new ones from
 * the newest chunk when a list is empty. Size alone picks the route, so deallocate must be given
 * the size used in allocate.
 */
#include "engine/base/SmallObjectPool.h"

#include <new>

namespace engine {

namespace {

// The header of a chunk, rounded up so that the blocks after it keep new's alignment.
constexpr size_t CHUNK_HEADER = SmallObjectPool::GRANULE;

}  // namespace

SmallObjectPool::~SmallObjectPool() {
    while (_chunks) {
        // The link lives inside the chunk, so it is read before the chunk is freed.
        Chunk* previous = _chunks->previous;
        ::operator delete(_chunks);
        _chunks = previous;
    }
}

SmallObjectPool& SmallObjectPool::shared() {
    static SmallObjectPool* pool = new SmallObjectPool();
    return *pool;
}

void* SmallObjectPool::allocate(size_t size) {
    if (size > MAX_BLOCK) return ::operator new(size);
    // Sizes 0 to 16 give index 0, 17 gives 1 (a 32-byte block) and 256 gives 15.
    const size_t index = size == 0 ? 0 : (size - 1) / GRANULE;
    const size_t blockSize = (index + 1) * GRANULE;
    std::lock_guard<std::mutex> lock(_mutex);
    if (FreeBlock* block = _free[index]) {
        _free[index] = block->next;
        return block;
    }
    // Both pointers start null, so the first request makes a chunk. Any tail too short for this
    // request is abandoned.
    if (static_cast<size_t>(_end - _next) < blockSize) {
        auto* chunk = static_cast<Chunk*>(::operator new(CHUNK_SIZE));
        chunk->previous = _chunks;
        _chunks = chunk;
        _next = reinterpret_cast<char*>(chunk) + CHUNK_HEADER;
        _end = reinterpret_cast<char*>(chunk) + CHUNK_SIZE;
    }
    void* block = _next;
    _next += blockSize;
    return block;
}

void SmallObjectPool::deallocate(void* block, size_t size) {
    if (!block) return;
    if (size > MAX_BLOCK) {
        ::operator delete(block);
        return;
    }
    const size_t index = size == 0 ? 0 : (size - 1) / GRANULE;
    std::lock_guard<std::mutex> lock(_mutex);
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = _free[index];
    _free[index] = freed;
}

}  // namespace engine
