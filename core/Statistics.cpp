/*
 * Counts plays, wins, streaks and undos per size from the events of play, and writes and reads
 * them as text. Each event goes to the figures of the deal on the board, and is dropped when there
 * is none. The deal's played and won flags make repeated events count once, so they are saved with
 * the figures. Reading accepts a text only if figures and deal could have come from play.
 */
#include "core/Statistics.h"

#include <algorithm>
#include <limits>

#include "core/FieldReader.h"

namespace quorvel {

namespace {

constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
constexpr std::string_view kHeader = "quorvel-statistics 1";

bool isGameSize(int size) { return size >= 3 && size <= 5; }

void countOne(std::int32_t& count) {
    if (count < kMost) ++count;
}

void writeField(std::string& text, const char* key, std::int32_t value) {
    text += ' ';
    text += key;
    text += '=';
    text += std::to_string(value);
}

// What play can produce: each deal is won once and counted played first,
// and a streak is made of wins.
bool fitsTogether(const SizeStatistics& s) {
    // Played 5, won 3, streak 2 and bestStreak 3 pass; a bestStreak of 4 fails, as it would need
    // four wins. The last test ties fewestMoves to won: it is negative exactly while there is no
    // win.
    return s.won <= s.played && s.sweepWins <= s.won && s.streak <= s.bestStreak && s.bestStreak <= s.won &&
           (s.won == 0) == (s.fewestMoves < 0);
}

bool readSize(std::string_view line, int size, SizeStatistics& s) {
    FieldReader reader(line);
    std::int32_t named = 0;
    std::string_view fewest;
    // The range is the one size expected, so the size lines must come in order.
    reader.field("size", size, size, named);
    reader.field("played", 0, kMost, s.played);
    reader.field("won", 0, kMost, s.won);
    reader.field("sweepWins", 0, kMost, s.sweepWins);
    reader.field("streak", 0, kMost, s.streak);
    reader.field("bestStreak", 0, kMost, s.bestStreak);
    // Taken as text because it may be the word none. A written -1 is refused below, where numbers
    // start at 0.
    reader.field("fewestMoves", fewest);
    reader.field("undos", 0, kMost, s.undos);
    if (!reader.done()) return false;
    if (fewest == "none")
        s.fewestMoves = -1;
    else if (!parseNumber(fewest, 0, kMost, s.fewestMoves))
        return false;
    return fitsTogether(s);
}

}  // namespace

const SizeStatistics& Statistics::of(int size) const {
    static const SizeStatistics kNone{};
    return isGameSize(size) ? sizes_[size - 3] : kNone;
}

// The index is in range because deal_.size is only ever 0 or 3 to 5: dealStarted turns other sizes
// into 0, and fromText refuses them.
SizeStatistics* Statistics::present() { return deal_.size == 0 ? nullptr : &sizes_[deal_.size - 3]; }

void Statistics::markPlayed() {
    SizeStatistics* s = present();
    if (s == nullptr || deal_.played) return;
    deal_.played = true;
    countOne(s->played);
}

void Statistics::dealStarted(int size) {
    // The old deal must be closed while deal_ still describes it, since its flags decide whether
    // the streak ends.
    if (deal_.size != 0) gameAbandoned(AbandonReason::kNewDeal);
    deal_ = PresentDeal{isGameSize(size) ? size : 0, false, false};
}

void Statistics::moveMade() { markPlayed(); }

void Statistics::blocksSentUp() { markPlayed(); }

void Statistics::undoUsed() {
    if (SizeStatistics* s = present()) countOne(s->undos);
}

void Statistics::gameWon(bool bySweep, std::int32_t moves) {
    SizeStatistics* s = present();
    if (s == nullptr || deal_.won) return;
    // Counts the deal as played even if no action was reported before the win, which keeps won
    // from exceeding played.
    markPlayed();
    deal_.won = true;
    countOne(s->won);
    if (bySweep) countOne(s->sweepWins);
    countOne(s->streak);
    // Must follow the count of the streak: with streak and best both at 2, this win makes both 3.
    s->bestStreak = std::max(s->bestStreak, s->streak);
    // A negative count stored as the fewest would read as no win yet, so it is raised to 0.
    moves = std::max(moves, 0);
    if (s->fewestMoves < 0 || moves < s->fewestMoves) s->fewestMoves = moves;
}

void Statistics::gameAbandoned(AbandonReason reason) {
    // The game quit is kept to be continued: still on the board.
    if (reason == AbandonReason::kQuit) return;
    SizeStatistics* s = present();
    if (s == nullptr) return;
    // A deal left before its first action does not touch the streak, nor does one already won.
    // Clearing deal_ afterwards makes later events do nothing until the next deal starts.
    if (deal_.played && !deal_.won) s->streak = 0;
    deal_ = PresentDeal{};
}

std::string Statistics::toText() const {
    std::string text(kHeader);
    text += '\n';
    for (int size = 3; size <= 5; ++size) {
        const SizeStatistics& s = of(size);
        text += "size=" + std::to_string(size);
        writeField(text, "played", s.played);
        writeField(text, "won", s.won);
        writeField(text, "sweepWins", s.sweepWins);
        writeField(text, "streak", s.streak);
        writeField(text, "bestStreak", s.bestStreak);
        text += s.fewestMoves < 0 ? std::string(" fewestMoves=none") : " fewestMoves=" + std::to_string(s.fewestMoves);
        writeField(text, "undos", s.undos);
        text += '\n';
    }
    if (deal_.size == 0) {
        text += "deal=none\n";
    } else {
        text += "deal=" + std::to_string(deal_.size);
        // The flag is written as 0 or 1, the only values fromText takes, giving for example
        // "deal=4 played=1 won=0".
        writeField(text, "played", deal_.played);
        writeField(text, "won", deal_.won);
        text += '\n';
    }
    return text;
}

bool Statistics::fromText(std::string_view text, Statistics& out) {
    // Everything is read into a local object and copied to out at the end, so a failure at any
    // line leaves out untouched.
    Statistics read;
    std::string_view line;
    if (!nextLine(text, line) || line != kHeader) return false;
    for (int size = 3; size <= 5; ++size)
        if (!nextLine(text, line) || !readSize(line, size, read.sizes_[size - 3])) return false;

    // The deal line must be the last one; any text after it refuses the whole.
    if (!nextLine(text, line) || !text.empty()) return false;
    if (line != "deal=none") {
        FieldReader reader(line);
        std::int32_t played = 0;
        std::int32_t won = 0;
        reader.field("deal", 3, 5, read.deal_.size);
        reader.field("played", 0, 1, played);
        reader.field("won", 0, 1, won);
        if (!reader.done() || won > played) return false;
        read.deal_.played = played != 0;
        read.deal_.won = won != 0;
        // The deal on the board is among the size's figures.
        const SizeStatistics& s = read.of(read.deal_.size);
        // A played deal of size 4 needs a played count of at least 1 for that size, and a won deal
        // likewise a win.
        if (s.played < played || s.won < won) return false;
    }
    out = read;
    return true;
}

}  // namespace quorvel
