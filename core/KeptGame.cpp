/*
 * Turns a history of positions into text and back. Writing picks a window of the history round the
 * present position, puts the deal in front once, and renumbers the present index to count from the
 * window's start. Reading runs the same sequence line by line and stops at the first line that
 * does not fit. Writer and reader must keep the same keys in the same order, since FieldReader
 * takes words strictly in turn.
 */
#include "core/KeptGame.h"

#include <algorithm>

#include "core/DealCode.h"
#include "core/FieldReader.h"
#include "core/PositionText.h"

namespace quorvel {

namespace {

constexpr std::string_view kHeader = "quorvel-game 1";
constexpr const char* kValueKeys[kRecordValues] = {"layout", "counter", "rotation", "turn", "shift", "shuffle"};
constexpr int kMostFree = kMaxSizes * kMaxColours;

void writeField(std::string& text, const char* key, std::int32_t value) {
    // A field that starts a line gets no space before it, as FieldReader refuses a leading one.
    if (!text.empty() && text.back() != '\n') text += ' ';
    text += key;
    text += '=';
    text += std::to_string(value);
}

void writeShown(std::string& text, const PlaySnapshot& s) {
    writeField(text, "offered", s.sweepOffered);
    writeField(text, "quick", s.quickStartOffered);
    writeField(text, "searched", s.dealSearched);
    writeField(text, "playing", s.inProgress);
    writeField(text, "free", s.shown.freeCount);
    writeField(text, "hint", s.shown.hintBar);
    writeField(text, "sweep", s.shown.sweepOffer);
    writeField(text, "win", s.shown.win);
    text += '\n';
}

bool readFlag(FieldReader& reader, const char* key, std::uint8_t& out) {
    std::int32_t v = 0;
    if (!reader.field(key, 0, 1, v)) return false;
    out = std::uint8_t(v);
    return true;
}

// The board of s must already be read, because the win test looks at it. Results of the single
// reads are ignored: a failure sticks in the reader and done() reports it.
bool readShown(std::string_view line, PlaySnapshot& s) {
    FieldReader reader(line);
    std::int32_t win = 0;
    readFlag(reader, "offered", s.sweepOffered);
    readFlag(reader, "quick", s.quickStartOffered);
    readFlag(reader, "searched", s.dealSearched);
    readFlag(reader, "playing", s.inProgress);
    reader.field("free", -1, kMostFree, s.shown.freeCount);
    readFlag(reader, "hint", s.shown.hintBar);
    readFlag(reader, "sweep", s.shown.sweepOffer);
    reader.field("win", 0, 2, win);
    s.shown.win = std::uint8_t(win);
    // A banner only over an empty board, and a game still played has none.
    return reader.done() && (win == 0 || s.board.cleared()) && !(win != 0 && s.inProgress);
}

bool readDeal(std::string_view line, DealIdentity& deal, std::int32_t& present, std::int32_t& count) {
    FieldReader reader(line);
    deal.size = 3;  // kept when the field is not read: every read after it fails then
    reader.field("deal", 3, 5, deal.size);
    const DealValueRanges ranges = dealValueRanges(deal.size);
    // The ranges depend on the size, so the size has to be read first.
    for (int v = 0; v < kRecordValues; ++v) reader.field(kValueKeys[v], ranges.low[v], ranges.high[v], deal.values[v]);
    reader.field("present", 0, kMaxKeptPositions - 1, present);
    reader.field("positions", 1, kMaxKeptPositions, count);
    return reader.done() && present < count;
}

}  // namespace

std::string keptGameToText(const std::vector<PlaySnapshot>& positions, int present) {
    if (present < 0 || present >= int(positions.size())) return {};
    // The steps nearest the present one: most of the room for undo, and
    // what redo leaves unused too.
    const int count = int(positions.size());
    // With a limit of 4000, up to 3000 steps before the present are kept. For 5000 positions and
    // present 3500 the window is 500 to 4499; for present 4500 it is pulled back to 1000, so it
    // ends at the last position. A history under the limit gives a negative start, raised to 0.
    const int first = std::max(0, std::min(present - (kMaxKeptPositions - kMaxKeptPositions / 4),
                                           count - kMaxKeptPositions));
    const int end = std::min(count, first + kMaxKeptPositions);
    const DealIdentity& deal = positions[std::size_t(present)].deal;
    std::string text(kHeader);
    text += '\n';
    writeField(text, "deal", deal.size);
    for (int v = 0; v < kRecordValues; ++v) writeField(text, kValueKeys[v], deal.values[v]);
    writeField(text, "present", present - first);
    writeField(text, "positions", end - first);
    text += '\n';
    for (int i = first; i < end; ++i) {
        const PlaySnapshot& s = positions[std::size_t(i)];
        text += positionToText(s.board);
        text += '\n';
        writeShown(text, s);
    }
    return text;
}

bool keptGameFromText(std::string_view text, KeptGame& out) {
    std::string_view line;
    if (!nextLine(text, line) || line != kHeader) return false;
    DealIdentity deal{};
    std::int32_t present = 0, count = 0;
    if (!nextLine(text, line) || !readDeal(line, deal, present, count)) return false;
    // Filled apart from out, so a text refused halfway leaves the caller's game unchanged.
    KeptGame read;
    read.positions.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        PlaySnapshot s{};
        s.deal = deal;
        if (!nextLine(text, line) || !positionFromText(line, s.board) || s.board.gameSize != deal.size) return false;
        if (!nextLine(text, line) || !readShown(line, s)) return false;
        read.positions.push_back(s);
    }
    // Text left after the counted positions refuses the whole. The index is in range because
    // readDeal made sure that present is below count.
    if (!text.empty() || !read.positions[std::size_t(present)].inProgress) return false;
    read.present = present;
    out = std::move(read);
    return true;
}

}  // namespace quorvel
