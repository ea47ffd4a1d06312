/*
 * Lets a window design be written as a list of calls with its numbers in them. A control goes
 * through setUp first, then through labelLook or panelLook, which replace inherited values with
 * its own. Nothing is kept between calls, so order matters only through the controls: parent
 * before child, setUp before look.
 */
#pragma once
// Small steps shared by the window designs: a control takes its parent's
// font and colour unless its design names its own, then gets its place, text
// and look.
#include <functional>
#include <utility>

#include "platform/Controls.h"

namespace quorvel::design {

inline constexpr const char* kMsSansSerif = "MS Sans Serif";
inline constexpr const char* kComicSans = "Comic Sans MS";
inline constexpr const char* kArial = "Arial";

struct Place {
    int left, top, width, height;
};

// A null caption or hint leaves that property untouched. Calling this after a look function would
// put the parent's font and colour back.
inline void setUp(platform::TControl& c, Place p, const char* caption = nullptr,
                  const char* hint = nullptr) {
    if (platform::TControl* parent = c.parent()) {
        c.setFont(parent->font());
        c.setColor(parent->color());
    }
    c.setBounds(p.left, p.top, p.width, p.height);
    if (caption) c.setCaption(caption);
    if (hint) {
        c.setHint(hint);
        c.setShowHint(true);
    }
}

inline platform::TFont makeFont(const char* name, int px, bool bold, bool italic,
                                platform::TColor colour, bool underline = false) {
    platform::TFont f;
    f.name = name;
    f.pixelSize = px;
    f.bold = bold;
    f.italic = italic;
    f.underline = underline;
    f.color = colour;
    return f;
}

// Sets all four properties on every call, so an argument left out resets its property to the
// default. The background colour is not touched.
inline void labelLook(platform::TLabel& l, const platform::TFont& f,
                      platform::Alignment a = platform::Alignment::Left,
                      bool centredVertically = false, bool transparent = false) {
    l.setFont(f);
    l.setAlignment(a);
    l.setCentredVertically(centredVertically);
    l.setTransparent(transparent);
}

inline void pictureButton(platform::TSpeedButton& b, Place p, const char* picture,
                          const char* hint, std::function<void()> onClick) {
    setUp(b, p, nullptr, hint);
    b.setPicture(picture);
    b.setFlat(true);
    b.OnClick = std::move(onClick);
}

// The inner bevel comes before the outer one in the arguments.
inline void panelLook(platform::TPanel& panel, platform::BevelKind inner,
                      platform::BevelKind outer, platform::TColor colour) {
    panel.setBevelInner(inner);
    panel.setBevelOuter(outer);
    panel.setColor(colour);
}

}  // namespace quorvel::design
