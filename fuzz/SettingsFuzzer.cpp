// Any bytes as the settings file: the game window reads it as at start-up,
// every option comes out as the reading rules allow, and every size's
// records lie in their ranges once that size is set up, so that a deal can
// be made from them. Then every setting is given another value and the game
// quits, writing the file: read again it gives back each value written, and
// every line the game does not own is still there, as it was. A failed
// check aborts with what was wrong.
//
// One game window serves every input (making one costs more than all the
// rest): its state is put back to a new window's and the constructor's
// steps from the reading on are taken again.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/DealEngine.h"
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "headless/HeadlessFrontEnd.h"
#include "headless/Recorders.h"
#include "platform/LabelBackdrops.h"
#include "platform/Sound.h"

namespace {

using quorvel::TJForm;

std::string settingsFolder, settingsFile;
TJForm* game = nullptr;

void expect(bool ok, const char* what, int size, std::int32_t value) {
    if (ok) return;
    std::fprintf(stderr, "settings fuzzer: %s out of range for size %d: %d\n", what, size, int(value));
    std::abort();
}

void expectInRange(std::int32_t value, std::int32_t low, std::int32_t high, const char* what, int size) {
    expect(value >= low && value <= high, what, size, value);
}

// The ranges the size set-up promises for size n, and that dealing relies on.
void checkSetUpSize(const TJForm& game, int n) {
    const quorvel::DealEngine& deals = game.deals;
    const quorvel::SizeSequence& seq = deals.sequence(n);
    expect(game.board.gameSize == n, "gameSize", n, game.board.gameSize);
    for (const std::int32_t* record : {seq.savedCurr, seq.savedPrev}) {
        expectInRange(record[quorvel::kLayoutNumber], 0, seq.layoutCount, "layoutNumber", n);
        expectInRange(record[quorvel::kDealCounter], 1, deals.dealCount, "dealCounter", n);
        expectInRange(record[quorvel::kSizeRotation], 0, n - 1, "sizeRotation", n);
        expectInRange(record[quorvel::kColourTurn], 0, deals.colourTurnMax, "colourTurn", n);
        expectInRange(record[quorvel::kColumnShift], 0, n, "columnShift", n);
        expectInRange(record[quorvel::kKindShuffle], 0, deals.kindShuffleMax, "kindShuffle", n);
    }
    if (n == 3) expectInRange(deals.track3, 1, 36, "track3", n);
}

bool writeSettings(const std::uint8_t* data, std::size_t size) {
    const int fd = ::open(settingsFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0) break;
        done += std::size_t(n);
    }
    ::close(fd);
    return done == size;
}

// The values the round trip writes, drawn from the input so that a failing
// input fails again; the ends of the range come up often.
class Values {
public:
    Values(const std::uint8_t* data, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) state_ = (state_ ^ data[i]) * 0x100000001b3ull;
    }
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    std::int32_t integer() {
        const std::uint64_t r = next();
        switch (r % 6) {
            case 0: return INT_MIN;
            case 1: return INT_MAX;
            case 2: return -1;
            case 3: return 0;
            default: return std::int32_t(std::uint32_t(r >> 32));
        }
    }
    int below(int n) { return int(next() % std::uint64_t(n)); }

private:
    std::uint64_t state_ = 0xcbf29ce484222325ull;
};

struct Written {
    std::uint8_t flags[4];
    std::uint8_t shape;
    int gameSize;
    std::int32_t curr[3][quorvel::kRecordLength], prev[3][quorvel::kRecordLength];
    std::int32_t track3;
};

Written takeValues(const TJForm& g) {
    Written w{{g.soundOn, g.hintsOn, g.spotsOn, g.autoOn}, g.shape, g.board.gameSize, {}, {}, g.deals.track3};
    for (int n = 3; n <= 5; ++n)
        for (int i = 0; i < quorvel::kRecordLength; ++i) {
            w.curr[n - 3][i] = g.deals.sequence(n).savedCurr[i];
            w.prev[n - 3][i] = g.deals.sequence(n).savedPrev[i];
        }
    return w;
}

