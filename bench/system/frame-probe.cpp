// Preloaded into a program under measurement (LD_PRELOAD), it notes when the
// program hands a picture to the X server and when it receives an expose or
// a key press, with the monotonic clock the harness also reads. The program
// itself is not changed, so the same probe measures the game and the minimal
// window alike, and it sees every frame whichever path the toolkit takes (MIT
// shared memory or a plain PutImage).
//
// The log (one line per event) goes to the file that QUORVEL_FRAME_LOG names;
// without it the probe stays silent. Its lines:
//   P NANOSECONDS WIDTH HEIGHT X Y DRAWABLE [DIFFERING COST_NS]  a picture sent
//   M NANOSECONDS WINDOW                                         a window mapped
//   E NANOSECONDS, K NANOSECONDS                   an expose, a key press read
//
// The finished picture: QUORVEL_FRAME_GOAL="WIDTH HEIGHT FILE" names a raw
// picture (WIDTH x HEIGHT pixels of four bytes, blue green red and 0 where
// the pixel is not compared, row after row) that the harness expects the
// window to show in the end. The probe then keeps, per drawable, which of
// the compared pixels hold the goal's, from the pixels each put really
// sends (the GC's clip rectangles honoured, as the server does), and adds to
// each picture's line how many still differ after it and how long that
// bookkeeping took:
// the first picture with nothing differing is the one that shows the
// finished screen, and the harness takes the bookkeeping's time off what
// follows. A toolkit that paints only what changed sends the finished
// screen in pieces over several puts; this counts it when the last piece
// lands, and a picture that merely resembles it never counts.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/shm.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

int logFd = -1;

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

void writeLine(const char* line, int n) {
    if (logFd >= 0 && n > 0) (void)!write(logFd, line, size_t(n));
}

// One write per line: lines from the event-reader thread and the painting
// thread never interleave.
void note(char kind) {
    if (logFd < 0) return;
    char line[64];
    writeLine(line, std::snprintf(line, sizeof line, "%c %lld\n", kind, nowNs()));
}

// The toolkit loads the xcb libraries with its platform plugin, privately:
// RTLD_NEXT does not reach them then, the library itself does.
template <class F>
F next(const char* library, const char* name) {
    void* f = dlsym(RTLD_NEXT, name);
    if (f == nullptr) {
        void* lib = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
        if (lib == nullptr) lib = dlopen(library, RTLD_NOW);
        if (lib != nullptr) f = dlsym(lib, name);
    }
    if (f == nullptr) abort();  // better than a jump to nowhere
    return reinterpret_cast<F>(f);
}

// ---- The goal picture and what each drawable shows of it ----------------------

struct Goal {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
    long long compared = -1;  // counted at the first put, not at the start
};
Goal goal;

// Only the colour: the fourth byte of a 24-bit visual's pixel is padding,
// and in the goal the mark of a pixel not compared.
constexpr std::uint32_t kColour = 0x00ffffff;
constexpr std::uint32_t kCompared = 0xff000000;

long long comparedPixels() {
    if (goal.compared < 0) {
        const std::size_t n = std::size_t(goal.width) * std::size_t(goal.height);
        goal.compared = 0;
        for (std::size_t i = 0; i < n; ++i) goal.compared += (goal.pixels[i] & kCompared) != 0;
    }
    return goal.compared;
}

// mmap'd, not read: the start of the program is what is being timed.
void openGoal() {
    const char* goalText = getenv("QUORVEL_FRAME_GOAL");
    if (goalText == nullptr) return;
    int width = 0, height = 0, pathAt = 0;
    if (std::sscanf(goalText, "%d %d %n", &width, &height, &pathAt) != 2 || pathAt == 0 || width <= 0 ||
        height <= 0 || width > 16384 || height > 16384)
        return;
    const int fd = open(goalText + pathAt, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    const std::size_t bytes = std::size_t(width) * std::size_t(height) * 4;
    void* p = fstat(fd, &st) == 0 && std::size_t(st.st_size) == bytes
                  ? mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, fd, 0)
                  : MAP_FAILED;
    close(fd);
    if (p == MAP_FAILED) return;
    goal = Goal{width, height, static_cast<const std::uint32_t*>(p)};
}

