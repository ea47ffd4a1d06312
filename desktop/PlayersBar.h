#pragma once
// The player's bar on the desktop: a slim strip of tool buttons below the
// form's client area, in the same top-level window, so that the client area
// and every picture of it stay as the design has them. None of its widgets
// takes the focus: the game keeps seeing every key.
//
// Hidden, the bar takes nothing of the window; a pointer that rests on the
// window's bottom edge lets it peek over the client area with "Keep the
// bar", which brings it back for good.
#include <functional>

class QWidget;

namespace platform {

class PlayersBarHandler;
struct PlayersBarState;

// Shows `state` in the bar of `window` (the form's top-level widget), made at
// the first call; a null handler drops the bar. `heightChanged` runs after
// the height the bar takes below the client area changed (shown or hidden):
// the window then grows or shrinks by it.
void showBarBelow(QWidget& window, PlayersBarHandler* handler, const PlayersBarState& state,
                  const std::function<void()>& heightChanged);

// The window pixels the bar takes below the client area (0: no bar, or hidden).
int playersBarHeight(const QWidget* window);
// Whether `window` has a bar, shown or hidden.
bool hasBarBelow(const QWidget* window);

}  // namespace platform
