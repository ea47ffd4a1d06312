#pragma once
// A deal's code: the size and the six sequence values it was dealt from,
// written so that a player can read it out, type it elsewhere and get the
// same board. The code is the size's digit, the six values as one
// mixed-radix number in a 31-letter alphabet, and a check letter. The
// alphabet leaves out the look-alikes 0 O 1 I L; reading ignores case,
// spaces and dashes, so "4ABC-DEF-GH" and "4abcdefgh" are one code, and a
// front end may show a code in groups.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DealEngine.h"
#include "core/PlayEvents.h"

namespace quorvel {

constexpr int kMaxDealCodeLength = 16;

// What a code carries: the deal's identity, its values in record order
// (layoutNumber, dealCounter, sizeRotation, colourTurn, columnShift,
// kindShuffle).
using CodedDeal = DealIdentity;

// The range each value is brought into when its size is set up; a code can
// carry every value in these ranges and no other.
struct DealValueRanges {
    std::int32_t low[kRecordLength];
    std::int32_t high[kRecordLength];
};
DealValueRanges dealValueRanges(int size);

// Letters of a size's code, size digit and check letter included: 5, 9 and
// 13 for sizes 3, 4 and 5; 0 for any other size.
int dealCodeLength(int size);

// The code in capitals, without dashes; empty when the size is not 3, 4 or
// 5 or a value is out of its range (no deal has such a code).
std::string dealCode(const CodedDeal& deal);

enum class DealCodeProblem : std::uint8_t {
    kNone,
    kEmpty,        // nothing but spaces and dashes
    kTooLong,      // more letters than any code has
    kBadLetter,    // a character outside the alphabet
    kBadSize,      // the first letter is not 3, 4 or 5
    kWrongLength,  // not as many letters as a code of its size has
    kMistyped,     // the check letter does not match the others
    kOutOfRange,   // well formed, but the number names no deal of the size
};

struct DealCodeReading {
    DealCodeProblem problem;
    CodedDeal deal;   // meaningful only when the code was read
    std::string why;  // for the player; empty when the code was read

    bool ok() const { return problem == DealCodeProblem::kNone; }
};

DealCodeReading readDealCode(std::string_view text);

}  // namespace quorvel
