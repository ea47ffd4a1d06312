#include "platform/CanvasMemory.h"

#include <sys/mman.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <utility>

namespace platform {

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;
// A window's pixels come in the system's large pages where it has them: a
// few page faults for the whole picture in place of one every 4 KB.
constexpr std::size_t kLargePage = std::size_t(2) << 20;

std::size_t bytesOf(std::size_t count) { return count * sizeof(std::uint32_t); }

std::size_t mappedBytes(std::size_t count) { return (bytesOf(count) + kLargePage - 1) / kLargePage * kLargePage; }

// Memory of large pages for a block of at least a large page; null when the
// system has none to give (the caller then takes ordinary memory).
std::uint32_t* mapLargePages(std::size_t count) {
#if defined(MADV_HUGEPAGE)
    const std::size_t bytes = mappedBytes(count);
    // Aligned to a large page: mapped a page more, and the ends given back.
    void* p = ::mmap(nullptr, bytes + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t aligned = (start + kLargePage - 1) / kLargePage * kLargePage;
    if (aligned > start) ::munmap(p, aligned - start);
    const std::uintptr_t end = start + bytes + kLargePage;
    if (end > aligned + bytes) ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    ::madvise(reinterpret_cast<void*>(aligned), bytes, MADV_HUGEPAGE);
    return reinterpret_cast<std::uint32_t*>(aligned);
#else
    (void)count;
    return nullptr;
#endif
}

// The block prepare() makes: taken once, by the first canvas it fits.
struct Prepared {
    std::mutex lock;
    std::condition_variable done;
    bool started = false;
    bool making = false;
    CanvasMemory block;
};

Prepared& prepared() {
    static Prepared* const p = new Prepared;  // never destroyed: threads may reach it at exit
    return *p;
}

// A block much larger than the canvas would keep memory the picture never
// uses: the prepared one serves a canvas of most of its size only.
bool fits(std::size_t count, std::size_t block) { return count <= block && count >= block / 4 * 3; }

}  // namespace

CanvasMemory::~CanvasMemory() { release(); }

void CanvasMemory::release() {
    if (pixels_ == nullptr) return;
    if (mapped_) ::munmap(pixels_, mappedBytes(capacity_));
    else std::free(pixels_);
    pixels_ = nullptr;
    capacity_ = 0;
    mapped_ = false;
}

// The pages past the first `count` pixels go back to the system (they come
// back, as zeros, if a larger picture writes them).
void CanvasMemory::giveBackBeyond(std::size_t count) {
    if (!mapped_ || count >= capacity_) return;
    constexpr std::size_t kPage = 4096;
    const std::size_t keep = (bytesOf(count) + kPage - 1) / kPage * kPage;
    const std::size_t all = mappedBytes(capacity_);
    if (keep < all) ::madvise(reinterpret_cast<char*>(pixels_) + keep, all - keep, MADV_DONTNEED);
}

CanvasMemory::CanvasMemory(CanvasMemory&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapped_(std::exchange(other.mapped_, false)) {}

CanvasMemory& CanvasMemory::operator=(CanvasMemory&& other) noexcept {
    if (this != &other) {
        release();
        pixels_ = std::exchange(other.pixels_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = std::exchange(other.mapped_, false);
    }
    return *this;
}

CanvasMemory CanvasMemory::allocate(std::size_t count) {
    if (count == 0 || count > SIZE_MAX / sizeof(std::uint32_t) - kLargePage) return CanvasMemory();
    if (bytesOf(count) >= kLargePage) {
        if (std::uint32_t* pixels = mapLargePages(count)) return CanvasMemory(pixels, count, true);
    }
    auto* pixels = static_cast<std::uint32_t*>(std::malloc(bytesOf(count)));
    return pixels ? CanvasMemory(pixels, count, false) : CanvasMemory();
}

CanvasMemory CanvasMemory::make(std::size_t count) {
    if (count == 0) return CanvasMemory();
    Prepared& p = prepared();
    {
        std::unique_lock<std::mutex> hold(p.lock);
        p.done.wait(hold, [&] { return !p.making; });
        // The first canvas takes the block or lets it go: it was made for
        // that one. Made after it, a block would never be taken.
        p.started = true;
        CanvasMemory block = std::move(p.block);
        if (!block.empty() && fits(count, block.capacity())) {
            block.giveBackBeyond(count);
            return block;
        }
    }
    return allocate(count);
}

void CanvasMemory::prepare(std::size_t count) {
    Prepared& p = prepared();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        if (p.started) return;
        p.started = true;
        p.making = true;
    }
    CanvasMemory block = allocate(count);
    // Every page written once: the system hands each one over now, not
    // when the first picture is drawn. (Zeros would not do: a compiler may
    // make the allocation and the writing of zeros one call that writes
    // nothing.)
    if (!block.empty()) std::fill(block.data(), block.data() + count, kOpaqueBlack);
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.block = std::move(block);
        p.making = false;
    }
    p.done.notify_all();
}

void CanvasMemory::releasePrepared() {
    Prepared& p = prepared();
    std::unique_lock<std::mutex> hold(p.lock);
    p.done.wait(hold, [&] { return !p.making; });
    p.block = CanvasMemory();
}

}  // namespace platform
