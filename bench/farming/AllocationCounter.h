#pragma once
// Counts the heap allocations of this benchmark program (operator new is replaced in
// AllocationCounter.cpp), so a benchmark can report how many a measured step makes.

#include <cstdint>

namespace furrow::bench {

// Allocations made by the program so far.
uint64_t AllocationCount();

}  // namespace furrow::bench
