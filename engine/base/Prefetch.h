// A hint to bring memory into the cache ahead of its use, for loops that walk objects spread
// over the heap. No effect on results; nothing where the compiler has no such builtin.
#pragma once

namespace engine {

inline void prefetch(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
    __builtin_prefetch(address);
#else
    (void)address;
#endif
}

}  // namespace engine
