// quorvel-cli: the headless driver. Runs the real game window on the
// headless front end (Qt's offscreen platform draws its text and pictures),
// without audio, reads one command a line from standard input and answers
// dumps as JSON lines. Timers tick only on `tick`.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/DealTables.h"
#include "core/Solver.h"
#include "game/QuorvelUnit.h"
#include "desktop/OffscreenFrontEnd.h"
#include "headless/Recorders.h"
#include "platform/Application.h"
#include "shell/About.h"
#include "tools/CliDump.h"

using namespace quorvel;

namespace {

// State that one run carries from command to command. The window pointers stay null until `start`,
// which makes both, so code that follows them must run only once needsWindow has let the command
// through or after testing them.
struct Driver {
    // Before `start` the deal commands work on objects of their own.
    Board board{};
    // Once a window exists, the accessors below answer with its board, engine and search. A deal
    // made earlier stays in these objects and is not copied to the window.
    DealEngine deals{};
    DealSearch search{};
    std::unique_ptr<TJForm> game;
    std::unique_ptr<TAboutBox> about;
    std::unique_ptr<Solver> solver;  // made at the first solve: its tables are large
    std::string settingsPath;
    // Set by refuse and not cleared again: one refused command makes the exit status 1, even when
    // later ones succeed.
    bool refused = false;
    // Index of the first recorded message the next dump starts from. Each dump moves it to the
    // current count, so successive dumps do not start from the same messages again.
    int firstMessageOfDump = 0;

