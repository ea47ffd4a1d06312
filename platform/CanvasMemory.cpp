#include "platform/CanvasMemory.h"

#include <condition_variable>
#include <cstdlib>
#include <algorithm>
#include <mutex>
#include <new>
#include <utility>

namespace platform {

namespace {

constexpr std::uint32_t kOpaqueBlack = 0xFF000000u;

std::uint32_t* allocate(std::size_t count) {
    if (count == 0 || count > SIZE_MAX / sizeof(std::uint32_t)) return nullptr;
    return static_cast<std::uint32_t*>(std::malloc(count * sizeof(std::uint32_t)));
}

// The block prepare() makes: taken once, by the first canvas it fits.
struct Prepared {
    std::mutex lock;
    std::condition_variable done;
    bool started = false;
    bool making = false;
    std::uint32_t* pixels = nullptr;
    std::size_t count = 0;
};

Prepared& prepared() {
    static Prepared* const p = new Prepared;  // never destroyed: threads may reach it at exit
    return *p;
}

// A block much larger than the canvas would keep memory the picture never
// uses: the prepared one serves a canvas of most of its size only.
bool fits(std::size_t count, std::size_t block) { return count <= block && count >= block / 4 * 3; }

}  // namespace

CanvasMemory::~CanvasMemory() { std::free(pixels_); }

CanvasMemory::CanvasMemory(CanvasMemory&& other) noexcept
    : pixels_(std::exchange(other.pixels_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

CanvasMemory& CanvasMemory::operator=(CanvasMemory&& other) noexcept {
    if (this != &other) {
        std::free(pixels_);
        pixels_ = std::exchange(other.pixels_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

CanvasMemory CanvasMemory::make(std::size_t count) {
    if (count == 0) return CanvasMemory();
    Prepared& p = prepared();
    {
        std::unique_lock<std::mutex> hold(p.lock);
        p.done.wait(hold, [&] { return !p.making; });
        // The first canvas takes the block or lets it go: it was made for
        // that one.
        std::uint32_t* const block = std::exchange(p.pixels, nullptr);
        const std::size_t blockCount = std::exchange(p.count, 0);
        if (block != nullptr && fits(count, blockCount)) return CanvasMemory(block, blockCount);
        std::free(block);
    }
    std::uint32_t* pixels = allocate(count);
    return pixels ? CanvasMemory(pixels, count) : CanvasMemory();
}

void CanvasMemory::prepare(std::size_t count) {
    Prepared& p = prepared();
    {
        std::lock_guard<std::mutex> hold(p.lock);
        if (p.started) return;
        p.started = true;
        p.making = true;
    }
    std::uint32_t* pixels = allocate(count);
    // Every page written once: the system hands each one over now, not
    // when the first picture is drawn. (Zeros would not do: a compiler may
    // make the allocation and the writing of zeros one call that writes
    // nothing.)
    if (pixels != nullptr) std::fill(pixels, pixels + count, kOpaqueBlack);
    {
        std::lock_guard<std::mutex> hold(p.lock);
        p.pixels = pixels;
        p.count = pixels ? count : 0;
        p.making = false;
    }
    p.done.notify_all();
}

void CanvasMemory::releasePrepared() {
    Prepared& p = prepared();
    std::unique_lock<std::mutex> hold(p.lock);
    p.done.wait(hold, [&] { return !p.making; });
    std::free(std::exchange(p.pixels, nullptr));
    p.count = 0;
}

}  // namespace platform
