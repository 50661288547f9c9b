// Counts heap allocations in the benchmark binary (global operator new is
// replaced once, here, for every suite).
#pragma once

#include <cstdint>

namespace blbench {

int64_t AllocationCount();

}  // namespace blbench
