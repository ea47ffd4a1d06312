// A kept position: every position of random play reads back as it was,
// and a line that names no valid position is refused, whatever it holds.
#include <random>
#include <string>
#include <vector>

#include "core/PositionText.h"
#include "support/DealFixture.h"

namespace quorvel::test {
namespace {

// Everything a position holds, blockWhere and the runs included.
std::string everything(const Board& b) {
    std::string text = "size " + std::to_string(b.gameSize) + " columns " + std::to_string(b.columnCount) + " depth " +
                       std::to_string(b.dealDepth) + " capacity " + std::to_string(b.columnCapacity) + " moves " +
                       std::to_string(b.movesMade) + " selected " + std::to_string(b.selectedColumn) + " topSum " +
                       std::to_string(b.topSum) + " [" + columnsText(b) + "] tops";
    for (const std::int32_t top : b.columnTop) text += " " + std::to_string(top);
    text += " lifts";
    for (const std::int32_t lift : b.liftExtra) text += " " + std::to_string(lift);
    text += " where";
    for (int s = 0; s < b.gameSize; ++s)
        for (int k = 0; k < b.gameSize; ++k) {
            const CellPos w = b.blockWhere[s][k];
            text += w.column < 0 ? std::string(" up") : " " + std::to_string(w.column) + "," + std::to_string(w.row);
        }
    return text;
}

// One random action of play: a fitting run moved, the flagged top block of
// a column sent up, or every free block sent up; now and then a column is
// left selected. False when nothing can be done.
bool playRandomly(Board& b, std::mt19937& random) {
    struct Action {
        int from, to;  // to -1: a move-up
    };
    std::vector<Action> actions;
    for (int from = 0; from < b.columnCount; ++from) {
        if (b.columnTop[from] < 0) continue;
        // A flagged top block is sent up, never moved over.
        if (b.topIsNextUp(from)) {
            actions.push_back({from, -1});
            continue;
        }
        for (int to = 0; to < b.columnCount; ++to)
            if (to != from && b.fittingRunLength(from, to) > 0) actions.push_back({from, to});
    }
    if (actions.empty()) return false;
    const Action a = actions[random() % actions.size()];
    if (a.to >= 0) {
        b.moveRun(a.from, a.to, b.fittingRunLength(a.from, a.to));
        ++b.movesMade;
    } else if (random() % 3 == 0) {
        b.moveUpAllFree();
    } else {
        b.moveUp(a.from);
    }
    b.selectedColumn = -1;
    const int column = static_cast<int>(random() % static_cast<unsigned>(b.columnCount));
    if (random() % 4 == 0 && b.columnTop[column] >= 0) b.selectedColumn = column;
    b.topSum = b.sumTops();
    return true;
}

// The positions of random games of a size, each from a deal of its own.
std::vector<Board> positionsOfRandomPlay(int size, int games, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::vector<Board> positions;
    const std::vector<DealState> states = sampleStates(size, 1);
    for (int game = 0; game < games; ++game) {
        Game g(size);
        g.deal(states[random() % states.size()]);
        positions.push_back(g.board);
        for (int step = 0; step < 80 && playRandomly(g.board, random); ++step) positions.push_back(g.board);
    }
    return positions;
}

TEST(PositionText, EveryPositionOfRandomPlayReadsBackAsItWas) {
    for (int n = 3; n <= 5; ++n) {
        SCOPED_TRACE(n);
        const Board elsewhere = Game(4).board;  // a board of another size, already in play
        int cleared = 0;
        for (const Board& position : positionsOfRandomPlay(n, 150, 1800 + static_cast<std::uint32_t>(n))) {
            ASSERT_TRUE(boardOk(position));
            const std::string line = positionToText(position);
            ASSERT_EQ(line.find('\n'), std::string::npos) << line;
            Board read = elsewhere;
            ASSERT_TRUE(positionFromText(line, read)) << line;
            ASSERT_EQ(everything(read), everything(position)) << line;
            EXPECT_EQ(positionToText(read), line);
            if (read.cleared()) ++cleared;
        }
        EXPECT_GT(cleared, 0) << "some random game should have been won";
    }
}

TEST(PositionText, ItsForm) {
    const std::string line = "size=3 moves=4 selected=-1 topSum=2 columns=20*1000/11*//0102*";
    Board b{};
    ASSERT_TRUE(positionFromText(line, b));
    EXPECT_EQ(columnsText(b), "(2, 0)* (1, 0) (0, 0) | (1, 1)* | | (0, 1) (0, 2)*");
    EXPECT_EQ(b.movesMade, 4);
    EXPECT_EQ(b.topSum, 2);
    EXPECT_EQ(b.blockWhere[2][2].column, -1);
    EXPECT_EQ(b.blockWhere[1][0].row, 1);
    EXPECT_EQ(b.liftExtra[0], 1);  // the run ends at the flagged block
    EXPECT_EQ(positionToText(b), line);
    Board most{};
    ASSERT_TRUE(positionFromText("size=5 moves=2147483647 selected=5 topSum=-6 columns=/////04*", most));
    EXPECT_EQ(most.movesMade, 2147483647);
    EXPECT_EQ(most.selectedColumn, 5);
}

TEST(PositionText, GarbledLinesNameNoPosition) {
    const std::string head = "size=3 moves=4 selected=-1 topSum=2 columns=";
    const std::string blocks = "20*1000/11*//0102*";
    const std::string good = head + blocks;
    const std::string garbled[] = {
        "",
        "garbage",
        "size=3",
        good + " ",
        good + "\n",
        " " + good,
        good + " extra=1",
        "size=6 moves=4 selected=-1 topSum=2 columns=" + blocks,
        "size=2 moves=4 selected=-1 topSum=2 columns=" + blocks,
        "size=03 moves=4 selected=-1 topSum=2 columns=" + blocks,
        "size=4 moves=4 selected=-1 topSum=2 columns=" + blocks,  // five columns at size 4
        "moves=4 size=3 selected=-1 topSum=2 columns=" + blocks,
        "size=3  moves=4 selected=-1 topSum=2 columns=" + blocks,
        "size=3 moves=-1 selected=-1 topSum=2 columns=" + blocks,
        "size=3 moves=2147483648 selected=-1 topSum=2 columns=" + blocks,
        "size=3 moves=4x selected=-1 topSum=2 columns=" + blocks,
        "size=3 moves=-0 selected=-1 topSum=2 columns=" + blocks,
        "size=3 moves=4 selected=4 topSum=2 columns=" + blocks,    // no column 4 at size 3
        "size=3 moves=4 selected=-2 topSum=2 columns=" + blocks,
        "size=3 moves=4 selected=2 topSum=2 columns=" + blocks,    // an empty column
        "size=3 moves=4 selected=-1 topSum=-5 columns=" + blocks,  // below every column empty
        "size=3 moves=4 selected=-1 topSum=6 columns=" + blocks,   // above every block on the board
        "size=3 moves=4 selected=-1 topSum=2",
        "size=3 moves=4 selected=-1 topSum=2 columns",
        head + "20*1000/11*/",          // a column short
        head + "20*1000/11*//0102*/",   // a column too many
        head + "20*1000/11*/00/0102*",  // a block twice
        head + "20*1000/11*//0103*",    // a colour the size has not
        head + "20*1000/11*//3102*",    // a size the size has not
        head + "20*1000/1a*//0102*",
        head + "20*1000/11*//0102*1",   // half a block
        head + "20**1000/11*//0102*",
        head + "*20*1000/11*//0102*",
        head + "20*10*00/11*//0102*",   // a flag on a block that is not its colour's largest left
        head + "201000/11*//0102*",     // a colour without its flag
        head + "20*10/11*//0102*",      // a smaller block gone before a larger one
        head + "20*100011*0102*///",    // a column taller than the size allows
        head + "20*1000/11*//0102*\xff",
        head + std::string("20*1000/11*//01\0" "2*", 18),
        head + "20*1000/11*//01-02*",
    };
    const Board before = Game(5).board;
    for (const std::string& line : garbled) {
        Board out = before;
        EXPECT_FALSE(positionFromText(line, out)) << line;
        EXPECT_EQ(everything(out), everything(before)) << line;
    }
    Board out{};
    EXPECT_TRUE(positionFromText(good, out));
}

// Random damage to the lines of real positions: never a crash, and a line
// that is still taken is a valid position written exactly as the game
// writes it.
TEST(PositionText, DamagedLinesNeverCrash) {
    std::mt19937 random(1818);
    const char spares[] = "0123456789*/=- ";
    for (int n = 3; n <= 5; ++n) {
        const std::vector<Board> positions = positionsOfRandomPlay(n, 20, 2100 + static_cast<std::uint32_t>(n));
        for (int round = 0; round < 20000; ++round) {
            std::string line = positionToText(positions[random() % positions.size()]);
            const int damage = 1 + static_cast<int>(random() % 3);
            for (int d = 0; d < damage && !line.empty(); ++d) {
                const std::size_t at = random() % line.size();
                switch (random() % 4) {
                    case 0: line[at] = static_cast<char>(random() % 256); break;
                    case 1: line.erase(at, 1 + random() % 4); break;
                    case 2: line[at] = spares[random() % (sizeof spares - 1)]; break;
                    default: line.insert(at, 1, spares[random() % (sizeof spares - 1)]); break;
                }
            }
            Board read{};
            if (!positionFromText(line, read)) continue;
            ASSERT_TRUE(boardOk(read)) << line;
            ASSERT_EQ(positionToText(read), line);
        }
    }
}

}  // namespace
}  // namespace quorvel::test
