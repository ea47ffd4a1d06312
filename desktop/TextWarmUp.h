#pragma once
// Making a font ready to draw asks fontconfig for its settings, a fraction
// of a millisecond a font on the thread that draws with it, and the labels
// of a start screen use half a dozen: the first whole picture paid for them
// label by label. While a shown window waits for the window manager, each
// label's caption is written once, unseen, at the window's pixel ratio, a
// label a turn of the event loop so that no event waits for more than one.
#include <functional>

class QObject;

namespace platform {

class TForm;

// Starts writing the captions of the labels on the form's canvas at `ratio`
// (device pixels a design pixel); it stops when `stillWaiting` says the
// window waits no longer (its picture then writes what is left itself), or
// when `context` goes. Once a program.
void warmUpCaptions(const TForm &form, double ratio, QObject *context,
                    std::function<bool()> stillWaiting);

} // namespace platform
