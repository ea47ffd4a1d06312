#pragma once
// The constant deal tables of the three game sizes. A "kind" is a size before
// the deal's rotation is added; kind 0 is the kind of which the columns hold
// N - 1 blocks (the extra block on column 0 makes N). A layout says how many
// blocks of each kind each column holds.
//
// The tables are constexpr so that the layout-table generator (a program of
// its own) can use them without linking the game.
#include <cstdint>

namespace quorvel {

using TableEntry = std::int8_t;

// ---- Size 3 ------------------------------------------------------------------

// Per layout, for columns 0 to 3, the counts of kinds 0, 1, 2.
inline constexpr int kLayoutRows3 = 6;
inline constexpr TableEntry layoutTable3[kLayoutRows3][4][3] = {
    {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 1, 1}},
    {{2, 0, 0}, {0, 1, 1}, {0, 1, 1}, {0, 1, 1}},
    {{0, 2, 0}, {1, 0, 1}, {1, 0, 1}, {0, 1, 1}},
    {{0, 0, 2}, {1, 1, 0}, {1, 1, 0}, {0, 1, 1}},
    {{0, 2, 0}, {0, 0, 2}, {1, 1, 0}, {1, 0, 1}},
    {{0, 2, 0}, {0, 0, 2}, {2, 0, 0}, {0, 1, 1}},
};

// Row r: the layout's column c goes to board column (c - r) mod 4.
inline constexpr TableEntry shiftTable3[4][4] = {
    {0, 1, 2, 3},
    {3, 0, 1, 2},
    {2, 3, 0, 1},
    {1, 2, 3, 0},
};

// The kinds that kinds 1 and 2 become (only row 0 is reached).
inline constexpr TableEntry kindShuffleTable3[2][2] = {{1, 2}, {2, 1}};

// Two different sizes.
inline constexpr TableEntry orderTable3Type1[2][2] = {{0, 1}, {1, 0}};

// Starting colours of sizes 0, 1, 2.
inline constexpr TableEntry colourStartTable3[6][3] = {
    {0, 1, 2}, {2, 0, 1}, {1, 0, 2}, {2, 1, 0}, {0, 2, 1}, {1, 2, 0},
};

// ---- Size 4 ------------------------------------------------------------------

inline constexpr TableEntry firstColumnTable4[4][4] = {
    {3, 0, 0, 0}, {2, 1, 0, 0}, {1, 2, 0, 0}, {1, 1, 1, 0},
};

// Every way of holding three blocks.
inline constexpr TableEntry columnTable4[20][4] = {
    {3, 0, 0, 0}, {2, 1, 0, 0}, {2, 0, 1, 0}, {2, 0, 0, 1}, {1, 2, 0, 0},
    {1, 0, 2, 0}, {1, 0, 0, 2}, {1, 1, 1, 0}, {1, 1, 0, 1}, {1, 0, 1, 1},
    {0, 3, 0, 0}, {0, 2, 1, 0}, {0, 2, 0, 1}, {0, 1, 2, 0}, {0, 1, 0, 2},
    {0, 1, 1, 1}, {0, 0, 3, 0}, {0, 0, 2, 1}, {0, 0, 1, 2}, {0, 0, 0, 3},
};

