// Deal codes: the six values as one mixed-radix number, each value's radix
// the width of its range for the size, so that every code of the right
// length and check letter names a deal and no two deals share a code.
#include "core/DealCode.h"

#include <cctype>
#include <utility>

namespace quorvel {

namespace {

// Digits and capitals without 0, 1, I, L and O: 31 letters, a prime, which
// the check letter relies on.
constexpr std::string_view kAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
constexpr std::uint64_t kBase = 31;
static_assert(kAlphabet.size() == kBase);

bool isGameSize(int size) { return size >= 3 && size <= 5; }

// Pasted codes often come with the separators a player writes between
// groups, or with the line's end.
bool isSeparator(char c) { return c == ' ' || c == '-' || c == '\t' || c == '\n' || c == '\r'; }

int letterValue(char c) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::size_t at = kAlphabet.find(upper);
    return at == std::string_view::npos ? -1 : static_cast<int>(at);
}

std::uint64_t radixOf(const DealValueRanges& ranges, int value) {
    return static_cast<std::uint64_t>(ranges.high[value] - ranges.low[value]) + 1;
}

std::uint64_t dealsOfSize(const DealValueRanges& ranges) {
    std::uint64_t deals = 1;
    for (int v = 0; v < kRecordLength; ++v) deals *= radixOf(ranges, v);
    return deals;
}

int numberLength(std::uint64_t deals) {
    int letters = 0;
    for (std::uint64_t reach = 1; reach < deals; reach *= kBase) ++letters;
    return letters;
}

// The letters weighted by their distance from the code's end, the check
// letter (the last) by 1. The weights are distinct and below 31, so one
// letter changed, or any two letters swapped, changes the sum modulo 31.
std::uint64_t weightedSum(const int* letters, int count, int codeLength) {
    std::uint64_t sum = 0;
    for (int p = 0; p < count; ++p)
        sum += static_cast<std::uint64_t>(codeLength - p) * static_cast<std::uint64_t>(letters[p]);
    return sum;
}

DealCodeReading refused(DealCodeProblem problem, std::string why) {
    return DealCodeReading{problem, CodedDeal{}, std::move(why)};
}

// The character as the player typed it, when it can be shown inside quotes.
std::string shown(char c) {
    const bool plain = std::isgraph(static_cast<unsigned char>(c)) && c != '"' && c != '\'' && c != '\\';
    return plain ? std::string{'\'', c, '\''} : std::string("a character");
}

}  // namespace

DealValueRanges dealValueRanges(int size) {
    DealValueRanges ranges{};
    if (!isGameSize(size)) return ranges;
    Board board{};
    board.setGameSize(size);
    DealEngine engine{};
    engine.setUpSize(board);
    // A layout number equal to layoutCount passes the set-up and deals a
    // board of its own, so it has a code too.
    const std::int32_t high[kRecordLength] = {engine.sequence(size).layoutCount, engine.dealCount, size - 1,
                                              engine.colourTurnMax, size, engine.kindShuffleMax};
    for (int v = 0; v < kRecordLength; ++v) {
        ranges.low[v] = v == kDealCounter ? 1 : 0;
        ranges.high[v] = high[v];
    }
    return ranges;
}

int dealCodeLength(int size) {
    if (!isGameSize(size)) return 0;
    return 2 + numberLength(dealsOfSize(dealValueRanges(size)));
}

std::string dealCode(const CodedDeal& deal) {
    if (!isGameSize(deal.size)) return {};
    const DealValueRanges ranges = dealValueRanges(deal.size);
    std::uint64_t number = 0;
    for (int v = 0; v < kRecordLength; ++v) {
        const std::int32_t value = deal.values[v];
        if (value < ranges.low[v] || value > ranges.high[v]) return {};
        number = number * radixOf(ranges, v) + static_cast<std::uint64_t>(value - ranges.low[v]);
    }

    const int length = dealCodeLength(deal.size);
    int letters[kMaxDealCodeLength];
    letters[0] = letterValue(static_cast<char>('0' + deal.size));
    for (int p = length - 2; p >= 1; --p) {
        letters[p] = static_cast<int>(number % kBase);
        number /= kBase;
    }
    letters[length - 1] = static_cast<int>((kBase - weightedSum(letters, length - 1, length) % kBase) % kBase);

    std::string code(static_cast<std::size_t>(length), ' ');
    for (int p = 0; p < length; ++p)
        code[static_cast<std::size_t>(p)] = kAlphabet[static_cast<std::size_t>(letters[p])];
    return code;
}

DealCodeReading readDealCode(std::string_view text) {
    char typed[kMaxDealCodeLength];
    int length = 0;
    for (const char c : text) {
        if (isSeparator(c)) continue;
        if (length < kMaxDealCodeLength) typed[length] = c;
        ++length;
    }
    if (length == 0) return refused(DealCodeProblem::kEmpty, "The code is empty.");
    if (length > kMaxDealCodeLength)
        return refused(DealCodeProblem::kTooLong, "A deal code has at most " + std::to_string(kMaxDealCodeLength) +
                                                      " letters; this one has " + std::to_string(length) + ".");

    int letters[kMaxDealCodeLength];
    for (int p = 0; p < length; ++p) {
        letters[p] = letterValue(typed[p]);
        if (letters[p] < 0)
            return refused(DealCodeProblem::kBadLetter,
                           shown(typed[p]) + " is no letter of a deal code (codes leave out 0, 1, I, L and O).");
    }

    const int size = static_cast<int>(kAlphabet[static_cast<std::size_t>(letters[0])]) - '0';
    if (!isGameSize(size))
        return refused(DealCodeProblem::kBadSize,
                       "A deal code starts with its size, 3, 4 or 5; this one starts with " + shown(typed[0]) + ".");
    const int expected = dealCodeLength(size);
    if (length != expected)
        return refused(DealCodeProblem::kWrongLength, "A code of size " + std::to_string(size) + " has " +
                                                          std::to_string(expected) + " letters; this one has " +
                                                          std::to_string(length) + ".");
    if (weightedSum(letters, length, length) % kBase != 0)
        return refused(DealCodeProblem::kMistyped,
                       "The code has a mistyped or swapped letter: its check letter does not match.");

    std::uint64_t number = 0;
    for (int p = 1; p < length - 1; ++p) number = number * kBase + static_cast<std::uint64_t>(letters[p]);
    const DealValueRanges ranges = dealValueRanges(size);
    if (number >= dealsOfSize(ranges))
        return refused(DealCodeProblem::kOutOfRange,
                       "The code names no deal of size " + std::to_string(size) + ": its values are out of range.");

    DealCodeReading reading{DealCodeProblem::kNone, CodedDeal{size, {}}, {}};
    for (int v = kRecordLength - 1; v >= 0; --v) {
        const std::uint64_t radix = radixOf(ranges, v);
        reading.deal.values[v] = ranges.low[v] + static_cast<std::int32_t>(number % radix);
        number /= radix;
    }
    return reading;
}

}  // namespace quorvel
