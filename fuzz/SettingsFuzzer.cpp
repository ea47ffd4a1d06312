// Any bytes as the settings file: the game window reads it as at start-up,
// every option comes out as the reading rules allow, and every size's
// records lie in their ranges once that size is set up, so that a deal can
// be made from them. A failed check aborts with what was wrong.
//
// One game window serves every input (making one costs more than all the
// rest): its state is put back to a new window's and the constructor's
// steps from the reading on are taken again.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DealEngine.h"
#include "game/QuorvelUnit.h"
#include "platform/Application.h"
#include "headless/Recorders.h"
#include "platform/Sound.h"

namespace {

using quorvel::TJForm;

std::string settingsFile;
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    (void)argc;
    static int qtArgc = 1;
    platform::initializeApplication(qtArgc, *argv, true);
    platform::setScreenSize(1024, 768);
    // Nothing is heard and no box waits for a click.
    platform::setSoundRecorder(true, nullptr);
    platform::setMessageRecorder(true);
    char dir[] = "/tmp/quorvel-fuzz-settings-XXXXXX";
    if (::mkdtemp(dir) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    settingsFile = std::string(dir) + "/QUORVEL.DAT";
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
    return 0;
}
