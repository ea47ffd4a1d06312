// The faces of the controls, described once for every front end that
// paints them.
#include "platform/ControlFace.h"

#include "platform/Controls.h"

namespace platform {

namespace {

// The last pixel inside, and the centre, as a painter's rectangle has them.
int rightOf(const TRect& r) { return r.left + r.width - 1; }
int bottomOf(const TRect& r) { return r.top + r.height - 1; }
// Of an even width, the left of the two middle pixels: left 0 and width 10 give (0 + 9) / 2 = 4.
int centreXOf(const TRect& r) { return int((long long)r.left + rightOf(r)) / 2; }
int centreYOf(const TRect& r) { return int((long long)r.top + bottomOf(r)) / 2; }

// The size is not held at zero: a box 3 wide shrunk by 2 has width -1. describeFrame stops at such
// a box.
void shrink(TRect& r, int by) {
    r.left += by;
    r.top += by;
    r.width -= 2 * by;
    r.height -= 2 * by;
}

// With BevelKind::None nothing is drawn and `r` keeps its size, so what comes next starts at the
// same edge.
void describeBevel(FacePainter& p, TRect& r, BevelKind kind, int width) {
    if (kind == BevelKind::Raised) describeFrame(p, r, kHighlight, kShadow, width);
    else if (kind == BevelKind::Lowered) describeFrame(p, r, kShadow, kHighlight, width);
}

void describeLabel(FacePainter& p, const TLabel& label, const TRect& rect) {
    if (label.paintedOnCanvas()) return;  // the form paints it on its canvas
    if (!label.transparent()) p.fill(rect, label.color());
    const TFont f = label.captionFont(rect.width);
    const char* caption = label.caption();
    if (!label.enabled()) {
        // The engraved look of disabled text.
        p.text(TRect{rect.left + 1, rect.top + 1, rect.width, rect.height}, label.alignment(),
               label.centredVertically(), caption, f, kHighlight);
        // Painted after the highlight copy, which lies one pixel right and down, so the shadow
        // text stays whole and the light shows only beside it.
        p.text(rect, label.alignment(), label.centredVertically(), caption, f, kShadow);
        return;
    }
    p.text(rect, label.alignment(), label.centredVertically(), caption, f, f.color);
}

// The picture centred in `area`; with a caption, at the bottom of the area
// (the caption above it) or at its left (the caption beside it).
void describePictureAndCaption(FacePainter& p, const TControl& control, const TRect& area, const char* picture,
                               bool pictureAtBottom, bool greyed) {
    TPoint size;
    // `size` is read only when this answers true. A picture that cannot be drawn leaves the whole
    // area to the caption.
    const bool drawable = p.pictureSize(picture, area.width, area.height, greyed, size);
    const char* caption = control.caption();
    const bool hasCaption = caption != nullptr && caption[0] != '\0';
    TRect textArea = area;
    if (drawable) {
        // In an area from 0 to 39 the centre is 19; a picture 16 wide starts at 19 - 7 = 12, with
        // 12 pixels free on each side.
        int x = centreXOf(area) - (size.x - 1) / 2;
        int y = centreYOf(area) - (size.y - 1) / 2;
        if (hasCaption && pictureAtBottom) {
            // In a 40-pixel area at top 0, a picture 16 high starts at row 39 - 15 = 24, and the
            // caption gets the 24 rows above it.
            y = bottomOf(area) - (size.y - 1);
            textArea.height = y - textArea.top;
        } else if (hasCaption) {
            x = area.left;
            // The width comes before the left edge moves, because rightOf() reads both. With left
            // 0, width 100 and a picture 16 wide, it is 99 - 15 = 84, and the text then starts at
            // 16.
            textArea.width = rightOf(textArea) - (x + size.x - 1);
            textArea.left = x + size.x;
        }
        // The same area and greying as in pictureSize() above, so that the picture is fitted to
        // the size its place was worked out for.
        p.picture(picture, area.width, area.height, greyed, x, y);
    }
    if (!hasCaption) return;
    const TFont f = control.captionFont(textArea.width);
    p.text(textArea, Alignment::Center, true, caption, f, greyed ? kShadow : f.color);
}

void describeSpeedButton(FacePainter& p, const TSpeedButton& button, const TRect& rect, const FaceMouse& mouse) {
    // A press dragged off the button shows it up again, and back over it, down again.
    const bool down = mouse.pressed && mouse.hovered && button.enabled();
    TRect r = rect;
    if (!button.flat()) {
        p.fill(r, kButtonFace);
        describeFrame(p, r, down ? kShadow : kHighlight, down ? kHighlight : kShadow, 1);
    } else if (button.enabled() && (mouse.hovered || down)) {
        // A flat button shows its edge only under the mouse.
        describeFrame(p, r, down ? kShadow : kHighlight, down ? kHighlight : kShadow, 1);
    } else {
        // Takes the room of the edge that is not drawn, so the picture keeps its size and place
        // when the mouse brings the edge out.
        shrink(r, 1);
    }
    // The width and height stay, so the whole content moves one pixel right and down.
    if (down) r.left += 1, r.top += 1;
    describePictureAndCaption(p, button, r, button.picture(), button.pictureAtBottom(), !button.enabled());
}

void describePanel(FacePainter& p, const TPanel& panel, const TRect& rect) {
    TRect r = rect;
    p.fill(r, panel.color());
    if (panel.singleBorder()) describeFrame(p, r, clBlack, clBlack, 1);
    // From the outside in, each step leaves `r` as the room for the next. A panel 100 wide with a
    // single border, a raised outer bevel of 2, a border of 3 and no inner bevel has 100 - 2 - 4 -
    // 6 = 88 pixels for its caption.
    describeBevel(p, r, panel.bevelOuter(), panel.bevelWidth());
    shrink(r, panel.borderWidth());
    describeBevel(p, r, panel.bevelInner(), panel.bevelWidth());
    if (panel.caption()[0] == '\0') return;
    const TFont f = panel.captionFont(r.width);
    p.text(r, Alignment::Center, true, panel.caption(), f, f.color);
}

void describeBitBtn(FacePainter& p, const TBitBtn& button, const TRect& rect, const FaceMouse& mouse) {
    const bool down = mouse.pressed && mouse.hovered && button.enabled();
    TRect r = rect;
    p.fill(r, kButtonFace);
    if (down) {
        describeFrame(p, r, clBlack, clBlack, 1);
        describeFrame(p, r, kShadow, kShadow, 1);
        r.left += 1, r.top += 1;
    } else {
        describeFrame(p, r, kHighlight, clBlack, 1);
        // Its top and left edges have the colour of the fill, so only the shaded bottom and right
        // ones are seen. Both states draw two frames, which keeps the content the same size up and
        // down.
        describeFrame(p, r, kButtonFace, kShadow, 1);
    }
    describePictureAndCaption(p, button, r, button.picture(), false, !button.enabled());
}

}  // namespace

// Draws one ring a pass and moves inward. The bottom and right fills come last, so the top-right
// and bottom-left corner pixels take `bottomRight`. A 3 by 3 box with width 5 gets rings of 3 and
// 1, then the loop ends with `r` at -1 by -1.
void describeFrame(FacePainter& p, TRect& r, TColor topLeft, TColor bottomRight, int width) {
    for (int i = 0; i < width && r.width > 0 && r.height > 0; ++i) {
        p.fill(TRect{r.left, r.top, r.width, 1}, topLeft);
        p.fill(TRect{r.left, r.top, 1, r.height}, topLeft);
        p.fill(TRect{r.left, bottomOf(r), r.width, 1}, bottomRight);
        p.fill(TRect{rightOf(r), r.top, 1, r.height}, bottomRight);
        shrink(r, 1);
    }
}

// The casts rely on kind(), which each control's constructor sets through announce(): a new kind
// needs its own class there and a case here.
void describeControlFace(const TControl& c, int width, int height, const FaceMouse& mouse, FacePainter& p) {
    const TRect area{0, 0, width, height};
    switch (c.kind()) {
        case ControlKind::Form: break;
        case ControlKind::Label: describeLabel(p, static_cast<const TLabel&>(c), area); break;
        case ControlKind::SpeedButton:
            describeSpeedButton(p, static_cast<const TSpeedButton&>(c), area, mouse);
            break;
        case ControlKind::Panel: describePanel(p, static_cast<const TPanel&>(c), area); break;
        case ControlKind::BitBtn: describeBitBtn(p, static_cast<const TBitBtn&>(c), area, mouse); break;
        case ControlKind::Image: p.picture(static_cast<const TImage&>(c).picture(), width, height, false, 0, 0); break;
        case ControlKind::Bevel:
            // A dark row over a light one reads as a groove; it lies at the top of the area
            // whatever the height.
            p.fill(TRect{0, 0, width, 1}, kShadow);
            p.fill(TRect{0, 1, width, 1}, kHighlight);
            break;
    }
}

}  // namespace platform
