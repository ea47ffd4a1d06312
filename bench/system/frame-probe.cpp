// Preloaded into a program under measurement (LD_PRELOAD), it notes when the
// program hands a picture to the X server and when it receives an expose or
// a key press, with the monotonic clock the harness also reads. The program
// itself is not changed, so the same probe measures the game and the minimal
// window alike, and it sees every frame whichever path the toolkit takes (MIT
// shared memory or a plain PutImage).
//
// The log (one line per event, "KIND NANOSECONDS [WIDTH HEIGHT]") goes to the
// file that QUORVEL_FRAME_LOG names; without it the probe stays silent.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

int logFd = -1;

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// One write per line: lines from the event-reader thread and the painting
// thread never interleave.
void note(char kind, int width = -1, int height = -1) {
    if (logFd < 0) return;
    char line[64];
    int n = width < 0 ? std::snprintf(line, sizeof line, "%c %lld\n", kind, nowNs())
                      : std::snprintf(line, sizeof line, "%c %lld %d %d\n", kind, nowNs(), width, height);
    if (n > 0) (void)!write(logFd, line, size_t(n));
}

__attribute__((constructor)) void openLog() {
    const char* path = getenv("QUORVEL_FRAME_LOG");
    if (path == nullptr || path[0] == '\0') return;
    logFd = open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    note('L');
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

void noteEvent(const xcb_generic_event_t* e) {
    if (e == nullptr) return;
    switch (e->response_type & 0x7f) {
        case XCB_EXPOSE: note('E'); break;
        case XCB_KEY_PRESS: note('K'); break;
        default: break;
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
    note('P', src_width, src_height);
    return r;
}

xcb_void_cookie_t xcb_put_image(xcb_connection_t* c, uint8_t format, xcb_drawable_t drawable, xcb_gcontext_t gc,
                                uint16_t width, uint16_t height, int16_t dst_x, int16_t dst_y, uint8_t left_pad,
                                uint8_t depth, uint32_t data_len, const uint8_t* data) {
    static auto real = next<decltype(&xcb_put_image)>("libxcb.so.1", "xcb_put_image");
    xcb_void_cookie_t r = real(c, format, drawable, gc, width, height, dst_x, dst_y, left_pad, depth, data_len, data);
    note('P', width, height);
    return r;
}

xcb_void_cookie_t xcb_map_window(xcb_connection_t* c, xcb_window_t window) {
    static auto real = next<decltype(&xcb_map_window)>("libxcb.so.1", "xcb_map_window");
    note('M');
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