bool goalSet() { return goal.pixels != nullptr; }

// The painting thread draws, the event thread only reads events; the lock
// is for a toolkit that would paint from more than one thread.
std::mutex tablesLock;

// Per drawable, a byte per goal pixel: 1 where it shows the goal's (and the
// goal's pixel is compared).
struct Mirror {
    std::uint32_t drawable = 0;
    std::uint8_t* same = nullptr;
    long long matching = 0;
};
constexpr int kMaxMirrors = 8;  // the window, a box, a few cursor pictures
Mirror mirrors[kMaxMirrors];

Mirror* mirrorOf(std::uint32_t drawable) {
    for (Mirror& m : mirrors)
        if (m.same != nullptr && m.drawable == drawable) return &m;
    for (Mirror& m : mirrors) {
        if (m.same != nullptr) continue;
        // Untouched pages of calloc's memory cost nothing until written.
        m.same = static_cast<std::uint8_t*>(std::calloc(std::size_t(goal.width) * std::size_t(goal.height), 1));
        if (m.same == nullptr) return nullptr;
        m.drawable = drawable;
        m.matching = 0;
        return &m;
    }
    return nullptr;
}

// Clip rectangles per GC, in the GC's clip origin's frame.
constexpr int kMaxGcs = 16;
constexpr int kMaxClipRects = 256;
struct GcClip {
    std::uint32_t gc = 0;
    bool clipped = false;
    bool known = true;  // false: a clip pixmap, whose shape the probe cannot see
    int originX = 0, originY = 0;
    int count = 0;
    xcb_rectangle_t rects[kMaxClipRects];
};
GcClip gcs[kMaxGcs];

GcClip* clipOf(std::uint32_t gc, bool create) {
    for (GcClip& g : gcs)
        if (g.gc == gc) return &g;
    if (!create) return nullptr;
    for (GcClip& g : gcs) {
        if (g.gc != 0) continue;
        g = GcClip{};
        g.gc = gc;
        return &g;
    }
    return nullptr;
}

// Shared memory segments, as the probe's own read-only mapping.
struct Segment {
    std::uint32_t seg = 0;
    const std::uint8_t* addr = nullptr;
    std::size_t size = 0;
    bool sysv = false;
};
constexpr int kMaxSegments = 16;
Segment segments[kMaxSegments];

void addSegment(std::uint32_t seg, const void* addr, std::size_t size, bool sysv) {
    for (Segment& s : segments) {
        if (s.addr != nullptr) continue;
        s = Segment{seg, static_cast<const std::uint8_t*>(addr), size, sysv};
        return;
    }
    // No room: forget it, the pictures in it are not compared.
    if (sysv) shmdt(addr);
    else munmap(const_cast<void*>(addr), size);
}

const Segment* segmentOf(std::uint32_t seg) {
    for (const Segment& s : segments)
        if (s.addr != nullptr && s.seg == seg) return &s;
    return nullptr;
}

void dropSegment(std::uint32_t seg) {
    for (Segment& s : segments) {
        if (s.addr == nullptr || s.seg != seg) continue;
        if (s.sysv) shmdt(s.addr);
        else munmap(const_cast<std::uint8_t*>(s.addr), s.size);
        s = Segment{};
    }
}

// Segments asked for and not yet answered, by request sequence number.
struct PendingSegment {
    unsigned sequence = 0;
    std::uint32_t seg = 0;
    std::uint32_t size = 0;
    bool used = false;
};
constexpr int kMaxPending = 4;
PendingSegment pending[kMaxPending];

// A picture of 32-bit pixels: pixel (x, y) of the source at
// base + y * stride + 4 * x.
struct Source {
    const std::uint8_t* base;
    std::size_t stride;
    int width, height;  // the whole source, for the bounds
};

