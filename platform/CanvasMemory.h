#pragma once
// The memory of a canvas's pixels. A canvas keeps it from one size to the
// next while it holds the new size, and the first picture of a program can
// start on memory made ready beforehand: a fresh block of a full window's
// pixels costs the system a page fault and a page of zeros every 4 KB when
// it is first written, a few milliseconds at the start that a second thread
// can spend instead while the window system starts.
#include <cstddef>
#include <cstdint>

namespace platform {

class CanvasMemory {
public:
    CanvasMemory() = default;
    ~CanvasMemory();
    CanvasMemory(const CanvasMemory&) = delete;
    CanvasMemory& operator=(const CanvasMemory&) = delete;
    CanvasMemory(CanvasMemory&& other) noexcept;
    CanvasMemory& operator=(CanvasMemory&& other) noexcept;

    // At least `count` pixels, their values undefined: the block made
    // ready by prepare() when it fits (waiting for it while it is being
    // made), else a new one; empty when there is no memory for them.
    static CanvasMemory make(std::size_t count);
    // Makes a block of `count` pixels ready for the next make() (on any
    // thread, at most once a program: a later call, or one after the
    // first make(), does nothing).
    static void prepare(std::size_t count);
    // A block prepared and never taken goes (the program ends).
    static void releasePrepared();

    std::uint32_t* data() const { return pixels_; }
    std::size_t capacity() const { return capacity_; }
    bool empty() const { return pixels_ == nullptr; }

private:
    CanvasMemory(std::uint32_t* pixels, std::size_t capacity, bool mapped)
        : pixels_(pixels), capacity_(capacity), mapped_(mapped) {}
    static CanvasMemory allocate(std::size_t count);
    void giveBackBeyond(std::size_t count);
    void release();
    std::uint32_t* pixels_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;  // large pages of its own, not the heap's
};

}  // namespace platform
