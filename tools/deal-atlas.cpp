// The deal atlas: the solver over the first 10,000 deals of each size as GO
// deals them from a fresh installation's records, written as a page for
// players: how many deals can be won, in how few moves, and the hardest.
//
//   deal-atlas [OUTPUT.md] [DEALS]
//
// Writes docs/deal-atlas.md by default; DEALS (10,000) is per size.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/DealCode.h"
#include "core/Solver.h"
#include "core/SolverSamples.h"

namespace {

using namespace quorvel;

// How the atlas names a deal: its code (the size and the six sequence
// values it was dealt from, which is all a deal is), as `quorvel --deal`
// and the player's bar take it.
std::string dealName(int size, const std::int32_t* values) {
    // The code also serves as the deal's identity: the count of different deals, firstGo and the
    // list of the hardest all compare names, so equal deals must get equal names.
    CodedDeal deal{};
    deal.size = size;
    for (int i = 0; i < kRecordLength; ++i) deal.values[i] = values[i];
    return dealCode(deal);
}

// One deal solved under both settings of automatic moves. The number is its place in the dealing
// order, until writeHardest changes it in its own copy.
struct DealResult {
    int number;  // 1: the first GO
    std::string name;
    int fewestOn, fewestOff;  // -1: cannot be won
    std::uint64_t positions;  // met by the solver, automatic moves on
    bool answeredOn, answeredOff;
};

struct SizeSurvey {
    int size;
    std::vector<DealResult> deals;
};

// A negative fewestMoves is an answer only together with the verdict kLost. A solver that ran out
// of room has given none, whatever its other fields say.
bool answered(const SolverAnswer& a) {
    return !a.outOfRoom && (a.verdict == SolverVerdict::kLost || a.fewestMoves >= 0);
}

// The dealer carries its state from one call to the next, so deals must be drawn in order, one per
// turn, for i to be the GO number. A fresh dealer for each size starts its sequence at the first
// GO.
SizeSurvey survey(Solver& solver, int size, int count) {
    SizeSurvey s{size, {}};
    GoDealer dealer(size);
    for (int i = 1; i <= count; ++i) {
        std::int32_t values[kRecordLength];
        // One call gives both the board and the values it was dealt from, so the name made below
        // belongs to the board being solved.
        const Board deal = dealer.next(values);
        // The same board is solved twice, so any difference between the two answers comes from the
        // setting alone.
        const SolverAnswer on = solver.solve(deal, true);
        const SolverAnswer off = solver.solve(deal, false);
        s.deals.push_back({i, dealName(size, values), on.fewestMoves, off.fewestMoves, on.positions, answered(on),
                           answered(off)});
    }
    return s;
}

// The 100.0 makes the division a floating one: 1 of 3 gives 33.33 %. A whole of zero gives 0.00 %
// instead of dividing by it.
std::string percent(int part, int whole) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f %%", whole > 0 ? 100.0 * part / whole : 0.0);
    return text;
}

// The format must take exactly one double, and text beyond 31 characters is cut off.
std::string number(double v, const char* format = "%.2f") {
    char text[32];
    std::snprintf(text, sizeof text, format, v);
    return text;
}

// Takes a plain function pointer, so the tests passed to it must be lambdas that capture nothing.
int countIf(const SizeSurvey& s, bool (*test)(const DealResult&)) {
    return int(std::count_if(s.deals.begin(), s.deals.end(), test));
}

// Leaves out deals with a negative count and sorts the rest, so that callers can read the median
// and the largest by position. The result is empty when no deal is left.
std::vector<int> fewestOn(const SizeSurvey& s) {
    std::vector<int> v;
    for (const DealResult& d : s.deals)
        if (d.fewestOn >= 0) v.push_back(d.fewestOn);
    std::sort(v.begin(), v.end());
    return v;
}