    // The choice is made at each call. A reference kept from before `start` would go on pointing
    // at the driver's own object.
    Board& currentBoard() { return game ? game->board : board; }
    DealEngine& currentDeals() { return game ? game->deals : deals; }
    DealSearch& currentSearch() { return game ? game->search : search; }
};

// Flushes after each line, because output to a pipe is otherwise held back in blocks and a program
// that waits for the answer before sending its next command would hang.
void printLine(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// The error goes to standard output, so it keeps its place among the other answers. Reading goes
// on afterwards; only the exit status remembers the refusal.
void refuse(Driver& d, const std::string& why) {
    std::string out = "{\"error\": ";
    appendJsonString(out, why.c_str());
    out += "}";
    printLine(out);
    d.refused = true;
}

// The whole word must be a number: "12" and "-3" pass, while "12x" fails because strtoll stops at
// the x. The empty word is turned away first, since strtoll would stop at its terminator and look
// successful. A number too large for the type comes back clamped to the limit with true, so range
// checks are left to the caller.
bool parseInt(const std::string& word, long long& value) {
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(word.c_str(), &end, 10);
    return end && *end == '\0';
}

// What the window system can report as a window's outer width or client
// height; no display is larger.
constexpr long long kMaxWindowSize = 16384;
// Takes the wide type so that the check happens before the value is narrowed to int. Zero is
// accepted, and so is 16384 itself.
bool windowSizeInRange(long long v) { return v >= 0 && v <= kMaxWindowSize; }

// Reads exactly `count` integers; false when the words are not that.
bool readInts(const std::vector<std::string>& words, std::size_t first, std::size_t count,
              long long* out) {
    // Extra words fail just as missing ones do: for `deal`, first 1 and count 7 demand exactly
    // eight words, the command included. A failure further on can leave the front of `out` already
    // written.
    if (words.size() != first + count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!parseInt(words[first + i], out[i])) return false;
    return true;
}

// In `deal 4 7 2 3 0 4 1` the first 4 is the board size and the other six numbers form the record,
// in the order of the range table below. The sequence is fixed: size, limits, record, tables,
// layout, and the deal last.
void commandDeal(Driver& d, const std::vector<std::string>& w) {
    long long v[7];
    if (!readInts(w, 1, 7, v)) return refuse(d, "deal takes N L C R T S K");
    const long long n = v[0];
    if (n < 3 || n > 5) return refuse(d, "deal: the size must be 3, 4 or 5");
    Board& b = d.currentBoard();
    DealEngine& e = d.currentDeals();
    // A window keeps the size it has, so only the driver's own board may change size here.
    if (d.game && n != b.gameSize) return refuse(d, "deal: the window plays another size");
    // The range table reads its limits from the engine, so the engine is set up for this size
    // beforehand. A deal that then fails a range check has already switched the driver's board to
    // the new size.
    if (!d.game) {
        b.setGameSize(int(n));
        e.initDealTables(b);
        e.setUpSize(b);
    }
    struct Range {
        const char* name;
        long long low, high;
    };
    // Both ends are allowed. For size 4 the rotation runs from 0 to 3 but the column shift from 0
    // to 4. Row i checks word v[i + 1], so the rows must keep the order of the command's words.
    const Range ranges[6] = {{"layoutNumber", 0, e.sequence(int(n)).layoutCount},
                             {"dealCounter", 1, e.dealCount},
                             {"sizeRotation", 0, n - 1},
                             {"colourTurn", 0, e.colourTurnMax},
                             {"columnShift", 0, n},
                             {"kindShuffle", 0, e.kindShuffleMax}};
    // Checked while still 64 bits wide, as narrowing first could turn a huge number into one that
    // fits. Nothing is loaded until the six values have passed.
    for (int i = 0; i < 6; ++i) {
        if (v[i + 1] < ranges[i].low || v[i + 1] > ranges[i].high)
            return refuse(d, std::string("deal: ") + ranges[i].name + " out of range");
    }
    std::int32_t record[kRecordLength];
    // Reads v[1] onwards out of seven values, so kRecordLength may not exceed six.
    for (int i = 0; i < kRecordLength; ++i) record[i] = std::int32_t(v[i + 1]);
    e.loadRecord(int(n), record);
    // The tables are made again now that the record is loaded, also when the set-up above has
    // already made them. A layout that cannot be made ends the command before buildDeal runs.
    e.initDealTables(b);
    if (!e.makeLayout(b)) return refuse(d, "deal: the layout has no arrangements");
    e.buildDeal(b);
}

// Reads only the layout tables, so it needs no window and leaves the current deal alone.
void commandLayouts(Driver& d, const std::vector<std::string>& w) {
    long long n;
    if (w.size() != 2 || !parseInt(w[1], n) || n < 3 || n > 5) return refuse(d, "layouts takes 3, 4 or 5");
    std::string out = "{\"layouts\": [";
    const int rows = layoutTableRows(int(n));
    for (int i = 0; i < rows; ++i) {
        // No length is passed along with the array, so a table row may hold at most 16 values.
        std::int32_t row[16];
        const int count = layoutTableRow(int(n), i, row);
        if (i) out += ", ";
        out += "[";
        // Size 3 rows are printed in groups of three: nine values become three inner lists, and
        // group 1 takes row[3] to row[5]. The other sizes print one flat list.
        if (n == 3) {
            for (int c = 0; c < count / 3; ++c) {
                if (c) out += ", ";
                out += "[" + std::to_string(row[3 * c]) + ", " + std::to_string(row[3 * c + 1]) + ", " +
                       std::to_string(row[3 * c + 2]) + "]";
            }
        } else {
            for (int k = 0; k < count; ++k) {
                if (k) out += ", ";
                out += std::to_string(row[k]);
            }
        }
        out += "]";
    }
    out += "]}";
    printLine(out);
}

// Works before `start` too; the window's part is then left out of the object.
void commandDump(Driver& d) {
    std::string out = "{";
    dumpCore(out, d.currentBoard(), d.currentDeals(), d.currentSearch());
    if (d.game) dumpWindow(out, *d.game);
    dumpRecordings(out, d.firstMessageOfDump);
    d.firstMessageOfDump = platform::recordedMessageCount();
    out += "}";
    printLine(out);
}

// Looks a control up by its dump name ("AboutBox.OKLabel" for the box).
platform::TControl* findControl(Driver& d, const std::string& name, platform::TForm*& form) {
    // For "AboutBox.OKLabel" the nine characters of the prefix are skipped and the box is asked
    // for "OKLabel". A shorter or different name goes to the game window. `form` is set even when
    // no control is found.
    const std::string prefix = "AboutBox.";
    if (name.compare(0, prefix.size(), prefix) == 0) {
        form = d.about.get();
        return d.about->findControl(name.c_str() + prefix.size());
    }
    form = d.game.get();
    return d.game->findControl(name.c_str());
}

void commandClick(Driver& d, const std::vector<std::string>& w) {
    if (w.size() != 2) return refuse(d, "click takes a control name");
    platform::TForm* form = nullptr;
    platform::TControl* c = findControl(d, w[1], form);
    if (!c) return refuse(d, "click: no control named " + w[1]);
    // A person cannot click a window that is not shown.
    if (!form->windowShown()) return;
    // The sync comes before the rectangle is read. The click then goes to the form at the middle
    // of that rectangle instead of to the control directly; a control at left 10 with width 25 is
    // clicked at x 22.
    form->syncToWidgets();
    const platform::TRect r = c->rectInForm();
    form->clickAt(r.left + r.width / 2, r.top + r.height / 2);
}

// A capital letter's character code is also its virtual key code, so "A" gives 65. Lower-case
// letters and other names give -1.
int keyCode(const std::string& name) {
    if (name == "Space") return platform::vkSpace;
    if (name == "Escape") return platform::vkEscape;
    if (name == "Backspace") return platform::vkBack;
    if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return name[0];
    return -1;
}

void commandKey(Driver& d, const std::vector<std::string>& w) {
    // A wrong number of words takes the same -1 as an unknown key, so one refusal covers both.
    const int key = w.size() == 2 ? keyCode(w[1]) : -1;
    if (key < 0) return refuse(d, "key takes Space, Escape, Backspace or a letter A to Z");
    // As the window system delivers it: the window sees it first, then the
    // Escape key reaches a visible cancel button.
    d.game->pressKey(key);
}

// Leaves `state` unset when the word is unknown, so callers must test the result before reading
// it.
bool parseState(const std::string& word, platform::WindowState& state) {
    if (word == "normal") state = platform::WindowState::Normal;
    else if (word == "maximized") state = platform::WindowState::Maximized;
    else if (word == "minimized") state = platform::WindowState::Minimized;
    else return false;
    return true;
}

// The present position under the rules in force (automatic moves on for a
// deal made without the window).
void commandSolve(Driver& d, const std::vector<std::string>& w) {
    if (w.size() != 1) return refuse(d, "solve takes nothing");
    // Kept for the rest of the run, so later solves reuse it.
    if (!d.solver) d.solver = std::make_unique<Solver>();
    const bool autoOn = d.game ? d.game->autoOn != 0 : true;
    const SolverAnswer a = d.solver->solve(d.currentBoard(), autoOn);
    // Only these two verdicts are refusals. A position that cannot be won is a proper answer and
    // does not affect the exit status.
    if (a.verdict == SolverVerdict::kBadPosition) return refuse(d, "solve: the board is no position of the game");
    if (a.verdict == SolverVerdict::kUnknown) return refuse(d, "solve: the solver ran out of room");
    const bool winnable = a.verdict == SolverVerdict::kWinnable;
    std::string out = "{\"solve\": {\"winnable\": ";
    out += winnable ? "true" : "false";
    // The count is null when the position is lost or the solver gives a negative number. A win in
    // 12 moves starting from 2 to 5 prints "moves": 12 and "next": {"from": 2, "to": 5}.
    out += ", \"moves\": " + (winnable && a.fewestMoves >= 0 ? std::to_string(a.fewestMoves) : std::string("null"));
    out += ", \"next\": ";
    if (!winnable || a.firstAction.none())
        out += "null";
    else if (a.firstAction.isMoveUp())
        out += "{\"up\": " + std::to_string(a.firstAction.from) + "}";
    else
        out += "{\"from\": " + std::to_string(a.firstAction.from) + ", \"to\": " + std::to_string(a.firstAction.to) + "}";
    out += ", \"positions\": " + std::to_string(a.positions) + "}}";
    printLine(out);
}

// The code is the rest of the line: a code may be written in groups.
void commandCode(Driver& d, const std::vector<std::string>& w) {
    std::string text;
    // The words are joined again with single spaces, so wider gaps in the typed line shrink to
    // one. With no words the text is empty, and playCode decides what to answer.
    for (std::size_t i = 1; i < w.size(); ++i) text += (i > 1 ? " " : "") + w[i];
    std::string why;
    if (!d.game->playCode(text, why)) refuse(d, "code: " + why);
}

void commandPng(Driver& d, const std::vector<std::string>& w) {
    // The line was split at white space, so a file name containing a space counts as too many
    // words.
    if (w.size() != 2) return refuse(d, "png takes a file name");
    if (!d.game->saveImage(w[1].c_str())) refuse(d, "png: cannot write " + w[1]);
}

// After each command: the repaint a command requested, once, as a window
// system delivers it before the next input.
void deliverPaints(Driver& d) {
    // Runs after refused commands as well; before `start` there is nothing to paint.
    if (!d.game) return;
    d.game->deliverPendingPaint();
    if (d.about) d.about->deliverPendingPaint();
    platform::syncAllForms();
}

bool needsWindow(const std::string& command) {
    // Commands whose code follows the game pointer without testing it. A new command of that kind
    // must be added here, or it would follow a null pointer before `start`.
    static const char* const windowCommands[] = {"key",   "click", "mouse",   "move", "tick",  "resize",
                                                 "paint", "png",   "quit",    "polygon", "code", "resume"};
    for (const char* c : windowCommands)
        if (command == c) return true;
    return false;
}

// Declared here because runCommand calls it and its body stands after main. Both unnamed namespace
// blocks are the same namespace within one source file.
bool polygonCommand(Driver& d, const std::vector<std::string>& w);

// Needs at least one word; main skips blank lines before calling. The window test comes first, so
// the branches for the listed commands can use the game directly.
void runCommand(Driver& d, const std::vector<std::string>& w) {
    const std::string& command = w[0];
    if (needsWindow(command) && !d.game) return refuse(d, command + ": no window yet (start first)");
    long long v[2];
    if (command == "deal") return commandDeal(d, w);
    if (command == "layouts") return commandLayouts(d, w);
    if (command == "dump") return commandDump(d);
    if (command == "start") {
        if (d.game) return refuse(d, "start: the window exists already");
        // Both windows are made before the game is shown, so from here on a game pointer that is
        // set means the box exists too.
        d.game = std::make_unique<TJForm>(GameOptions{d.settingsPath});
        d.about = std::make_unique<TAboutBox>();
        d.game->showWindow();
        return;
    }
    if (command == "key") return commandKey(d, w);
    if (command == "click") return commandClick(d, w);
    if (command == "mouse" || command == "move") {
        if (!readInts(w, 1, 2, v)) return refuse(d, command + " takes X Y");
        if (command == "mouse")
            d.game->FormMouseDown(1, int(v[0]), int(v[1]));
        else
            d.game->FormMouseMove(int(v[0]), int(v[1]));
        return;
    }
    if (command == "tick") {
        if (w.size() != 2 || (w[1] != "Timer1" && w[1] != "Timer2")) return refuse(d, "tick takes Timer1 or Timer2");
        (w[1] == "Timer1" ? d.game->Timer1 : d.game->Timer2).tick();
        return;
    }
    if (command == "resize") {
        platform::WindowState state;
        // The tests run left to right and stop at the first failure, so the sizes and the state
        // are used only when the three words have been read.
        if (w.size() != 4 || !parseInt(w[1], v[0]) || !parseInt(w[2], v[1]) || !parseState(w[3], state))
            return refuse(d, "resize takes W H normal|maximized|minimized");
        if (!windowSizeInRange(v[0]) || !windowSizeInRange(v[1]))
            return refuse(d, "resize: W and H must be from 0 to 16384");
        d.game->headlessResize(int(v[0]), int(v[1]), state);
        return;
    }
    if (command == "paint") return d.game->paintNow();
    if (command == "png") return commandPng(d, w);
    if (command == "polygon") {
        if (!polygonCommand(d, w)) refuse(d, "polygon: unknown array or indices out of range");
        return;
    }
    // Does not leave the loop itself: main asks after each command whether the end was requested.
    if (command == "quit") return d.game->saveSettingsAndQuit();
    if (command == "code") return commandCode(d, w);
    if (command == "solve") return commandSolve(d, w);
    if (command == "resume") {
        if (w.size() != 1) return refuse(d, "resume takes nothing");
        d.game->resumeKeptGame();
        return;
    }
    refuse(d, "unknown command: " + command);
}

// Splits at any white space, which includes the carriage return left by Windows line ends. A blank
// line gives an empty list.
std::vector<std::string> splitWords(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// Splits at the first lower-case x, so "1920x1080" gives 1920 and 1080, while "x1080" and
// "800x600x2" fail in parseInt. The outputs are written only on success, which keeps the caller's
// defaults intact.
bool parseScreen(const char* text, int& width, int& height) {
    const std::string s = text ? text : "";
    const std::size_t x = s.find('x');
    long long w = 0, h = 0;
    if (x == std::string::npos || !parseInt(s.substr(0, x), w) || !parseInt(s.substr(x + 1), h)) return false;
    if (w < 1 || h < 1 || w > kMaxWindowSize || h > kMaxWindowSize) return false;
    width = int(w);
    height = int(h);
    return true;
}

void usage() {
    std::puts(
        "usage: quorvel-cli [--settings FILE] [--waves DIR] [--screen WxH] [--zoom Z] < commands\n"
        "  --settings FILE  read at start, written at quit (without it: none)\n"
        "  --waves DIR      where the wave files are looked up (without it every cue fails)\n"
        "  --screen WxH     the screen the window is maximised to (default 1920x1080)\n"
        "  --zoom Z         the zoom the window design is shown at: a number from 0.25 to 8\n"
        "                   (1.5, 0.6) or fit, the players' default (the largest that shows\n"
        "                   the table and its panel, in sixteenths); default 1. A zoom kept\n"
        "                   in the settings file is kept there but never applies here.\n"
        "                   resize, mouse, move and dump stay in design pixels; png writes\n"
        "                   the pixels shown, and dump's zoom is the zoom in force.");
}

}  // namespace

// Options are read in full before the front end starts, and screen, zoom and recorders are set
// before the first command can make a window. The end of input stops the loop like `quit`, but
// without its call to save the settings.
int main(int argc, char** argv) {
    Driver d;
    std::string wavesDir;
    bool haveWaves = false;
    int screenW = 1920, screenH = 1080;
    platform::TZoom startZoom = platform::kZoomOne;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        }
        // The options below each take a value, so a last argument standing alone is wrong whatever
        // it is. Each branch steps i past its value.
        if (i + 1 >= argc) {
            usage();
            return 1;
        }
        if (arg == "--settings") {
            d.settingsPath = argv[++i];
        } else if (arg == "--waves") {
            wavesDir = argv[++i];
            haveWaves = true;
        } else if (arg == "--zoom") {
            platform::TZoom zoom;
            if (!platform::parseZoom(argv[++i], zoom)) {
                usage();
                return 1;
            }
            startZoom = zoom;
        } else if (arg == "--screen") {
            if (!parseScreen(argv[++i], screenW, screenH)) {
                usage();
                return 1;
            }
        } else {
            usage();
            return 1;
        }
    }
    // A count of 1 hands on the program name alone and keeps the options above away from Qt. It is
    // a variable in main because Qt's application object refers to the count for as long as it
    // lives.
    int qtArgc = 1;
    platform::startOffscreenFrontEnd(qtArgc, argv);
    platform::setScreenSize(screenW, screenH);
    platform::setZoom(startZoom);
    // A null folder tells the recorder that no --waves was given.
    platform::setSoundRecorder(true, haveWaves ? wavesDir.c_str() : nullptr);
    platform::setMessageRecorder(true);

