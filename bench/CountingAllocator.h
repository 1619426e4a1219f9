// Counts the heap the program holds, for the memory figures of the
// benchmarks: every operator new and delete of the binary goes through it.
#pragma once

#include <cstddef>

namespace heap_count {
size_t Current();
size_t Peak();
// Starts a new peak from the current figure.
void ResetPeak();
} // namespace heap_count