// The heading is fixed, so the surveys must come in the order 3, 4, 5 for the cells to stand under
// the right size.
void writeHeadline(std::FILE* out, const std::vector<SizeSurvey>& surveys) {
    std::fprintf(out, "| | size 3 | size 4 | size 5 |\n|---|---|---|---|\n");
    // Calls cellOf once per survey for one line of the table. The string it returns lives until
    // fprintf is done, so its c_str() can be passed directly.
    auto row = [&](const char* name, auto cellOf) {
        std::fprintf(out, "| %s |", name);
        for (const SizeSurvey& s : surveys) std::fprintf(out, " %s |", cellOf(s).c_str());
        std::fprintf(out, "\n");
    };
    row("deals", [](const SizeSurvey& s) { return std::to_string(s.deals.size()); });
    row("different deals among them", [](const SizeSurvey& s) {
        // Only the number of keys matters: names A, B, A give 2.
        std::map<std::string, int> names;
        for (const DealResult& d : s.deals) ++names[d.name];
        return std::to_string(names.size());
    });
    row("can be won, automatic moves on", [](const SizeSurvey& s) {
        return percent(countIf(s, [](const DealResult& d) { return d.fewestOn >= 0; }), int(s.deals.size()));
    });
    row("can be won, automatic moves off", [](const SizeSurvey& s) {
        return percent(countIf(s, [](const DealResult& d) { return d.fewestOff >= 0; }), int(s.deals.size()));
    });
    row("fewest moves, mean (on)", [](const SizeSurvey& s) {
        // The mean is over deals that can be won; the others have no count of moves to add.
        const std::vector<int> v = fewestOn(s);
        double total = 0;
        for (int m : v) total += m;
        return v.empty() ? std::string("-") : number(total / double(v.size()));
    });
    row("fewest moves, median (on)", [](const SizeSurvey& s) {
        const std::vector<int> v = fewestOn(s);
        // With an even number of deals this is the upper of the middle two: 3, 5, 7, 9 gives 7.
        return v.empty() ? std::string("-") : std::to_string(v[v.size() / 2]);
    });
    row("fewest moves, most (on)", [](const SizeSurvey& s) {
        const std::vector<int> v = fewestOn(s);
        // The list is sorted, so its last entry is the largest; back() needs the test for empty
        // before it.
        return v.empty() ? std::string("-") : std::to_string(v.back());
    });
    row("deals where switching automatic moves off saves a move", [](const SizeSurvey& s) {
        // A deal won only with the setting off counts as well: on -1 and off 9 counts, on 8 and
        // off 7 counts, on 7 and off 7 does not.
        return std::to_string(countIf(s, [](const DealResult& d) {
            return d.fewestOff >= 0 && (d.fewestOn < 0 || d.fewestOff < d.fewestOn);
        }));
    });
    row("deals left without an answer", [](const SizeSurvey& s) {
        // One missing answer is enough, and a deal missing both still counts once.
        return std::to_string(countIf(s, [](const DealResult& d) { return !d.answeredOn || !d.answeredOff; }));
    });
    row("positions the solver met, most for one deal (on)", [](const SizeSurvey& s) {
        std::uint64_t most = 0;
        for (const DealResult& d : s.deals) most = std::max(most, d.positions);
        return std::to_string(most);
    });
}

void writeDistribution(std::FILE* out, const std::vector<SizeSurvey>& surveys) {
    // The map keeps the rows in ascending order, so the key -1, "cannot be won", comes first. Move
    // counts that no deal has get no row.
    std::map<int, std::map<int, int>> byMoves;  // moves -> size -> deals
    for (const SizeSurvey& s : surveys)
        for (const DealResult& d : s.deals) ++byMoves[d.fewestOn][s.size];
    std::fprintf(out, "| fewest moves | size 3 | size 4 | size 5 |\n|---:|---:|---:|---:|\n");
    for (const auto& [moves, sizes] : byMoves) {
        std::fprintf(out, "| %s |", moves < 0 ? "cannot be won" : std::to_string(moves).c_str());
        for (const SizeSurvey& s : surveys) {
            // A size without deals at this count has no entry and prints 0.
            const auto it = sizes.find(s.size);
            std::fprintf(out, " %d |", it == sizes.end() ? 0 : it->second);
        }
        std::fprintf(out, "\n");
    }
}

// The deals stand in dealing order, so the first match is the earliest GO. GO numbers start at 1,
// which leaves 0 free for a name not found.
int firstGo(const SizeSurvey& s, const std::string& name) {
    for (const DealResult& d : s.deals)
        if (d.name == name) return d.number;
    return 0;
}