void giveValues(TJForm& g, Values& v) {
    for (std::uint8_t* flag : {&g.soundOn, &g.hintsOn, &g.spotsOn, &g.autoOn}) *flag = std::uint8_t(v.below(2));
    g.shape = std::uint8_t(v.below(3));
    g.board.gameSize = 3 + v.below(3);
    for (int n = 3; n <= 5; ++n)
        for (int i = 0; i < quorvel::kRecordLength; ++i) {
            g.deals.sequence(n).savedCurr[i] = v.integer();
            g.deals.sequence(n).savedPrev[i] = v.integer();
        }
    g.deals.track3 = v.integer();
}

void failRoundTrip(const char* what) {
    std::fprintf(stderr, "settings fuzzer: written and read again: %s\n", what);
    std::abort();
}

// The file's lines as the game splits them: at '\n', the last one without.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

const std::vector<std::string>& gameKeys() {
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k = {"soundon", "hintson", "spotson", "autoon", "shape", "nsize", "track3"};
        for (const char* prefix : {"curr", "prev"})
            for (int n = 3; n <= 5; ++n)
                for (int i = 0; i < quorvel::kRecordLength; ++i)
                    k.push_back(prefix + std::to_string(n) + std::to_string(i));
        return k;
    }();
    return keys;
}

// The lines the game does not own: all but the header of the first "Form"
// section and the lines of that section that hold one of its keys. (The
// grammar is the file's own, written out again here on purpose.)
std::vector<std::string> foreignLines(const std::vector<std::string>& lines) {
    std::vector<std::string> foreign;
    bool seenForm = false, inForm = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view s = lines[i];
        if (i == 0 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
        s = trimmed(s);
        const std::size_t close = s.find(']');
        if (!s.empty() && s.front() == '[' && close != std::string_view::npos) {
            inForm = !seenForm && sameName(trimmed(s.substr(1, close - 1)), "Form");
            seenForm = seenForm || inForm;
            if (inForm) continue;
        } else if (inForm && !s.empty() && s.front() != ';' && s.front() != '#') {
            const std::size_t eq = s.find('=');
            bool ours = false;
            if (eq != std::string_view::npos)
                for (const std::string& key : gameKeys()) ours = ours || sameName(trimmed(s.substr(0, eq)), key);
            if (ours) continue;
        }
        foreign.push_back(lines[i]);
    }
    return foreign;
}

