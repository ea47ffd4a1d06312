// Any bytes as one of the player's files (the statistics, a kept game):
// reading either gives no record or one that fits together, never a crash;
// a record read is written back as a text that reads as the same record.
// A failed check aborts with what was wrong.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/KeptGame.h"
#include "core/PositionText.h"
#include "core/Statistics.h"

namespace {

void expect(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "records fuzzer: %s\n", what);
    std::abort();
}

void statistics(std::string_view text) {
    quorvel::Statistics read;
    if (!quorvel::Statistics::fromText(text, read)) return;
    quorvel::Statistics again;
    expect(quorvel::Statistics::fromText(read.toText(), again) && again == read, "statistics do not read back");
}

void keptGame(std::string_view text) {
    quorvel::KeptGame read;
    if (!quorvel::keptGameFromText(text, read)) return;
    expect(read.present >= 0 && read.present < int(read.positions.size()), "the present position is not one of them");
    char why[128] = {};
    for (const quorvel::PlaySnapshot& s : read.positions)
        expect(quorvel::checkBoardInvariants(s.board, why, sizeof why), why);
    const std::string written = quorvel::keptGameToText(read.positions, read.present);
    quorvel::KeptGame again;
    expect(quorvel::keptGameFromText(written, again) && quorvel::keptGameToText(again.positions, again.present) == written,
           "a kept game does not read back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    statistics(text);
    keptGame(text);
    return 0;
}
