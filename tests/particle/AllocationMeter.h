// Measures what code allocates: while a meter is alive, every operator new on its thread adds
// the bytes it hands out (game_tests replaces the global operator new and delete for this).
#pragma once

#include <cstddef>

namespace fxtest {

class AllocationMeter {
  public:
    AllocationMeter();
    ~AllocationMeter();
    AllocationMeter(const AllocationMeter&) = delete;
    AllocationMeter& operator=(const AllocationMeter&) = delete;

    size_t bytes() const { return _bytes; }
    size_t allocations() const { return _allocations; }

    // Called by the replaced operator new.
    static void count(size_t size);

  private:
    AllocationMeter* _outer;
    size_t _bytes = 0;
    size_t _allocations = 0;
};

}  // namespace fxtest
