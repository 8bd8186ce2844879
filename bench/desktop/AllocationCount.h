// Heap allocations of the benchmark binary: the global operator new counts every call.
#pragma once

namespace bench {

// Calls of operator new since the process started.
long allocationCount();

}  // namespace bench