struct Box {
    int left, top, right, bottom;  // right and bottom excluded
};

Box intersect(Box a, Box b) {
    return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
}

bool empty(Box b) { return b.left >= b.right || b.top >= b.bottom; }

// `box` in window pixels; (dx, dy) takes a window pixel to its source pixel.
void compareBox(Mirror& m, const Source& src, Box box, int dx, int dy) {
    box = intersect(box, {0, 0, goal.width, goal.height});
    box = intersect(box, {-dx, -dy, src.width - dx, src.height - dy});
    if (empty(box)) return;
    const int w = box.right - box.left;
    long long gained = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t at = std::size_t(y) * std::size_t(goal.width) + std::size_t(box.left);
        const std::uint32_t* want = goal.pixels + at;
        std::uint8_t* same = m.same + at;
        std::uint32_t have[512];
        // In chunks through a local copy: the source need not be aligned.
        for (int x0 = 0; x0 < w; x0 += 512) {
            const int n = std::min(512, w - x0);
            std::memcpy(have, src.base + std::size_t(y + dy) * src.stride + std::size_t(box.left + x0 + dx) * 4,
                        std::size_t(n) * 4);
            for (int i = 0; i < n; ++i) {
                const std::uint32_t w = want[x0 + i];
                const std::uint8_t eq = ((have[i] ^ w) & kColour) == 0 && (w & kCompared) != 0;
                gained += int(eq) - int(same[x0 + i]);
                same[x0 + i] = eq;
            }
        }
    }
    m.matching += gained;
}

// What a put to `drawable` at (dstX, dstY) of w x h source pixels from
// (srcX, srcY) leaves differing from the goal; -1 when it cannot be told.
// The tables' lock is held.
long long comparePut(std::uint32_t drawable, std::uint32_t gc, const Source& src, int srcX, int srcY, int w,
                     int h, int dstX, int dstY) {
    Mirror* m = mirrorOf(drawable);
    if (m == nullptr) return -1;
    const Box put{dstX, dstY, dstX + w, dstY + h};
    const int dx = srcX - dstX, dy = srcY - dstY;
    const GcClip* clip = clipOf(gc, false);
    if (clip == nullptr || !clip->clipped || !clip->known) {
        compareBox(*m, src, put, dx, dy);
    } else {
        // Clip rectangles may overlap: marking a pixel twice is harmless.
        for (int i = 0; i < clip->count; ++i) {
            const xcb_rectangle_t& r = clip->rects[i];
            const Box c{clip->originX + r.x, clip->originY + r.y, clip->originX + r.x + r.width,
                        clip->originY + r.y + r.height};
            compareBox(*m, src, intersect(put, c), dx, dy);
        }
    }
    return comparedPixels() - m->matching;
}

void notePicture(std::uint32_t drawable, int width, int height, int x, int y, long long at, long long differing,
                 long long costNs) {
    if (logFd < 0) return;
    char line[128];
    const int n = goalSet() ? std::snprintf(line, sizeof line, "P %lld %d %d %d %d %u %lld %lld\n", at, width,
                                            height, x, y, drawable, differing, costNs)
                            : std::snprintf(line, sizeof line, "P %lld %d %d %d %d %u\n", at, width, height, x,
                                            y, drawable);
    writeLine(line, n);
}

// Only the 32-bit pixels of a 24- or 32-bit Z-format picture are compared.
bool comparable(std::uint8_t format, std::uint8_t depth) {
    return format == XCB_IMAGE_FORMAT_Z_PIXMAP && (depth == 24 || depth == 32);
}

__attribute__((constructor)) void openLog() {
    const char* path = getenv("QUORVEL_FRAME_LOG");
    if (path == nullptr || path[0] == '\0') return;
    logFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    openGoal();
    note('L');
}

void noteEvent(const xcb_generic_event_t* e) {
    if (e == nullptr) return;
    switch (e->response_type & 0x7f) {
        case XCB_EXPOSE: note('E'); break;
        case XCB_KEY_PRESS: note('K'); break;
        default: break;
    }
}

