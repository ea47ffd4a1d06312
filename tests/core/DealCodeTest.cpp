// Deal codes: every GO deal's code reads back to the values it was dealt
// from and deals the same board; every kind of bad code is refused, and no
// single slip of the pen turns one deal's code into another's.
#include <algorithm>
#include <cctype>
#include <string>

#include "core/DealCode.h"
#include "core/SolverSamples.h"
#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

CodedDeal codedDeal(int size, const std::int32_t* record) {
    CodedDeal deal{size, {}};
    std::copy_n(record, kRecordLength, deal.values);
    return deal;
}

::testing::AssertionResult sameDeal(const CodedDeal& a, const CodedDeal& b) {
    if (a.size == b.size && std::equal(a.values, a.values + kRecordLength, b.values))
        return ::testing::AssertionSuccess();
    auto text = [](const CodedDeal& d) {
        std::string t = std::to_string(d.size) + ":";
        for (const std::int32_t v : d.values) t += " " + std::to_string(v);
        return t;
    };
    return ::testing::AssertionFailure() << text(a) << " vs " << text(b);
}

// As a player would copy it by hand: small letters in groups of three.
std::string typedByHand(const std::string& code) {
    std::string typed = " ";
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 3 == 0) typed += i % 2 == 0 ? "-" : " - ";
        typed += static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    }
    return typed + "\n";
}

// GO after GO from a fresh installation's records, as the game deals them;
// the program-lifetime sequence values put back for the tests after it.
class GoSequence {
public:
    explicit GoSequence(int size) : size_(size), go_(size) {}
    ~GoSequence() { resetSequenceResume(); }
    GoSequence(const GoSequence&) = delete;
    GoSequence& operator=(const GoSequence&) = delete;

    // The next deal (GO always finds one).
    bool next() {
        board_ = &go_.next(values_);
        return true;
    }
    // The values the deal on the board was dealt from.
    CodedDeal dealt() const { return codedDeal(size_, values_); }
    const Board& board() const { return *board_; }

private:
    int size_;
    GoDealer go_;
    std::int32_t values_[kRecordLength] = {};
    const Board* board_ = nullptr;
};

std::string firstGoCode(int size) {
    GoSequence go(size);
    EXPECT_TRUE(go.next());
    return dealCode(go.dealt());
}

TEST(DealCode, TheFirstGoCodesStayAsPublished) {
    // Players keep and share codes: a change of the encoding breaks them.
    struct Published {
        CodedDeal deal;
        const char* code;
    };
    const Published firstGo[] = {
        {{3, {4, 16, 1, 2, 0, 0}}, "37YJD"},
        {{4, {62, 7776, 1, 0, 0, 5}}, "43MAR5FZF"},
        {{5, {362, 13824, 0, 0, 0, 5}}, "52Z6EJYU6UHUW"},
    };
    for (const Published& p : firstGo) {
        GoSequence go(p.deal.size);
        ASSERT_TRUE(go.next());
        EXPECT_TRUE(sameDeal(go.dealt(), p.deal));
        EXPECT_EQ(dealCode(p.deal), p.code);
    }
}

TEST(DealCode, TheFirst10000GoDealsOfEachSizeRoundTrip) {
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const int length = dealCodeLength(n);
        ASSERT_LE(length, kMaxDealCodeLength);
        GoSequence go(n);
        Game replayed(n);
        for (int deal = 0; deal < 10000; ++deal) {
            ASSERT_TRUE(go.next()) << "deal " << deal;
            const CodedDeal dealt = go.dealt();
            const std::string code = dealCode(dealt);
            ASSERT_EQ(static_cast<int>(code.size()), length) << "deal " << deal;
            for (const std::string& typed : {code, typedByHand(code)}) {
                const DealCodeReading read = readDealCode(typed);
                ASSERT_TRUE(read.ok()) << "deal " << deal << " '" << typed << "': " << read.why;
                ASSERT_TRUE(sameDeal(read.deal, dealt)) << "deal " << deal << " " << typed;
            }
            // The code's values deal the board GO dealt.
            replayed.deal(stateOf(readDealCode(code).deal.values));
            ASSERT_EQ(columnsText(replayed.board), columnsText(go.board())) << "deal " << deal << " " << code;
        }
    }
}

