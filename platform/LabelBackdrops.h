#pragma once
// What lay under a form's labels when they were last painted, kept so that a
// label's change can be painted from it instead of running FormPaint again.
//
// A place (a label's box) is kept after FormPaint and before any label is
// painted: its pixels are FormPaint's picture there. A paint of damage may
// put them back instead of running FormPaint, pixel by pixel, when either
//   - the canvas shows there what was kept (whatever FormPaint would write
//     over it is what it wrote last time, and what it leaves keeps it), or
//   - nothing has been drawn in the place since the labels were painted
//     over it, and FormPaint was seen to write that pixel (a hatch leaves
//     the pixels between its lines as they were, so a pixel it left would
//     show the old label still).
// A pixel is seen written when a clipped FormPaint, over a place nothing
// else drew on since the labels were painted there, drew the same picture
// again and the labels had changed that pixel: FormPaint changed it back.
// Whole paints erase first and teach nothing of the kind.
//
// Whether FormPaint would draw the same as last time is the form's to say
// (TForm::labelsMayRepaintAlone); everything else is checked here. With
// checking on (checkingLabelRepaints), every paint that puts places back is
// also made the old way and the two pictures compared.
#include <cstdint>
#include <vector>

#include "platform/Canvas.h"
#include "platform/Types.h"

namespace platform {

class TLabelBackdrops {
public:
    // Before the FormPaint of a clipped paint over the places: whether
    // anything has drawn on them since their labels were painted.
    void notePaintStart(const TCanvas& canvas, const TBoxList& places);
    // After FormPaint (`formPainted`) or after putBack, before the labels are
    // painted over `area`: keeps the canvas under each place; places kept
    // before that meet the area but are not kept again are dropped.
    void keep(const TCanvas& canvas, const TBoxList& places, const TBoxList& area, bool formPainted);
    // After the labels are painted: what was kept is good from now on.
    void stamp(const TCanvas& canvas);
    // Whether every box of the damage lies in a place kept whose pixels may
    // be put back in place of the paint.
    bool covers(const TCanvas& canvas, const TBoxList& damage);
    // Puts the kept pixels back in every box of the damage (covers() true).
    void putBack(TCanvas& canvas, const TBoxList& damage);
    void forget();

private:
    // What is known of each pixel of a place.
    enum : std::uint8_t {
        kWritten = 1,   // FormPaint was seen to write it
        kLabelled = 2,  // the labels painted it otherwise than kept
    };
    struct Place {
        bool kept = false;
        bool keptNow = false;   // kept in the paint under way, to be stamped
        bool painting = false;  // a clipped FormPaint is running over it
        bool carried = false;   // and nothing else drew on it before
        TRect box{};
        TDeviceBox device{};
        TCanvasTime time{};                // when the labels were painted over it
        std::vector<std::uint32_t> under;  // FormPaint's picture there
        std::vector<std::uint8_t> known;   // kWritten, kLabelled
    };
    static constexpr int kPlaces = TBoxList::kCapacity;
    Place* find(const TRect& box);
    Place& placeFor(const TRect& box);
    const Place* keptPlaceOver(const TCanvas& canvas, const TRect& box) const;
    Place places_[kPlaces];
    int next_ = 0;  // the place taken next when none is free
};

// Test builds and fuzzers turn it on (or QUORVEL_CHECK_PAINTS=1): every paint
// made from kept places is made the old way too, on the same pixels, and a
// pixel that differs aborts the program.
void setCheckingLabelRepaints(bool on);
bool checkingLabelRepaints();

}  // namespace platform