    std::string line;
    while (std::getline(std::cin, line)) {
        const std::vector<std::string> words = splitWords(line);
        // A word from splitWords has at least one character, so its first can be read. Lines
        // starting with # are comments in a script.
        if (words.empty() || words[0][0] == '#') continue;
        // Taken before the command runs, so that messages from the one that ends the run can still
        // be printed below; no later dump could report them.
        const int messagesBefore = platform::recordedMessageCount();
        runCommand(d, words);
        // Comes before the end is tested, so the last command gets its repaint too.
        deliverPaints(d);
        if (platform::terminationRequested()) {
            if (platform::recordedMessageCount() > messagesBefore) {
                std::string out = "{\"messages\": ";
                appendMessages(out, messagesBefore);
                out += "}";
                printLine(out);
            }
            break;
        }
    }
    // The windows are destroyed as the application ends (the game window
    // releases its regions then).
    d.about.reset();
    d.game.reset();
    return d.refused ? 1 : 0;
}

namespace {

// polygon NAME I J K: every point of one entry of the precomputed geometry.
bool polygonCommand(Driver& d, const std::vector<std::string>& w) {
    const BoardGeometry& g = d.game->geo;
    if (w.size() < 2) return false;
    const std::string& name = w[1];
    // Negative indices are refused while reading, so the helpers below need to test only the upper
    // bounds.
    std::vector<long long> idx;
    for (std::size_t i = 2; i < w.size(); ++i) {
        long long v;
        if (!parseInt(w[i], v) || v < 0) return false;
        idx.push_back(v);
    }
    // The two spot shapes take their point count from this board size, not from the index given.
    const int n = d.game->board.gameSize;
    // Stays null for an unknown name, a wrong number of indices or one out of range, so a single
    // test after the chain covers these cases.
    const Point* points = nullptr;
    long long count = 0;
    // Indices are size, column and row. A pointCount of -1 means one point more than the size
    // index, so index 2 gives three points. The array parameter is generic because arrays with
    // different point counts are different types.
    auto cell = [&](const auto& array, int pointCount) {
        if (idx.size() != 3 || idx[0] >= kMaxSizes || idx[1] >= kMaxColumns || idx[2] >= kMaxRows) return;
        points = array[idx[0]][idx[1]][idx[2]];
        count = pointCount < 0 ? idx[0] + 1 : pointCount;
    };
    // The same for arrays indexed by size and colour, including the meaning of -1.
    auto slot = [&](const auto& array, int pointCount) {
        if (idx.size() != 2 || idx[0] >= kMaxSizes || idx[1] >= kMaxColours) return;
        points = array[idx[0]][idx[1]];
        count = pointCount < 0 ? idx[0] + 1 : pointCount;
    };
    // Takes one index, the size, and uses the count as given; -1 has no special meaning here.
    auto shape = [&](const auto& array, int pointCount) {
        if (idx.size() != 1 || idx[0] >= kMaxSizes) return;
        points = array[idx[0]];
        count = pointCount;
    };
    // Each count must not exceed the points held by its array, as the printing loop below trusts
    // it.
    if (name == "pyramidCell") cell(g.pyramidCell, 13);
    else if (name == "blockCell") cell(g.blockCell, 13);
    else if (name == "cylinderCell") cell(g.cylinderCell, 15);
    else if (name == "spotCell") cell(g.spotCell, -1);
    else if (name == "cylinderSpotCell") cell(g.cylinderSpotCell, -1);
    else if (name == "pyramidMark") cell(g.pyramidMark, 5);
    else if (name == "blockMark") cell(g.blockMark, 5);
    else if (name == "cylinderMark") cell(g.cylinderMark, 5);
    else if (name == "pyramidBase") slot(g.pyramidBase, 13);
    else if (name == "blockBase") slot(g.blockBase, 13);
    else if (name == "cylinderBase") slot(g.cylinderBase, 15);
    else if (name == "spotBase") slot(g.spotBase, -1);
    else if (name == "cylinderSpotBase") slot(g.cylinderSpotBase, -1);
    else if (name == "pyramidShape") shape(g.pyramidShape, 13);
    else if (name == "blockShape") shape(g.blockShape, 13);
    else if (name == "cylinderShape") shape(g.cylinderShape, 15);
    else if (name == "spotShape") shape(g.spotShape, n);
    else if (name == "cylinderSpotShape") shape(g.cylinderSpotShape, n);
    else if (name == "floorShape" && idx.empty()) points = g.floorShape, count = 12;
    else if (name == "baseFloorShape" && idx.empty()) points = g.baseFloorShape, count = 12;
    else if (name == "laneDivider" && idx.size() == 1 && idx[0] < 5) points = g.laneDivider[idx[0]], count = 3;
    else if (name == "laneTop" && idx.size() == 1 && idx[0] < kMaxColumns) points = g.laneTop[idx[0]], count = 4;
    // Prints nothing itself on failure; runCommand turns the false into the refusal.
    if (!points) return false;
    std::string out = "{\"polygon\": ";
    appendJsonString(out, name.c_str());
    out += ", \"points\": [";
    for (long long i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += "[" + std::to_string(points[i].x) + ", " + std::to_string(points[i].y) + "]";
    }
    out += "]}";
    printLine(out);
    return true;
}

}  // namespace
