// Heap allocations seen so far: every benchmark binary replaces the global operator new with a
// counting one (AllocationCount.cpp), so a benchmark reports the allocations of its steady frames.
#pragma once

namespace benchsupport {

// operator new calls since the process started.
long allocationCount();

}  // namespace benchsupport
