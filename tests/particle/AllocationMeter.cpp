// The global operator new and delete of game_tests, on malloc and free, counting into the
// innermost AllocationMeter of the calling thread. Aligned forms are left to the library.
#include "AllocationMeter.h"

#include <cstdlib>
#include <new>

namespace fxtest {
namespace {

thread_local AllocationMeter* current = nullptr;

}  // namespace

AllocationMeter::AllocationMeter() : _outer(current) {
    current = this;
}

AllocationMeter::~AllocationMeter() {
    current = _outer;
}

void AllocationMeter::count(size_t size) {
    for (AllocationMeter* meter = current; meter; meter = meter->_outer) {
        meter->_bytes += size;
        meter->_allocations += 1;
    }
}

}  // namespace fxtest

namespace {

void* allocate(size_t size) noexcept {
    fxtest::AllocationMeter::count(size);
    return std::malloc(size ? size : 1);
}

}  // namespace

void* operator new(size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
