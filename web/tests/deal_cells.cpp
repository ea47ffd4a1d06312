// Reads records "N L C R T S K" (game size, then the six sequence values),
// one a line, from standard input, and prints for each the board that the
// deal code builds from it: one JSON line of the columns in play, bottom up,
// each block as [size, colour, nextUp]. The same board as the `cells` of the
// desktop driver's dump after its `deal` command.
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

#include "core/DealEngine.h"
#include "core/Board.h"

using namespace quorvel;

namespace {

bool inRange(long long v, long long low, long long high) { return v >= low && v <= high; }

// The ranges that the size set-up brings each value into; a record outside
// them is refused, as the desktop driver refuses it.
bool recordInRange(const DealEngine& e, int n, const long long* v) {
    return inRange(v[0], 0, e.sequence(n).layoutCount) && inRange(v[1], 1, e.dealCount) &&
           inRange(v[2], 0, n - 1) && inRange(v[3], 0, e.colourTurnMax) && inRange(v[4], 0, n) &&
           inRange(v[5], 0, e.kindShuffleMax);
}

std::string cellsJson(const Board& b) {
    std::string out = "[";
    for (int c = 0; c < b.columnCount; ++c) {
        out += c ? ", [" : "[";
        for (int r = 0; r <= b.columnTop[c] && r < kMaxRows; ++r) {
            const Cell& cell = b.cells[c][r];
            if (r) out += ", ";
            out += "[" + std::to_string(cell.size) + ", " + std::to_string(cell.colour) + ", " +
                   (cell.nextUp ? "true" : "false") + "]";
        }
        out += "]";
    }
    return out + "]";
}

}  // namespace

int main() {
    std::string line;
    int status = 0;
    while (std::getline(std::cin, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        long long n = 0, v[kRecordLength] = {};
        in >> n;
        for (long long& x : v) in >> x;
        std::string rest;
        if (!in || (in >> rest) || n < 3 || n > 5) {
            std::printf("{\"error\": \"not a record\"}\n");
            status = 1;
            continue;
        }
        // A fresh engine and board for every record, as the driver has before `start`.
        Board board{};
        DealEngine deals{};
        board.setGameSize(int(n));
        deals.initDealTables(board);
        deals.setUpSize(board);
        if (!recordInRange(deals, int(n), v)) {
            std::printf("{\"error\": \"out of range\"}\n");
            status = 1;
            continue;
        }
        std::int32_t record[kRecordLength];
        for (int i = 0; i < kRecordLength; ++i) record[i] = std::int32_t(v[i]);
        deals.loadRecord(int(n), record);
        deals.initDealTables(board);
        if (!deals.makeLayout(board)) {
            std::printf("{\"error\": \"no arrangements\"}\n");
            status = 1;
            continue;
        }
        deals.buildDeal(board);
        std::printf("%s\n", cellsJson(board).c_str());
    }
    return status;
}