// (first-column row; four column rows). Layouts 0 to 62 are visited by the
// sequence; entry 63 repeats 61 and is reached only through a saved layout
// number of 63.
inline constexpr int kLayoutRows4 = 64;
inline constexpr TableEntry layoutTable4[kLayoutRows4][5] = {
    {3, 8, 9, 15, 15},   {1, 9, 15, 15, 15},  {2, 9, 9, 15, 15},   {3, 7, 8, 15, 18},
    {1, 7, 15, 15, 18},  {2, 7, 9, 15, 18},   {3, 7, 7, 14, 18},   {3, 7, 8, 14, 17},
    {3, 8, 9, 11, 18},   {0, 15, 15, 15, 15}, {3, 7, 7, 15, 19},   {1, 5, 14, 15, 15},
    {1, 7, 14, 15, 17},  {1, 9, 11, 15, 18},  {2, 5, 6, 15, 15},   {2, 5, 8, 15, 18},
    {2, 7, 7, 18, 18},   {2, 7, 8, 17, 18},   {2, 7, 9, 14, 17},   {2, 9, 9, 11, 18},
    {3, 7, 8, 13, 19},   {1, 4, 15, 17, 18},  {1, 5, 12, 15, 18},  {1, 7, 11, 18, 18},
    {1, 7, 12, 17, 18},  {1, 8, 13, 14, 17},  {1, 9, 11, 14, 17},  {2, 4, 9, 17, 18},
    {2, 5, 7, 14, 18},   {2, 5, 8, 14, 17},   {0, 11, 15, 15, 18}, {1, 7, 13, 15, 19},
    {2, 5, 7, 15, 19},   {2, 7, 7, 17, 19},   {2, 7, 9, 13, 19},   {1, 4, 13, 18, 18},
    {1, 5, 11, 14, 18},  {1, 5, 12, 14, 17},  {1, 5, 13, 14, 14},  {2, 4, 5, 18, 18},
    {2, 5, 6, 11, 18},   {0, 11, 14, 15, 17}, {1, 5, 11, 15, 19},  {1, 7, 11, 17, 19},
    {1, 7, 14, 14, 16},  {1, 9, 10, 17, 18},  {2, 5, 8, 13, 19},   {2, 7, 8, 16, 19},
    {0, 11, 11, 18, 18}, {0, 11, 12, 17, 18}, {1, 4, 13, 17, 19},  {1, 5, 10, 18, 18},
    {1, 5, 12, 13, 19},  {2, 4, 5, 17, 19},   {0, 10, 15, 17, 18}, {1, 4, 15, 16, 19},
    {1, 7, 12, 16, 19},  {2, 4, 9, 16, 19},   {0, 10, 13, 18, 18}, {1, 5, 10, 17, 19},
    {1, 9, 10, 16, 19},  {0, 10, 13, 17, 19}, {0, 10, 15, 16, 19}, {0, 10, 13, 17, 19},
};

// Row r: the layout's column k (0 for the first-column entry) goes to board
// column (k - r) mod 5. Row 5 equals row 0.
inline constexpr TableEntry shiftTable4[6][5] = {
    {0, 1, 2, 3, 4}, {4, 0, 1, 2, 3}, {3, 4, 0, 1, 2},
    {2, 3, 4, 0, 1}, {1, 2, 3, 4, 0}, {0, 1, 2, 3, 4},
};

// The kinds that kinds 1, 2, 3 become.
inline constexpr TableEntry kindShuffleTable4[6][3] = {
    {1, 2, 3}, {2, 3, 1}, {3, 1, 2}, {1, 3, 2}, {2, 1, 3}, {3, 2, 1},
};

// Positions in the column's base order. Type 1: a pair and a single.
inline constexpr TableEntry orderTable4Type1[3][3] = {{0, 1, 2}, {0, 2, 1}, {2, 0, 1}};
// Type 2: three different sizes.
inline constexpr TableEntry orderTable4Type2[6][3] = {
    {0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0},
};

// Starting colours of sizes 0 to 3 (rows 12 and 13 in this order).
inline constexpr TableEntry colourStartTable4[24][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 3, 1}, {2, 0, 1, 3}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 0, 1}, {3, 2, 1, 0},
};

// ---- Size 5 ------------------------------------------------------------------

inline constexpr int kFirstColumnRows5 = 8;
inline constexpr TableEntry firstColumnTable5[kFirstColumnRows5][5] = {
    {4, 0, 0, 0, 0}, {3, 1, 0, 0, 0}, {2, 2, 0, 0, 0}, {2, 1, 1, 0, 0},
    {1, 3, 0, 0, 0}, {1, 2, 1, 0, 0}, {1, 1, 2, 0, 0}, {1, 1, 1, 1, 0},
};

