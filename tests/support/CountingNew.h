#pragma once
// The one counting allocator of the tests: replaces the global operator new
// of a test binary with one that counts while an AllocationCount lives.
// Include it in exactly one file of a binary.
#include <atomic>
#include <cstdlib>
#include <new>

namespace quorvel::test {

// Atomic: the window system's threads allocate too.
inline std::atomic<bool> counting{false};
inline std::atomic<long> allocations{0};

inline void* allocate(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

// Counts the allocations made while it lives.
class AllocationCount {
public:
    AllocationCount() {
        allocations = 0;
        counting = true;
    }
    ~AllocationCount() { counting = false; }
    AllocationCount(const AllocationCount&) = delete;
    AllocationCount& operator=(const AllocationCount&) = delete;
    long operator()() const { return allocations; }
};

}  // namespace quorvel::test

// These replacements pair malloc with free themselves; an optimised build
// inlines both into the caller and GCC then takes free after a new
// expression for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

void* operator new(std::size_t n) { return quorvel::test::allocate(n); }
void* operator new[](std::size_t n) { return quorvel::test::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (quorvel::test::counting) ++quorvel::test::allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (quorvel::test::counting) ++quorvel::test::allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