void setClip(std::uint32_t gc, int originX, int originY, std::uint32_t count, const xcb_rectangle_t* rects) {
    std::lock_guard<std::mutex> hold(tablesLock);
    GcClip* g = clipOf(gc, true);
    if (g == nullptr) return;
    g->clipped = true;
    g->known = count <= std::uint32_t(kMaxClipRects);
    g->originX = originX;
    g->originY = originY;
    g->count = g->known ? int(count) : 0;
    if (g->known && count > 0) std::memcpy(g->rects, rects, count * sizeof *rects);
}

// The values come in the order of the mask's bits.
void changeGc(std::uint32_t gc, std::uint32_t mask, const void* valueList) {
    if ((mask & (XCB_GC_CLIP_ORIGIN_X | XCB_GC_CLIP_ORIGIN_Y | XCB_GC_CLIP_MASK)) == 0 || valueList == nullptr)
        return;
    const auto* values = static_cast<const std::uint32_t*>(valueList);
    std::lock_guard<std::mutex> hold(tablesLock);
    GcClip* g = clipOf(gc, true);
    if (g == nullptr) return;
    int at = 0;
    for (std::uint32_t bit = 1; bit != 0 && bit <= XCB_GC_CLIP_MASK; bit <<= 1) {
        if ((mask & bit) == 0) continue;
        const std::uint32_t v = values[at++];
        if (bit == XCB_GC_CLIP_ORIGIN_X) g->originX = int(std::int32_t(v));
        if (bit == XCB_GC_CLIP_ORIGIN_Y) g->originY = int(std::int32_t(v));
        if (bit == XCB_GC_CLIP_MASK) {
            g->clipped = v != XCB_NONE;
            g->known = v == XCB_NONE;
            g->count = 0;
        }
    }
}

}  // namespace

extern "C" {

xcb_void_cookie_t xcb_shm_put_image(xcb_connection_t* c, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                    uint16_t total_width, uint16_t total_height, uint16_t src_x,
                                    uint16_t src_y, uint16_t src_width, uint16_t src_height, int16_t dst_x,
                                    int16_t dst_y, uint8_t depth, uint8_t format, uint8_t send_event,
                                    xcb_shm_seg_t shmseg, uint32_t offset) {
    static auto real = next<decltype(&xcb_shm_put_image)>("libxcb-shm.so.0", "xcb_shm_put_image");
    xcb_void_cookie_t r = real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
                               dst_x, dst_y, depth, format, send_event, shmseg, offset);
    const long long at = nowNs();
    long long differing = -1;
    if (goalSet() && comparable(format, depth)) {
        std::lock_guard<std::mutex> hold(tablesLock);
        const Segment* s = segmentOf(shmseg);
        const std::size_t stride = std::size_t(total_width) * 4;
        if (s != nullptr && offset <= s->size && stride * total_height <= s->size - offset) {
            const Source src{s->addr + offset, stride, total_width, total_height};
            differing = comparePut(drawable, gc, src, src_x, src_y, src_width, src_height, dst_x, dst_y);
        }
    }
    notePicture(drawable, src_width, src_height, dst_x, dst_y, at, differing, goalSet() ? nowNs() - at : 0);
    return r;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                uint8_t depth, uint32_t data_len, const uint8_t* data) {
    static auto real = next<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
    xcb_void_cookie_t r = real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    const long long at = nowNs();
    long long differing = -1;
    if (goalSet() && comparable(format, depth) && height > 0 && data != nullptr &&
        data_len / height >= std::size_t(width) * 4) {
        const Source src{data, data_len / height, width, height};
        std::lock_guard<std::mutex> hold(tablesLock);
        differing = comparePut(drawable, gc, src, 0, 0, width, height, dst_x, dst_y);
    }
    notePicture(drawable, width, height, dst_x, dst_y, at, differing, goalSet() ? nowNs() - at : 0);
    return r;
}

// ---- Where the shared-memory pictures are (only with a goal) --------------------

