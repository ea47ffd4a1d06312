#pragma once
// What the browser page offers the game's front end (web/library.js): the
// canvas, text and pictures rendered into RGBA pixels, sound cues that the
// caller waits for, the input queue, the clock, modal message boxes and the
// settings text in the browser's storage.
//
// The calls marked "waits" suspend the program through Asyncify while the
// page goes on drawing and queueing input; the program must be linked with
// them in ASYNCIFY_IMPORTS (cmake/web-page.cmake does that).
#include <cstdint>

extern "C" {

// --- Canvas -------------------------------------------------------------------
// The page area the game may fill, in CSS pixels (the "maximised" window).
int qweb_viewport_width(void);
int qweb_viewport_height(void);
double qweb_device_pixel_ratio(void);
// Sizes the canvas to width x height CSS pixels; its pixels are device
// pixels, width * ratio by height * ratio, rounded up.
void qweb_set_canvas_size(int width, int height);
// Copies the rectangle (x, y, w, h) of an RGBA picture (device pixels,
// `stride` bytes a line, its top-left pixel at the canvas's (0, 0)) onto the
// canvas. The canvas is opaque: every alpha byte must be 255.
void qweb_blit(const void* rgba, int stride, int x, int y, int w, int h);
void qweb_set_cursor(const char* css);  // "default", or "game" for the arrow picture
void qweb_set_caption(const char* text);
// The page's window button, the maximise box of the window's frame: 0 none,
// 1 restore (the window fills the page), 2 maximise.
void qweb_set_window_box(int mode);
// A tool tip at (x, y) CSS pixels of the canvas; an empty text hides it.
void qweb_show_hint(const char* text, int x, int y);

// --- Text and pictures --------------------------------------------------------
struct QwebFont {
    const char* name;  // the design's font name ("Arial", "Comic Sans MS", ...)
    int pixelSize;     // CSS pixels
    int bold, italic, underline;
};
// Advance width and height (ascent + descent) of the text in CSS pixels; the
// baseline lies `ascent` below the top.
void qweb_text_metrics(const QwebFont* font, const char* text, int* width, int* height, int* ascent);
// Renders the text, hard-edged as on the desktop, into an RGBA picture of
// w x h device pixels (ratio device pixels a CSS pixel): text pixels get
// `rgb` (0xRRGGBB) and alpha 255, the others alpha 0.
void qweb_text_render(const QwebFont* font, const char* text, std::uint32_t rgb, double ratio,
                      void* rgba, int w, int h);
// The picture's own size in CSS pixels; 0 when there is no such picture.
int qweb_picture_size(const char* name, int* width, int* height);
// Renders a picture of resources/ (e.g. "go.svg") scaled into w x h device
// pixels of RGBA (alpha kept), greyed when asked; 0 when there is no such
// picture.
int qweb_picture_render(const char* name, int greyed, void* rgba, int w, int h);

// --- Sound --------------------------------------------------------------------
// Whether a cue of that name may play: 0 when there is no audio, or the
// file is known to be missing or undecodable (a play would fail at once).
int qweb_sound_playable(const char* name);
// Plays a wave file by bare name and waits until it has ended; returns 1.
// Returns 0 at once when the file is missing or cannot be decoded.
int qweb_play_sound(const char* name);

// --- Input and clock ------------------------------------------------------------
enum QwebEventType : int {
    QWEB_KEY_DOWN = 1,
    QWEB_MOUSE_DOWN = 2,
    QWEB_MOUSE_MOVE = 3,
    QWEB_MOUSE_UP = 4,
    QWEB_RESIZE = 5,   // the page area changed
    QWEB_CLOSE = 6,    // the page is being left
    QWEB_WINDOW_BOX = 7,  // the page's window button: maximise or restore
    QWEB_PLAYERS_BAR = 8  // a button of the player's bar: `key` is a QwebBarAction
};
enum QwebShift : int { QWEB_SHIFT = 1, QWEB_CTRL = 2, QWEB_ALT = 4 };
struct QwebEvent {
    int type;
    int key;     // key down: the key code (letters 'A'..'Z', space 32, Escape 27, Enter 13)
    int button;  // mouse: 0 left, 1 middle, 2 right
    int x, y;    // mouse: CSS pixels in the canvas
    int shift;   // QwebShift bits
    double time; // browser clock, milliseconds
};
// Takes the oldest queued event; 0 when the queue is empty.
int qweb_next_event(QwebEvent* out);
// Waits until an event is queued or `timeoutMs` have passed (negative: no
// limit); returns 1 when an event is waiting.
int qweb_wait_event(int timeoutMs);
// The browser's clock in milliseconds (monotonic).
double qweb_now_ms(void);

// --- Message boxes --------------------------------------------------------------
enum QwebIcon : int { QWEB_ICON_NONE = 0, QWEB_ICON_WARNING = 1, QWEB_ICON_INFORMATION = 2,
                      QWEB_ICON_ERROR = 3 };
// Shows an in-page modal box with a caption, text (lines split at '\n'), an
// icon and buttons (their captions separated by '|'); waits until one is
// chosen and returns its index. Enter chooses the first button, Escape the
// last. Input to the game is dropped while the box is up, as a modal box on
// the desktop keeps it from the window.
int qweb_message_box(const char* caption, const char* text, int icon, const char* buttons);

// --- Settings -------------------------------------------------------------------
// The settings file's text as kept in the browser's storage: copies it (with
// its terminating zero, cut to `size`) and returns its length, or -1 when
// nothing is stored.
int qweb_settings_read(char* out, int size);
// Stores the text; 0 when the browser refuses (storage full or disabled).
int qweb_settings_write(const char* text);
// The player's own files beside the settings (the statistics, the game kept
// at quit), each kept in the browser's storage under the settings' key with
// its extension (".stats", ".game"): read as the settings are, written, or
// removed for a null text.
int qweb_record_read(const char* extension, char* out, int size);
int qweb_record_write(const char* extension, const char* text);

// --- The player's bar (platform/PlayersBar.h) --------------------------------------
enum QwebBarAction : int {
    QWEB_BAR_UNDO = 1,
    QWEB_BAR_REDO = 2,
    QWEB_BAR_PLAY_CODE = 3,  // the code is the event's text (qweb_players_bar_text)
    QWEB_BAR_SHOW_MOVE = 4,
    QWEB_BAR_CONTINUE = 5,
    QWEB_BAR_STATISTICS = 6,
    QWEB_BAR_HIDE = 7,
    QWEB_BAR_SHOW = 8
};
enum QwebBarFlags : int {
    QWEB_BAR_SHOWN = 1,  // a game offers the bar (else none shows)
    QWEB_BAR_CAN_UNDO = 2,
    QWEB_BAR_CAN_REDO = 4,
    QWEB_BAR_CAN_SHOW_MOVE = 8,
    QWEB_BAR_CAN_CONTINUE = 16,
    QWEB_BAR_HIDDEN = 32
};
// What the page's player's bar shows: QwebBarFlags, the deal's code (empty
// before a deal; the page also puts it in its address as #CODE), the
// solver's light in words and its kind (0 off, 1 thinking, 2 winnable,
// 3 lost), and a warning (empty: none).
void qweb_players_bar(int flags, const char* dealCode, const char* light, int lightKind, const char* warning);
// The text of the last QWEB_PLAYERS_BAR event taken: copies it (with its
// terminating zero, cut to `size`) and returns its length.
int qweb_players_bar_text(char* out, int size);
// The game refused the code: the page asks again, saying why.
void qweb_players_bar_refused(const char* code, const char* reason);
// The statistics box: `rows` rows of 8 values each (size, played, won, won
// by a sweep, streak, best streak, fewest moves or -1, undos).
void qweb_players_bar_statistics(const int* values, int rows);

// --- Life cycle -----------------------------------------------------------------
void qweb_ready(void);  // the first frame is on the canvas
void qweb_quit(void);   // the game has ended; the page says so

// --- What the game's program offers the page (web/WebMain.cpp) -----------------
// The page calls these between the program's steps (while it waits for input,
// a cue or a box); they never wait themselves. The text returned stays valid
// until the next call of either.
//
// Writes the settings file from the game's present state without quitting,
// keeps it in the browser's storage when it changed, and returns its text.
const char* quorvel_settings_now(void);
// As JSON: the game window's place on the screen, the screen's size (the
// layout's CSS pixels), and the labels a player reads the state of play
// from, each with whether it shows, its caption, its hint and its place
// (left, top, width, height in the window's client area).
const char* quorvel_board_report(void);
}
