#pragma once
// Replaces the global operator new of a test binary with one that counts
// while an AllocationCount lives. Include it in exactly one file of a binary.
#include <cstdlib>
#include <new>

namespace quorvel::testsupport {

inline bool counting = false;
inline long allocations = 0;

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

}  // namespace quorvel::testsupport

void* operator new(std::size_t n) { return quorvel::testsupport::allocate(n); }
void* operator new[](std::size_t n) { return quorvel::testsupport::allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (quorvel::testsupport::counting) ++quorvel::testsupport::allocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (quorvel::testsupport::counting) ++quorvel::testsupport::allocations;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