// The set-up keeps exactly the values a code can carry, so every saved
// record the game can deal from has a code, and no code names a value the
// game would correct.
TEST(DealCode, RangesAreWhatTheSizeSetUpKeeps) {
    for (int n = 3; n <= 5; ++n) {
        const DealValueRanges ranges = dealValueRanges(n);
        for (int v = 0; v < kRecordLength; ++v)
            for (const std::int32_t value : {ranges.low[v] - 1, ranges.low[v], ranges.high[v], ranges.high[v] + 1}) {
                Game g(n);
                std::int32_t* record = g.deals.sequence(n).savedCurr;
                std::copy_n(defaultCurrRecord(n), kRecordLength, record);
                g.deals.setUpSize(g.board);
                record[v] = value;
                g.deals.setUpSize(g.board);
                const bool kept = record[v] == value;
                const bool inRange = value >= ranges.low[v] && value <= ranges.high[v];
                EXPECT_EQ(kept, inRange) << "size " << n << " value " << v << " = " << value;
            }
    }
}

// Every corner of the value space, and one step past it.
TEST(DealCode, EveryValueAtTheEndsOfItsRange) {
    for (int n = 3; n <= 5; ++n) {
        const DealValueRanges ranges = dealValueRanges(n);
        for (int corner = 0; corner < 1 << kRecordLength; ++corner) {
            CodedDeal deal{n, {}};
            for (int v = 0; v < kRecordLength; ++v) deal.values[v] = corner >> v & 1 ? ranges.high[v] : ranges.low[v];
            const std::string code = dealCode(deal);
            ASSERT_EQ(static_cast<int>(code.size()), dealCodeLength(n)) << n << " corner " << corner;
            const DealCodeReading read = readDealCode(code);
            ASSERT_TRUE(read.ok()) << code << ": " << read.why;
            ASSERT_TRUE(sameDeal(read.deal, deal)) << code;
            for (int v = 0; v < kRecordLength; ++v) {
                CodedDeal beyond = deal;
                beyond.values[v] += corner >> v & 1 ? 1 : -1;
                EXPECT_EQ(dealCode(beyond), "") << n << " value " << v << " = " << beyond.values[v];
            }
        }
        EXPECT_EQ(dealCode(CodedDeal{n == 3 ? 6 : 2, {0, 1, 0, 0, 0, 0}}), "");
    }
    EXPECT_EQ(dealCodeLength(3), 5);
    EXPECT_EQ(dealCodeLength(4), 9);
    EXPECT_EQ(dealCodeLength(5), 13);
    EXPECT_EQ(dealCodeLength(6), 0);
}

// A code with the given number letters and whichever check letter makes
// it well formed.
std::string withCheckLetter(const std::string& withoutCheck) {
    for (const char check : std::string_view("23456789ABCDEFGHJKMNPQRSTUVWXYZ")) {
        const std::string code = withoutCheck + check;
        if (readDealCode(code).problem != DealCodeProblem::kMistyped) return code;
    }
    ADD_FAILURE() << "no check letter fits " << withoutCheck;
    return withoutCheck;
}

struct BadCode {
    const char* name;
    std::string text;
    DealCodeProblem problem;
    const char* why;  // part of the message
};

