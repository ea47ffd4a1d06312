// What a control's face shows, as the steps both painting front ends
// render: bevels that swap under a press, the caption moved with it, the
// engraved caption of a disabled label, a picture beside or above its
// caption, the bevels of a panel nested inside each other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ControlFace.h"
#include "support/FormFixtures.h"

namespace quorvel::test {
namespace {

// Drives describeControlFace with a painter that records each drawing step as a line of text, then
// compares those lines with the expected ones, so no pixels are involved. The fixture's face()
// makes a painter, passes the control with its own size and a mouse state, and returns the
// recorded steps. Step order is part of most expectations, because later steps paint over earlier
// ones. Coordinates are relative to the control's own top left corner.
std::string boxText(const TRect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width) + "x" +
           std::to_string(r.height);
}

// Every step as a line; pictures are 10 x 8 whatever the area, and
// ":/none.svg" cannot be drawn.
class RecordingPainter : public FacePainter {
public:
    void fill(const TRect& box, TColor colour) override { steps.push_back("fill " + boxText(box) + " " + name(colour)); }
    void text(const TRect& area, Alignment alignment, bool centred, const char* s, const TFont& font,
              TColor colour) override {
        (void)font;
        // An alignment other than Center is recorded as "side", so these lines can't tell left
        // from right; the font isn't recorded either.
        steps.push_back("text " + boxText(area) + (alignment == Alignment::Center ? " centre" : " side") +
                        (centred ? " middle " : " top ") + name(colour) + " '" + s + "'");
    }
    // Returning false leaves size untouched and tells the caller there is no picture to make room
    // for. The name must not be null, since a std::string is built from it.
    bool pictureSize(const char* picture, int, int, bool, TPoint& size) override {
        if (std::string(picture) == ":/none.svg" || picture[0] == '\0') return false;
        size = TPoint{10, 8};
        return true;
    }
    void picture(const char* picture, int, int, bool greyed, int x, int y) override {
        steps.push_back(std::string("picture ") + picture + " at " + std::to_string(x) + "," + std::to_string(y) +
                        (greyed ? " greyed" : ""));
    }
    static std::string name(TColor c) {
        if (c == clWhite) return "white";
        if (c == clGray) return "grey";
        if (c == clSilver) return "silver";
        if (c == clBlack) return "black";
        return "colour";
    }
    std::vector<std::string> steps;
};

class ControlFaceTest : public ::testing::Test {
protected:
    // A new painter for each call keeps the steps of one face out of the next. The default mouse
    // is neither pressed nor over the control.
    std::vector<std::string> face(const TControl& c, FaceMouse mouse = {}) {
        RecordingPainter painter;
        describeControlFace(c, c.width(), c.height(), mouse, painter);
        return painter.steps;
    }
    // Declared before the panel that is built on it, so it is also destroyed after it.
    ProbeForm form;
    TPanel panel{&form, "panel"};
};

// One-pixel lines for a 40x20 control in the order top, left, bottom, right: the bottom one lies
// at 20-1=19 and the right one at 40-1=39.
const std::vector<std::string> kRaisedEdge = {"fill 0,0 40x1 white", "fill 0,0 1x20 white", "fill 0,19 40x1 grey",
                                              "fill 39,0 1x20 grey"};

TEST_F(ControlFaceTest, AButtonSinksOnlyWhilePressedOverIt) {
    TSpeedButton button(&panel, "b");
    button.setBounds(0, 0, 40, 20);
    button.setFlat(false);
    button.setCaption("GO");
    std::vector<std::string> up = {"fill 0,0 40x20 silver"};
    up.insert(up.end(), kRaisedEdge.begin(), kRaisedEdge.end());
    up.push_back("text 1,1 38x18 centre middle black 'GO'");
    EXPECT_EQ(face(button), up);
    EXPECT_EQ(face(button, FaceMouse{true, false}), up);  // pressed, then the mouse left it

    // Pressed, the white and grey lines trade places and the caption area moves by 1,1 but keeps
    // its 38x18 size.
    const std::vector<std::string> down = {"fill 0,0 40x20 silver", "fill 0,0 40x1 grey",  "fill 0,0 1x20 grey",
                                           "fill 0,19 40x1 white",  "fill 39,0 1x20 white",
                                           "text 2,2 38x18 centre middle black 'GO'"};
    EXPECT_EQ(face(button, FaceMouse{true, true}), down);
    button.setEnabled(false);
    up.back() = "text 1,1 38x18 centre middle grey 'GO'";
    EXPECT_EQ(face(button, FaceMouse{true, true}), up);  // a disabled button never sinks
}

TEST_F(ControlFaceTest, AFlatButtonShowsItsEdgeOnlyUnderTheMouse) {
    TSpeedButton button(&panel, "b");
    button.setBounds(0, 0, 40, 20);
    button.setFlat(true);
    button.setPicture(":/go.svg");
    // The picture is centred: (40-10)/2=15 across and (20-8)/2=6 down. Being flat, the button has
    // no silver fill.
    EXPECT_EQ(face(button), (std::vector<std::string>{"picture :/go.svg at 15,6"}));
    std::vector<std::string> hovered = kRaisedEdge;
    hovered.push_back("picture :/go.svg at 15,6");
    EXPECT_EQ(face(button, FaceMouse{false, true}), hovered);
}

struct PictureCase {
    const char* picture;
    bool atBottom;
    std::vector<std::string> expected;
};

TEST_F(ControlFaceTest, APictureStandsBesideOrAboveItsCaption) {
    const PictureCase cases[] = {
        {":/go.svg", false, {"picture :/go.svg at 1,6", "text 11,1 28x18 centre middle black 'Go'"}},
        {":/go.svg", true, {"picture :/go.svg at 15,11", "text 1,1 38x10 centre middle black 'Go'"}},
        {":/none.svg", false, {"text 1,1 38x18 centre middle black 'Go'"}},
    };
    for (const PictureCase& c : cases) {
        TSpeedButton button(&panel, "b");
        button.setBounds(0, 0, 40, 20);
        button.setFlat(true);
        button.setCaption("Go");
        button.setPicture(c.picture);
        button.setPictureAtBottom(c.atBottom);
        EXPECT_EQ(face(button), c.expected) << c.picture << (c.atBottom ? " at the bottom" : " at the left");
    }
}

TEST_F(ControlFaceTest, ADisabledLabelIsEngraved) {
    TLabel label(&panel, "l");
    label.setBounds(0, 0, 40, 20);
    label.setTransparent(true);
    label.setCaption("Moves");
    label.setEnabled(false);
    // The white copy, one pixel down and right, has to come first so that the grey text lies over
    // it.
    EXPECT_EQ(face(label), (std::vector<std::string>{"text 1,1 40x20 side top white 'Moves'",
                                                     "text 0,0 40x20 side top grey 'Moves'"}));
    TLabel onForm(&form, "l2");  // painted on the form's canvas, not as a face
    onForm.setBounds(0, 0, 40, 20);
    EXPECT_TRUE(face(onForm).empty());
}

TEST_F(ControlFaceTest, APanelsBevelsNestInsideItsBorder) {
    TPanel p(&form, "p");
    p.setBounds(0, 0, 40, 20);
    p.setColor(clSilver);
    p.setSingleBorder(true);
    p.setBevelOuter(BevelKind::Raised);
    p.setBevelInner(BevelKind::Lowered);
    p.setBevelWidth(2);
    p.setBorderWidth(1);
    p.setCaption("3 4 5");
    const std::vector<std::string> steps = face(p);
    // One background fill, four border lines, two rings of four lines for each bevel of width 2,
    // and the caption. Asserted because the fixed indexes below rely on it.
    ASSERT_EQ(steps.size(), 1u + 4 + 8 + 8 + 1);
    EXPECT_EQ(steps[0], "fill 0,0 40x20 silver");
    EXPECT_EQ(steps[1], "fill 0,0 40x1 black");
    EXPECT_EQ(steps[5], "fill 1,1 38x1 white");   // the outer bevel, raised
    EXPECT_EQ(steps[13], "fill 4,4 32x1 grey");   // the inner one, lowered, past the border
    // Each side loses 1 for the single border, 2 for the outer bevel, 1 for the border width and 2
    // for the inner bevel, 6 in all: 40-12=28 and 20-12=8.
    EXPECT_EQ(steps.back(), "text 6,6 28x8 centre middle black '3 4 5'");
}

}  // namespace
}  // namespace quorvel::test
