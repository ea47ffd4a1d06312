// What lay under the labels: kept after FormPaint, put back for a label's
// change when the pixels say that FormPaint would paint them again as kept.
#include "platform/LabelBackdrops.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// The pixels of a device box, a line after the other, into `to` (which
// keeps its room: the same places are kept paint after paint).
void copyOut(const TCanvas& canvas, const TDeviceBox& box, std::vector<std::uint32_t>& to) {
    const TPixels px = canvas.pixels();
    to.resize(box.area());
    for (int y = box.y1; y < box.y2; ++y)
        std::memcpy(to.data() + std::size_t(y - box.y1) * std::size_t(box.width()),
                    px.bits + std::size_t(y) * std::size_t(px.stride) + std::size_t(box.x1),
                    std::size_t(box.width()) * sizeof(std::uint32_t));
}

bool sameBox(const TRect& a, const TRect& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

bool checking = [] {
    const char* v = std::getenv("QUORVEL_CHECK_PAINTS");
    return v != nullptr && v[0] == '1';
}();

}  // namespace

void setCheckingLabelRepaints(bool on) { checking = on; }
bool checkingLabelRepaints() { return checking; }

TLabelBackdrops::Place* TLabelBackdrops::find(const TRect& box) {
    for (Place& p : places_)
        if ((p.kept || p.painting) && sameBox(p.box, box)) return &p;
    return nullptr;
}

TLabelBackdrops::Place& TLabelBackdrops::placeFor(const TRect& box) {
    if (Place* p = find(box)) return *p;
    for (Place& p : places_) {
        if (p.kept || p.painting || p.keptNow) continue;
        p.box = box;
        return p;
    }
    // All in use (more places than labels): the oldest goes.
    Place& p = places_[next_];
    next_ = (next_ + 1) % kPlaces;
    p.kept = p.painting = p.keptNow = false;
    p.box = box;
    return p;
}

void TLabelBackdrops::notePaintStart(const TCanvas& canvas, const TBoxList& places) {
    for (int i = 0; i < places.count; ++i) {
        const TDeviceBox device = canvas.deviceBox(places.boxes[i]);
        if (device.empty()) continue;
        Place& p = placeFor(places.boxes[i]);
        // Nothing drawn here since the labels: the canvas is the kept
        // picture with the labels over it, and this FormPaint draws what the
        // last one drew.
        p.carried = p.kept && p.device == device && canvas.untouchedSince(p.time, device);
        p.painting = true;
    }
}

void TLabelBackdrops::keep(const TCanvas& canvas, const TBoxList& places, const TBoxList& area, bool formPainted) {
    for (Place& p : places_) {
        bool again = false;
        for (int i = 0; i < places.count && !again; ++i) again = sameBox(p.box, places.boxes[i]);
        if (p.kept && !again && area.meets(p.box)) p.kept = false;
    }
    const TPixels px = canvas.pixels();
    const std::uint64_t picture = canvas.now().picture;
    for (int i = 0; i < places.count; ++i) {
        const TDeviceBox device = canvas.deviceBox(places.boxes[i]);
        if (device.empty()) continue;
        Place& p = placeFor(places.boxes[i]);
        // The same picture as before, and known to be: FormPaint drew it
        // again over what only the labels had drawn on, or no FormPaint ran
        // (the places were put back).
        bool same = p.kept && p.device == device && p.time.picture == picture &&
                    (formPainted ? p.painting && p.carried : true);
        for (int y = device.y1; y < device.y2 && same; ++y)
            same = std::memcmp(p.under.data() + std::size_t(y - device.y1) * std::size_t(device.width()),
                               px.bits + std::size_t(y) * std::size_t(px.stride) + std::size_t(device.x1),
                               std::size_t(device.width()) * sizeof(std::uint32_t)) == 0;
        if (!same) {
            copyOut(canvas, device, p.under);
            p.known.assign(device.area(), 0);
        } else if (formPainted) {
            // What the labels had changed, FormPaint has changed back.
            for (std::uint8_t& k : p.known)
                if (k & kLabelled) k = kWritten;
        }
        p.device = device;
        p.kept = p.painting = p.carried = false;
        p.keptNow = true;
    }
    for (Place& p : places_) p.painting = false;
}

void TLabelBackdrops::stamp(const TCanvas& canvas) {
    const TCanvasTime now = canvas.now();
    const TPixels px = canvas.pixels();
    for (Place& p : places_) {
        if (!p.keptNow) continue;
        const TDeviceBox& d = p.device;
        const int width = d.width();
        for (int y = d.y1; y < d.y2; ++y) {
            // Plain pointers and no early exit: the compiler does a row
            // many pixels at a time (a 4K window's labels are large).
            const std::uint32_t* now = px.bits + std::size_t(y) * std::size_t(px.stride) + std::size_t(d.x1);
            const std::size_t first = std::size_t(y - d.y1) * std::size_t(width);
            const std::uint32_t* under = p.under.data() + first;
            std::uint8_t* known = p.known.data() + first;
            for (int i = 0; i < width; ++i)
                known[i] = std::uint8_t((known[i] & kWritten) | (now[i] != under[i] ? kLabelled : 0));
        }
        p.keptNow = false;
        p.kept = true;
        p.time = now;
    }
}

const TLabelBackdrops::Place* TLabelBackdrops::keptPlaceOver(const TCanvas& canvas, const TRect& box) const {
    const std::uint64_t picture = canvas.now().picture;
    for (const Place& p : places_)
        if (p.kept && p.time.picture == picture && boxContains(p.box, box)) return &p;
    return nullptr;
}

bool TLabelBackdrops::covers(const TCanvas& canvas, const TBoxList& damage) {
    if (damage.empty()) return false;
    const TPixels px = canvas.pixels();
    for (int i = 0; i < damage.count; ++i) {
        const Place* p = keptPlaceOver(canvas, damage.boxes[i]);
        if (p == nullptr) return false;
        const TDeviceBox d = canvas.deviceBox(damage.boxes[i]);
        if (d.empty()) continue;
        const bool untouched = canvas.untouchedSince(p->time, d);
        for (int y = d.y1; y < d.y2; ++y) {
            const std::uint32_t* now = px.bits + std::size_t(y) * std::size_t(px.stride);
            const std::size_t row = std::size_t(y - p->device.y1) * std::size_t(p->device.width());
            // Most rows hold just what was kept: one compare of the row.
            if (std::memcmp(now + d.x1, p->under.data() + row + std::size_t(d.x1 - p->device.x1),
                            std::size_t(d.width()) * sizeof(std::uint32_t)) == 0)
                continue;
            for (int x = d.x1; x < d.x2; ++x) {
                const std::size_t k = row + std::size_t(x - p->device.x1);
                if (now[x] != p->under[k] && !(untouched && (p->known[k] & kWritten))) return false;
            }
        }
    }
    return true;
}

void TLabelBackdrops::putBack(TCanvas& canvas, const TBoxList& damage) {
    for (int i = 0; i < damage.count; ++i) {
        const Place* p = keptPlaceOver(canvas, damage.boxes[i]);
        const TDeviceBox d = canvas.deviceBox(damage.boxes[i]);
        if (p == nullptr || d.empty()) continue;
        const std::size_t first =
            std::size_t(d.y1 - p->device.y1) * std::size_t(p->device.width()) + std::size_t(d.x1 - p->device.x1);
        canvas.PutPixels(d, p->under.data() + first, p->device.width());
    }
}

void TLabelBackdrops::forget() {
    for (Place& p : places_) p.kept = p.keptNow = p.painting = false;
}

}  // namespace platform
