#pragma once
// The desktop session ending under the game: the signals a desktop or a
// terminal sends when it goes (SIGTERM at log-out, SIGHUP when the terminal
// closes, SIGINT for Ctrl-C) and the display connection breaking are taken
// as the window's close request, so the game saves its settings and quits
// as if the player had closed it.
namespace platform {

// Once the application object exists; desktop only.
void watchForSessionEnd();
// The display has gone: no box can be shown any more.
bool displayGone();

}  // namespace platform