TEST(DealCode, EveryKindOfBadCodeIsRefusedWithItsReason) {
    const std::string code4 = firstGoCode(4);
    std::string mistyped = code4;
    mistyped[3] = mistyped[3] == 'A' ? 'B' : 'A';
    std::string swapped = code4;
    std::swap(swapped[2], swapped[5]);
    if (swapped == code4) std::swap(swapped[1], swapped[2]);
    const BadCode cases[] = {
        {"Empty", "", DealCodeProblem::kEmpty, "empty"},
        {"OnlySeparators", " - -\t", DealCodeProblem::kEmpty, "empty"},
        {"TooLong", std::string(17, '4'), DealCodeProblem::kTooLong, "at most 16 letters; this one has 17"},
        {"LetterO", "4ABCOEFGH", DealCodeProblem::kBadLetter, "'O' is no letter"},
        {"DigitZero", "4ABC0EFGH", DealCodeProblem::kBadLetter, "'0' is no letter"},
        {"DigitOne", "41BCDEFGH", DealCodeProblem::kBadLetter, "'1'"},
        {"SmallL", "4ABCDEFGl", DealCodeProblem::kBadLetter, "'l'"},
        {"LetterI", "4IBCDEFGH", DealCodeProblem::kBadLetter, "'I'"},
        {"Punctuation", "4AB.DEFGH", DealCodeProblem::kBadLetter, "'.'"},
        {"Quote", "4AB\"DEFGH", DealCodeProblem::kBadLetter, "a character is no letter"},
        {"NotAscii", "4AB\xc3\xa9" "EFGH", DealCodeProblem::kBadLetter, "a character is no letter"},
        {"SizeTwo", "2ABCDEFGH", DealCodeProblem::kBadSize, "starts with '2'"},
        {"SizeSix", "6ABCDEFGH", DealCodeProblem::kBadSize, "starts with '6'"},
        {"SizeLetter", "ZABCDEFGH", DealCodeProblem::kBadSize, "3, 4 or 5"},
        {"OneLetterShort", code4.substr(0, 8), DealCodeProblem::kWrongLength, "size 4 has 9 letters; this one has 8"},
        {"OneLetterTooMany", code4 + "A", DealCodeProblem::kWrongLength, "this one has 10"},
        {"SizeThreeLong", "3" + code4.substr(1), DealCodeProblem::kWrongLength, "size 3 has 5 letters"},
        {"SizeFiveShort", "5" + code4.substr(1), DealCodeProblem::kWrongLength, "size 5 has 13 letters"},
        {"MistypedLetter", mistyped, DealCodeProblem::kMistyped, "mistyped"},
        {"SwappedLetters", swapped, DealCodeProblem::kMistyped, "mistyped"},
        {"Size3PastItsDeals", withCheckLetter("3ZZZ"), DealCodeProblem::kOutOfRange, "no deal of size 3"},
        {"Size4PastItsDeals", withCheckLetter("4ZZZZZZZ"), DealCodeProblem::kOutOfRange, "no deal of size 4"},
        {"Size5PastItsDeals", withCheckLetter("5ZZZZZZZZZZZ"), DealCodeProblem::kOutOfRange, "no deal of size 5"},
    };
    for (const BadCode& c : cases) {
        SCOPED_TRACE(c.name);
        const DealCodeReading read = readDealCode(c.text);
        EXPECT_FALSE(read.ok());
        EXPECT_EQ(static_cast<int>(read.problem), static_cast<int>(c.problem)) << read.why;
        EXPECT_NE(read.why.find(c.why), std::string::npos) << read.why;
    }
}

// One letter changed to any other, or any two different letters swapped:
// refused every time, never read as some other deal.
TEST(DealCode, NoSingleSlipNamesAnotherDeal) {
    const std::string_view alphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
    for (int n = 3; n <= 5; ++n) {
        const std::string code = firstGoCode(n);
        for (std::size_t p = 0; p < code.size(); ++p)
            for (const char letter : alphabet) {
                if (letter == code[p]) continue;
                std::string slip = code;
                slip[p] = letter;
                EXPECT_FALSE(readDealCode(slip).ok()) << code << " -> " << slip;
            }
        for (std::size_t p = 0; p < code.size(); ++p)
            for (std::size_t q = p + 1; q < code.size(); ++q) {
                if (code[p] == code[q]) continue;
                std::string slip = code;
                std::swap(slip[p], slip[q]);
                EXPECT_FALSE(readDealCode(slip).ok()) << code << " -> " << slip;
            }
    }
}

}  // namespace
}  // namespace quorvel::test
