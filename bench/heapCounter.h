#pragma once
// Counts the heap allocations of a benchmark program: include it in one file of the program only.

#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

// Heap allocations made by this program so far.
inline std::size_t allocations = 0;

}  // namespace bench

// Counts every allocation of the program.
void* operator new(std::size_t size) {
    ++bench::allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}

// Gives an allocation back.
void operator delete(void* p) noexcept { std::free(p); }
// Gives an allocation of a known size back.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