xcb_shm_create_segment_cookie_t xcb_shm_create_segment(xcb_connection_t* c, xcb_shm_seg_t shmseg, uint32_t size,
                                                       uint8_t read_only) {
    static auto real = next<decltype(&xcb_shm_create_segment)>("libxcb-shm.so.0", "xcb_shm_create_segment");
    xcb_shm_create_segment_cookie_t r = real(c, shmseg, size, read_only);
    if (goalSet()) {
        std::lock_guard<std::mutex> hold(tablesLock);
        // Every slot taken (answers never read): the first is given up.
        PendingSegment* slot = &pending[0];
        for (PendingSegment& p : pending)
            if (!p.used) slot = &p;
        *slot = PendingSegment{r.sequence & 0xffff, shmseg, size, true};
    }
    return r;
}

int* xcb_shm_create_segment_reply_fds(xcb_connection_t* c, xcb_shm_create_segment_reply_t* reply) {
    static auto real =
        next<decltype(&xcb_shm_create_segment_reply_fds)>("libxcb-shm.so.0", "xcb_shm_create_segment_reply_fds");
    int* fds = real(c, reply);
    if (!goalSet() || fds == nullptr || reply == nullptr || reply->nfd < 1) return fds;
    std::lock_guard<std::mutex> hold(tablesLock);
    for (PendingSegment& p : pending) {
        if (!p.used || p.sequence != reply->sequence) continue;
        p.used = false;
        void* addr = mmap(nullptr, p.size, PROT_READ, MAP_SHARED, fds[0], 0);
        if (addr != MAP_FAILED) addSegment(p.seg, addr, p.size, false);
    }
    return fds;
}

namespace {
void attachSysv(xcb_shm_seg_t shmseg, uint32_t shmid) {
    if (!goalSet()) return;
    struct shmid_ds ds {};
    if (shmctl(int(shmid), IPC_STAT, &ds) != 0) return;
    void* addr = shmat(int(shmid), nullptr, SHM_RDONLY);
    if (addr == reinterpret_cast<void*>(-1)) return;
    std::lock_guard<std::mutex> hold(tablesLock);
    addSegment(shmseg, addr, ds.shm_segsz, true);
}

void detach(xcb_shm_seg_t shmseg) {
    if (!goalSet()) return;
    std::lock_guard<std::mutex> hold(tablesLock);
    dropSegment(shmseg);
}
}  // namespace

xcb_void_cookie_t xcb_shm_attach(xcb_connection_t* c, xcb_shm_seg_t shmseg, uint32_t shmid, uint8_t read_only) {
    static auto real = next<decltype(&xcb_shm_attach)>("libxcb-shm.so.0", "xcb_shm_attach");
    xcb_void_cookie_t r = real(c, shmseg, shmid, read_only);
    attachSysv(shmseg, shmid);
    return r;
}

xcb_void_cookie_t xcb_shm_attach_checked(xcb_connection_t* c, xcb_shm_seg_t shmseg, uint32_t shmid,
                                         uint8_t read_only) {
    static auto real = next<decltype(&xcb_shm_attach_checked)>("libxcb-shm.so.0", "xcb_shm_attach_checked");
    xcb_void_cookie_t r = real(c, shmseg, shmid, read_only);
    attachSysv(shmseg, shmid);
    return r;
}

xcb_void_cookie_t xcb_shm_detach(xcb_connection_t* c, xcb_shm_seg_t shmseg) {
    static auto real = next<decltype(&xcb_shm_detach)>("libxcb-shm.so.0", "xcb_shm_detach");
    detach(shmseg);
    return real(c, shmseg);
}

xcb_void_cookie_t xcb_shm_detach_checked(xcb_connection_t* c, xcb_shm_seg_t shmseg) {
    static auto real = next<decltype(&xcb_shm_detach_checked)>("libxcb-shm.so.0", "xcb_shm_detach_checked");
    detach(shmseg);
    return real(c, shmseg);
}

// ---- The GC's clip --------------------------------------------------------------------

