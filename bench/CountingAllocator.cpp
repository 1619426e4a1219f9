#include "bench/CountingAllocator.h"

#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
size_t g_nCurrent = 0;
size_t g_nPeak = 0;

void* Allocate(size_t nSize) {
    void* p = std::malloc(nSize == 0 ? 1 : nSize);
    if (p == nullptr) throw std::bad_alloc();
    g_nCurrent += malloc_usable_size(p);
    if (g_nCurrent > g_nPeak) g_nPeak = g_nCurrent;
    return p;
}

void Release(void* p) {
    if (p == nullptr) return;
    g_nCurrent -= malloc_usable_size(p);
    std::free(p);
}
} // namespace

namespace heap_count {
size_t Current() {
    return g_nCurrent;
}
size_t Peak() {
    return g_nPeak;
}
void ResetPeak() {
    g_nPeak = g_nCurrent;
}
} // namespace heap_count

void* operator new(size_t nSize) {
    return Allocate(nSize);
}
void* operator new[](size_t nSize) {
    return Allocate(nSize);
}
void operator delete(void* p) noexcept {
    Release(p);
}
void operator delete[](void* p) noexcept {
    Release(p);
}
void operator delete(void* p, size_t) noexcept {
    Release(p);
}
void operator delete[](void* p, size_t) noexcept {
    Release(p);
}