void checkForeignLinesKept(const std::string& before, const std::string& after) {
    const std::vector<std::string> beforeLines = linesOf(before);
    const std::vector<std::string> was = foreignLines(beforeLines);
    const std::vector<std::string> now = foreignLines(linesOf(after));
    if (was.size() != now.size()) failRoundTrip("lines the game does not own were lost or added");
    // A last line without a line end gets one (a '\r' too, in a CRLF file)
    // when lines are added after it.
    const bool openLast = !before.empty() && before.back() != '\n' && !was.empty() && was.back() == beforeLines.back();
    for (std::size_t i = 0; i < was.size(); ++i) {
        const bool mayGainCr = openLast && i + 1 == was.size();
        if (now[i] != was[i] && !(mayGainCr && now[i] == was[i] + "\r"))
            failRoundTrip("a line the game does not own changed");
    }
}

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Every setting gets another value; the quit writes them; read again they
// come back, and everything else in the file is as it was.
void checkRoundTrip(TJForm& g, const std::uint8_t* data, std::size_t size) {
    Values values(data, size);
    giveValues(g, values);
    const Written written = takeValues(g);
    platform::clearRecordedMessages();
    g.saveSettingsAndQuit();
    g.closing = 0;
    if (platform::recordedMessageCount() != 0) failRoundTrip(platform::recordedMessageText(0));

    g.board = quorvel::Board{};
    g.deals = quorvel::DealEngine{};
    g.readSettings();
    const Written read = takeValues(g);
    for (int i = 0; i < 4; ++i)
        if (read.flags[i] != written.flags[i]) failRoundTrip("an option flag");
    if (read.shape != written.shape) failRoundTrip("shape");
    if (read.gameSize != written.gameSize) failRoundTrip("nsize");
    for (int n = 0; n < 3; ++n)
        for (int i = 0; i < quorvel::kRecordLength; ++i)
            if (read.curr[n][i] != written.curr[n][i] || read.prev[n][i] != written.prev[n][i])
                failRoundTrip("a record value");
    if (read.track3 != written.track3) failRoundTrip("track3");
    checkForeignLinesKept(std::string(reinterpret_cast<const char*>(data), size), fileText(settingsFile));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc, (void)argv;
    platform::startHeadlessFrontEnd();
    platform::setScreenSize(1024, 768);
    // Every label repaint made without FormPaint is checked against FormPaint's.
    platform::setCheckingLabelRepaints(true);
    // Nothing is heard and no box waits for a click.
    platform::setSoundRecorder(true, nullptr);
    platform::setMessageRecorder(true);
    // Every input is saved, flushed to the disk: a folder in memory, where
    // there is one, spares the disk and makes the runs many times faster.
    char inMemory[] = "/dev/shm/quorvel-fuzz-settings-XXXXXX";
    char onDisk[] = "/tmp/quorvel-fuzz-settings-XXXXXX";
    const char* dir = ::mkdtemp(inMemory);
    if (dir == nullptr) dir = ::mkdtemp(onDisk);
    if (dir == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    settingsFolder = dir;
    settingsFile = settingsFolder + "/QUORVEL.DAT";
    std::atexit([] {
        ::unlink(settingsFile.c_str());
        // The player's records the quit writes beside it.
        for (const char* extension : {".stats", ".game"})
            ::unlink(quorvel::fileBeside(settingsFile, extension).c_str());
        ::rmdir(settingsFolder.c_str());
    });
    game = new TJForm(quorvel::GameOptions{settingsFile});
    // What is drawn is not looked at here: a canvas of no size draws nothing.
    game->Canvas.setSize(0, 0);
    return 0;
}

// What the constructor does from the settings on, on a new window's state.
void startFromSettings(TJForm& g) {
    g.board = quorvel::Board{};
    g.deals = quorvel::DealEngine{};
    quorvel::resetSequenceResume();
    g.deals.initDealTables(g.board);
    g.readSettings();
    g.board.setGameSize(g.board.gameSize);
    g.setUpSize();
    g.deals.loadCurrRecord(g.board.gameSize);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!writeSettings(data, size)) std::abort();
    TJForm& g = *game;
    startFromSettings(g);

    for (const std::uint8_t flag : {g.soundOn, g.hintsOn, g.spotsOn, g.autoOn})
        expectInRange(flag, 0, 1, "option flag", g.board.gameSize);
    expectInRange(g.shape, quorvel::kPyramids, quorvel::kCylinders, "shape", g.board.gameSize);
    expectInRange(g.board.gameSize, 3, 5, "nsize", g.board.gameSize);
    const int saved = g.board.gameSize;
    checkSetUpSize(g, saved);

    // Every size is set up in turn, as its button does, and deals once.
    for (const int n : {saved, saved == 5 ? 3 : saved + 1, saved == 3 ? 5 : saved - 1}) {
        if (n != saved) g.changeGameSize(n);
        checkSetUpSize(g, n);
        g.GoButtonClick();
        char why[128];
        if (!quorvel::checkBoardInvariants(g.board, why, sizeof why)) {
            std::fprintf(stderr, "settings fuzzer: the deal of size %d breaks the board: %s\n", n, why);
            std::abort();
        }
    }
    checkRoundTrip(g, data, size);
    return 0;
}