xcb_void_cookie_t xcb_set_clip_rectangles(xcb_connection_t* c, uint8_t ordering, xcb_gcontext_t gc,
                                          int16_t clip_x_origin, int16_t clip_y_origin, uint32_t rectangles_len,
                                          const xcb_rectangle_t* rectangles) {
    static auto real = next<decltype(&xcb_set_clip_rectangles)>("libxcb.so.1", "xcb_set_clip_rectangles");
    if (goalSet()) setClip(gc, clip_x_origin, clip_y_origin, rectangles_len, rectangles);
    return real(c, ordering, gc, clip_x_origin, clip_y_origin, rectangles_len, rectangles);
}

xcb_void_cookie_t xcb_set_clip_rectangles_checked(xcb_connection_t* c, uint8_t ordering, xcb_gcontext_t gc,
                                                  int16_t clip_x_origin, int16_t clip_y_origin,
                                                  uint32_t rectangles_len, const xcb_rectangle_t* rectangles) {
    static auto real =
        next<decltype(&xcb_set_clip_rectangles_checked)>("libxcb.so.1", "xcb_set_clip_rectangles_checked");
    if (goalSet()) setClip(gc, clip_x_origin, clip_y_origin, rectangles_len, rectangles);
    return real(c, ordering, gc, clip_x_origin, clip_y_origin, rectangles_len, rectangles);
}

xcb_void_cookie_t xcb_change_gc(xcb_connection_t* c, xcb_gcontext_t gc, uint32_t value_mask,
                                const void* value_list) {
    static auto real = next<decltype(&xcb_change_gc)>("libxcb.so.1", "xcb_change_gc");
    if (goalSet()) changeGc(gc, value_mask, value_list);
    return real(c, gc, value_mask, value_list);
}

xcb_void_cookie_t xcb_change_gc_checked(xcb_connection_t* c, xcb_gcontext_t gc, uint32_t value_mask,
                                        const void* value_list) {
    static auto real = next<decltype(&xcb_change_gc_checked)>("libxcb.so.1", "xcb_change_gc_checked");
    if (goalSet()) changeGc(gc, value_mask, value_list);
    return real(c, gc, value_mask, value_list);
}

xcb_void_cookie_t xcb_free_gc(xcb_connection_t* c, xcb_gcontext_t gc) {
    static auto real = next<decltype(&xcb_free_gc)>("libxcb.so.1", "xcb_free_gc");
    if (goalSet()) {
        std::lock_guard<std::mutex> hold(tablesLock);
        if (GcClip* g = clipOf(gc, false)) *g = GcClip{};
    }
    return real(c, gc);
}

// ---- Mapping and events ------------------------------------------------------------------

// With the window's id: the harness tells the game's window from a box.
xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
    static auto real = next<decltype(&xcb_map_window)>("libxcb.so.1", "xcb_map_window");
    if (logFd >= 0) {
        char line[64];
        writeLine(line, std::snprintf(line, sizeof line, "M %lld %u\n", nowNs(), window));
    }
    return real(c, window);
}

xcb_generic_event_t* xcb_wait_for_event(xcb_connection_t* c) {
    static auto real = next<decltype(&xcb_wait_for_event)>("libxcb.so.1", "xcb_wait_for_event");
    xcb_generic_event_t* e = real(c);
    noteEvent(e);
    return e;
}

xcb_generic_event_t* xcb_poll_for_event(xcb_connection_t* c) {
    static auto real = next<decltype(&xcb_poll_for_event)>("libxcb.so.1", "xcb_poll_for_event");
    xcb_generic_event_t* e = real(c);
    noteEvent(e);
    return e;
}

xcb_generic_event_t* xcb_poll_for_queued_event(xcb_connection_t* c) {
    static auto real = next<decltype(&xcb_poll_for_queued_event)>("libxcb.so.1", "xcb_poll_for_queued_event");
    xcb_generic_event_t* e = real(c);
    noteEvent(e);
    return e;
}

}  // extern "C"