// Every way of holding four blocks.
inline constexpr int kColumnRows5 = 70;
inline constexpr TableEntry columnTable5[kColumnRows5][5] = {
    {4, 0, 0, 0, 0}, {3, 1, 0, 0, 0}, {3, 0, 1, 0, 0}, {3, 0, 0, 1, 0}, {3, 0, 0, 0, 1},
    {2, 2, 0, 0, 0}, {2, 0, 2, 0, 0}, {2, 0, 0, 2, 0}, {2, 0, 0, 0, 2}, {2, 1, 1, 0, 0},
    {2, 1, 0, 1, 0}, {2, 1, 0, 0, 1}, {2, 0, 1, 1, 0}, {2, 0, 1, 0, 1}, {2, 0, 0, 1, 1},
    {1, 3, 0, 0, 0}, {1, 0, 3, 0, 0}, {1, 0, 0, 3, 0}, {1, 0, 0, 0, 3}, {1, 2, 1, 0, 0},
    {1, 2, 0, 1, 0}, {1, 2, 0, 0, 1}, {1, 0, 2, 1, 0}, {1, 0, 2, 0, 1}, {1, 0, 0, 2, 1},
    {1, 1, 2, 0, 0}, {1, 1, 0, 2, 0}, {1, 1, 0, 0, 2}, {1, 0, 1, 2, 0}, {1, 0, 1, 0, 2},
    {1, 0, 0, 1, 2}, {1, 1, 1, 1, 0}, {1, 1, 1, 0, 1}, {1, 1, 0, 1, 1}, {1, 0, 1, 1, 1},
    {0, 4, 0, 0, 0}, {0, 3, 1, 0, 0}, {0, 3, 0, 1, 0}, {0, 3, 0, 0, 1}, {0, 2, 2, 0, 0},
    {0, 2, 0, 2, 0}, {0, 2, 0, 0, 2}, {0, 2, 1, 1, 0}, {0, 2, 1, 0, 1}, {0, 2, 0, 1, 1},
    {0, 1, 3, 0, 0}, {0, 1, 0, 3, 0}, {0, 1, 0, 0, 3}, {0, 1, 2, 1, 0}, {0, 1, 2, 0, 1},
    {0, 1, 0, 2, 1}, {0, 1, 1, 2, 0}, {0, 1, 1, 0, 2}, {0, 1, 0, 1, 2}, {0, 1, 1, 1, 1},
    {0, 0, 4, 0, 0}, {0, 0, 3, 1, 0}, {0, 0, 3, 0, 1}, {0, 0, 2, 2, 0}, {0, 0, 2, 0, 2},
    {0, 0, 2, 1, 1}, {0, 0, 1, 3, 0}, {0, 0, 1, 0, 3}, {0, 0, 1, 2, 1}, {0, 0, 1, 1, 2},
    {0, 0, 0, 4, 0}, {0, 0, 0, 3, 1}, {0, 0, 0, 2, 2}, {0, 0, 0, 1, 3}, {0, 0, 0, 0, 4},
};

// (first-column row; five column rows), ordered by the product of the
// columns' order counts, largest first. Generated by make-layout-table5.
inline constexpr int kLayoutRows5 = 2963;
extern const TableEntry layoutTable5[kLayoutRows5][6];

// Row r: the layout's column k goes to board column (k - 1 - r) mod 6, so
// with r = 0 the first-column entry lands on board column 5.
inline constexpr TableEntry shiftTable5[6][6] = {
    {5, 0, 1, 2, 3, 4}, {4, 5, 0, 1, 2, 3}, {3, 4, 5, 0, 1, 2},
    {2, 3, 4, 5, 0, 1}, {1, 2, 3, 4, 5, 0}, {0, 1, 2, 3, 4, 5},
};

// The kinds that kinds 1 to 4 become.
inline constexpr TableEntry kindShuffleTable5[24][4] = {
    {1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3}, {1, 2, 4, 3}, {2, 3, 1, 4},
    {3, 4, 2, 1}, {4, 1, 3, 2}, {1, 3, 2, 4}, {2, 4, 3, 1}, {3, 1, 4, 2}, {4, 2, 1, 3},
    {1, 3, 4, 2}, {2, 4, 1, 3}, {3, 1, 2, 4}, {4, 2, 3, 1}, {1, 4, 2, 3}, {2, 1, 3, 4},
    {3, 2, 4, 1}, {4, 3, 1, 2}, {1, 4, 3, 2}, {2, 1, 4, 3}, {3, 2, 1, 4}, {4, 3, 2, 1},
};

