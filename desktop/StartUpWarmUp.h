#pragma once
// The first picture of the game needs the font database, a dozen fonts and
// the buttons' pictures, work that would otherwise all start after the
// window is exposed. Some of it can run beside what comes before: the font
// configuration is read on a second thread while the window system starts,
// and the controls' faces are drawn once, to nowhere, while the window
// system maps the new window.
namespace platform {

class TForm;

// Before the application object is made; the second thread goes on to
// fill Qt's font database once fontWarmUpMayUseQt() says it exists.
void startFontWarmUp();
void fontWarmUpMayUseQt();

// Loads what the form's controls are drawn with: their fonts and pictures.
void warmUpFaces(const TForm& form, double devicePixelRatio);

}  // namespace platform