void writeHardest(std::FILE* out, const SizeSurvey& s, int count) {
    std::vector<DealResult> deals = s.deals;
    // Deals run from most moves to fewest, so a fewestOn of -1 sorts last. Pairs (on, off) of (8,
    // 12), (9, 7), (9, 9) become (9, 9), (9, 7), (8, 12). The stable sort keeps equal pairs in
    // dealing order.
    std::stable_sort(deals.begin(), deals.end(), [](const DealResult& a, const DealResult& b) {
        if (a.fewestOn != b.fewestOn) return a.fewestOn > b.fewestOn;
        return a.fewestOff > b.fewestOff;
    });
    // Looks in the survey, not in the sorted copy, because only the survey is still in dealing
    // order.
    for (auto& d : deals) d.number = firstGo(s, d.name);
    std::fprintf(out, "\n### Size %d\n\n| GO | deal (size: six values) | fewest moves, on | fewest moves, off |"
                      " positions met |\n|---:|---|---:|---:|---:|\n", s.size);
    auto moves = [](int m) { return m < 0 ? std::string("cannot be won") : std::to_string(m); };
    // A deal the sequence deals again is listed once, at its first GO.
    std::map<std::string, int> listed;
    for (const DealResult& d : deals) {
        // The map grows by one with each line written, so its size is the number of lines so far;
        // fewer than count different deals give a shorter table.
        if (int(listed.size()) >= count) break;
        // try_emplace reports false when the name is already there, which skips a repeat without
        // using up a line.
        if (!listed.try_emplace(d.name, d.number).second) continue;
        std::fprintf(out, "| %d | %s | %s | %s | %llu |\n", d.number, d.name.c_str(), moves(d.fewestOn).c_str(),
                     moves(d.fewestOff).c_str(), static_cast<unsigned long long>(d.positions));
    }
    // Points into the survey, which stays unchanged here, so each deal keeps its own GO number.
    // Repeats are not merged in this list, unlike in the table above.
    std::vector<const DealResult*> lost;
    for (const DealResult& d : s.deals)
        if (d.fewestOn < 0 || d.fewestOff < 0) lost.push_back(&d);
    // With no such deal the section ends at its table, without an empty sentence.
    if (lost.empty()) return;
    std::fprintf(out, "\nDeals of size %d that cannot be won with one setting or both:", s.size);
    for (const DealResult* d : lost)
        std::fprintf(out, " GO %d (%s; on %s, off %s);", d->number, d->name.c_str(), moves(d->fewestOn).c_str(),
                     moves(d->fewestOff).c_str());
    std::fprintf(out, "\n");
}

}  // namespace

// Exits with 0 once the page is written, 2 for a bad count and 1 when the output file cannot be
// opened.
int main(int argc, char** argv) {
    const char* path = argc > 1 ? argv[1] : "docs/deal-atlas.md";
    // atoi gives 0 for text that is not a number, so the test below refuses that along with zero
    // and negative counts.
    const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
    if (count <= 0) {
        std::fprintf(stderr, "deal-atlas: the count of deals must be a positive number\n");
        return 2;
    }
    // One solver serves every size and both settings.
    Solver solver;
    std::vector<SizeSurvey> surveys;
    // Ascending sizes give the column order that the table headings expect. Progress goes to
    // stderr, apart from the page.
    for (int size = 3; size <= 5; ++size) {
        std::fprintf(stderr, "size %d ...\n", size);
        surveys.push_back(survey(solver, size, count));
    }
    // Opening with "w" empties the file, so it waits until all surveys are done; an earlier page
    // stays whole while the solver runs.
    std::FILE* out = std::fopen(path, "w");
    if (out == nullptr) {
        std::perror(path);
        return 1;
    }
    std::fprintf(out,
                 "# The deal atlas\n\n"
                 "The first %d deals of each size, as GO deals them in a fresh installation (the default\n"
                 "records), each solved exactly by the game's own solver: a run move counts one move, as the\n"
                 "moves counter counts it, and sending blocks up costs nothing. With automatic moves on (the\n"
                 "default) a click on a next-to-move-up block sends up every block that is free; with them off,\n"
                 "that block alone. Written by `deal-atlas` (tools/deal-atlas.cpp).\n\n"
                 "## At a glance\n\n",
                 count);
    writeHeadline(out, surveys);
    std::fprintf(out, "\n## How few moves a deal needs (automatic moves on)\n\n");
    writeDistribution(out, surveys);
    std::fprintf(out, "\n## The hardest deals\n\n"
                      "The deals that need the most moves with automatic moves on; among equals, the most with\n"
                      "them off, then the first dealt. GO is the deal's place in the sequence (1: the first GO);\n"
                      "a deal the sequence deals again is listed at its first GO.\n");
    // Ten different deals at most for each size, followed by the deals that cannot be won.
    for (const SizeSurvey& s : surveys) writeHardest(out, s, 10);
    std::fclose(out);
    return 0;
}