// Type 1: three of a kind and a single.
inline constexpr TableEntry orderTable5Type1[4][4] = {
    {0, 1, 2, 3}, {1, 0, 2, 3}, {1, 2, 0, 3}, {1, 2, 3, 0},
};
// Type 2: two pairs.
inline constexpr TableEntry orderTable5Type2[6][4] = {
    {0, 1, 2, 3}, {0, 2, 1, 3}, {0, 2, 3, 1}, {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 3, 0, 1},
};
// Type 3: a pair and two singles.
inline constexpr TableEntry orderTable5Type3[12][4] = {
    {0, 1, 2, 3}, {0, 2, 1, 3}, {0, 2, 3, 1}, {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 3, 0, 1},
    {0, 1, 3, 2}, {0, 3, 1, 2}, {0, 3, 2, 1}, {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 2, 0, 1},
};
// Type 4: four different sizes (the last two in this order).
inline constexpr TableEntry orderTable5Type4[24][4] = {
    {0, 1, 2, 3}, {0, 1, 3, 2}, {0, 2, 1, 3}, {0, 2, 3, 1}, {0, 3, 1, 2}, {0, 3, 2, 1},
    {1, 0, 2, 3}, {1, 0, 3, 2}, {1, 2, 0, 3}, {1, 2, 3, 0}, {1, 3, 0, 2}, {1, 3, 2, 0},
    {2, 0, 1, 3}, {2, 0, 3, 1}, {2, 1, 0, 3}, {2, 1, 3, 0}, {2, 3, 0, 1}, {2, 3, 1, 0},
    {3, 0, 1, 2}, {3, 0, 2, 1}, {3, 1, 0, 2}, {3, 1, 2, 0}, {3, 2, 1, 0}, {3, 2, 0, 1},
};

// Starting colours of sizes 0 to 4. A row need not hold every colour: each
// size's colour steps on by one per block, so every size meets every colour.
inline constexpr TableEntry colourStartTable5[16][5] = {
    {0, 1, 2, 3, 4}, {1, 0, 2, 4, 3}, {2, 0, 1, 4, 3}, {3, 0, 1, 2, 4},
    {4, 0, 1, 2, 3}, {0, 2, 1, 3, 4}, {1, 0, 2, 3, 4}, {2, 0, 1, 3, 4},
    {3, 0, 1, 4, 1}, {4, 0, 1, 3, 2}, {0, 1, 2, 4, 3}, {0, 2, 1, 4, 3},
    {0, 3, 1, 2, 4}, {0, 3, 1, 4, 2}, {0, 4, 1, 2, 3}, {0, 4, 1, 3, 2},
};

// ---- Per-size access -----------------------------------------------------------

// Number of distinct orders of a column of each arrangement type.
inline constexpr std::int32_t arrangementCounts3[2] = {1, 2};
inline constexpr std::int32_t arrangementCounts4[3] = {1, 3, 6};
inline constexpr std::int32_t arrangementCounts5[5] = {1, 4, 6, 12, 24};

// The size's arrangementCounts: 2, 3 or 5 entries, as many as `types` says.
const std::int32_t* arrangementCountsOf(int size, int* types);

// The rows of the size's layout table (64 for size 4: entry 63 included).
int layoutTableRows(int size);

// The kind counts of layout column k (0 .. N) of a layout row: N entries.
const TableEntry* layoutColumnKinds(int size, int row, int k);

// Row `row` of the size's layout table as the headless driver prints it:
// size 3 the four columns' kind counts, column by column (12 ints); sizes 4
// and 5 the row's table indices (5 or 6 ints). Returns how many were written.
int layoutTableRow(int size, int index, std::int32_t* out);

// Row `digit` of the order table of the size and arrangement type (1 and
// up; type 0 has the single order and no table): N - 1 positions.
const TableEntry* orderTableRow(int size, int type, int digit);
// Row of the size's kind-shuffle table: the kinds that kinds 1 .. N-1 become.
const TableEntry* kindShuffleRow(int size, int row);
// Row of the size's colour-start table: one starting colour per size.
const TableEntry* colourStartRow(int size, int row);
// Row of the size's shift table: the board column of each layout column.
const TableEntry* shiftRow(int size, int row);

}  // namespace quorvel
