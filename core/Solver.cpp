#include "core/Solver.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace quorvel {

namespace {

constexpr std::uint32_t kNone = 0xFFFFFFFFu;
// Buckets of the open list: (first key, second key) pairs.
constexpr int kSecondKeys = 32;
constexpr int kFirstKeys = 256;
constexpr int kBuckets = kFirstKeys * kSecondKeys;
// The verdict search weighs the bound this much against the moves made: it
// wants a way, not the shortest, and a heavier bound heads for the goal
// (measured over the bench's positions: 4 keeps the worst case lowest).
constexpr int kVerdictWeight = 4;
// g is kept in a byte; a way longer than this is not looked for.
constexpr int kMostMoves = 250;

std::uint8_t encodeAction(SolverAction a) { return std::uint8_t((a.from << 3) | (a.to + 1)); }
SolverAction decodeAction(std::uint8_t code) {
    return SolverAction{std::int8_t(code >> 3), std::int8_t((code & 7) - 1)};
}
constexpr std::uint8_t kNoAction = 0xFF;

std::uint64_t hashOf(const PositionKey& k) {
    std::uint64_t h = k.word[0] * 0x9E3779B97F4A7C15ull;
    h ^= (k.word[1] + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
    h ^= (k.word[2] + 0x165667B19E3779F9ull) * 0x94D049BB133111EBull;
    return h ^ (h >> 29);
}

bool validSize(int n) { return n >= 3 && n <= kMaxSizes; }

}  // namespace

struct Solver::Tables {
    enum class Phase : std::uint8_t { kIdle, kVerdict, kFewest, kDone };

    struct Entry {
        std::uint32_t node;
        std::uint32_t next;
    };

    // Positions met by the present search, by index: the key, the moves to
    // reach it, its bound, the root's action it was reached by.
    std::uint32_t capacity;
    std::vector<PositionKey> keys;
    std::vector<std::uint8_t> moves;
    std::vector<std::uint8_t> bound;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> expanded;
    std::uint32_t nodeCount = 0;
    // Open addressing over the keys: index + 1, 0 empty. A search uses the
    // first slots only, doubling them as it grows: a small search then stays
    // in the cache instead of touching the whole table.
    std::vector<std::uint32_t> slots;
    std::uint64_t slotMask;
    // The open list: a stack per bucket, entries from a pool.
    std::vector<Entry> entries;
    std::uint32_t entryCount = 0;
    std::vector<std::uint32_t> heads;
    int lowest = kBuckets;

    Phase phase = Phase::kIdle;
    SolverPosition root;
    bool autoOn = true;
    int upperBound = kMostMoves;
    SolverAnswer answer;

    explicit Tables(std::uint32_t nodes)
        : capacity(std::max<std::uint32_t>(nodes, 16)),
          keys(capacity),
          moves(capacity),
          bound(capacity),
          first(capacity),
          expanded(capacity),
          slots(std::bit_ceil(std::uint64_t(capacity) * 2)),
          slotMask(firstSlotMask()),
          entries(capacity + capacity / 2),
          heads(kBuckets, kNone) {}

    std::uint64_t firstSlotMask() const { return std::min<std::uint64_t>(slots.size(), 1u << 14) - 1; }

    std::uint64_t bytes() const {
        return keys.size() * sizeof(PositionKey) + moves.size() * 4 + slots.size() * sizeof(std::uint32_t) +
               entries.size() * sizeof(Entry) + heads.size() * sizeof(std::uint32_t);
    }

    // --- The position table --------------------------------------------------

    // Empties the table for the next search; only the slots in use are
    // cleared, so a small search costs little to forget.
    void clearTable() {
        for (std::uint32_t n = 0; n < nodeCount; ++n) {
            std::uint64_t s = hashOf(keys[n]) & slotMask;
            while (slots[s] != n + 1) s = (s + 1) & slotMask;
            slots[s] = 0;
        }
        nodeCount = 0;
        slotMask = firstSlotMask();
        for (int b = lowest; b < kBuckets; ++b) heads[std::size_t(b)] = kNone;
        entryCount = 0;
        lowest = kBuckets;
    }

    // The index of the key, or kNone; `slot` is where it is or would go.
    std::uint32_t find(const PositionKey& key, std::uint64_t& slot) const {
        std::uint64_t s = hashOf(key) & slotMask;
        while (slots[s] != 0) {
            const std::uint32_t n = slots[s] - 1;
            if (keys[n] == key) {
                slot = s;
                return n;
            }
            s = (s + 1) & slotMask;
        }
        slot = s;
        return kNone;
    }

    std::uint32_t insert(const PositionKey& key, std::uint64_t slot, int g, int h, std::uint8_t action) {
        const std::uint32_t n = nodeCount++;
        keys[n] = key;
        moves[n] = std::uint8_t(g);
        bound[n] = std::uint8_t(std::min(h, 255));
        first[n] = action;
        expanded[n] = 0;
        slots[slot] = n + 1;
        if (std::uint64_t(nodeCount) * 2 > slotMask && slotMask + 1 < slots.size()) growSlots();
        return n;
    }

    void growSlots() {
        slotMask = slotMask * 2 + 1;
        std::fill_n(slots.begin(), slotMask + 1, 0u);
        for (std::uint32_t n = 0; n < nodeCount; ++n) {
            std::uint64_t s = hashOf(keys[n]) & slotMask;
            while (slots[s] != 0) s = (s + 1) & slotMask;
            slots[s] = n + 1;
        }
    }

    bool full() const { return nodeCount >= capacity || entryCount >= entries.size(); }

    // --- The open list ---------------------------------------------------------

    int bucketOf(std::uint32_t n) const {
        const int g = moves[n], h = bound[n];
        const int firstKey = phase == Phase::kVerdict ? g + kVerdictWeight * h : g + h;
        const int secondKey = h;
        return std::min(firstKey, kFirstKeys - 1) * kSecondKeys + std::min(secondKey, kSecondKeys - 1);
    }

    void push(std::uint32_t n) {
        const int b = bucketOf(n);
        entries[entryCount] = Entry{n, heads[std::size_t(b)]};
        heads[std::size_t(b)] = entryCount++;
        lowest = std::min(lowest, b);
    }

    // The next position to expand, or kNone when the list is empty. An
    // entry left behind by a shorter way found later is skipped.
    std::uint32_t pop() {
        while (lowest < kBuckets) {
            std::uint32_t& head = heads[std::size_t(lowest)];
            if (head == kNone) {
                ++lowest;
                continue;
            }
            const Entry e = entries[head];
            head = e.next;
            if (!expanded[e.node] && bucketOf(e.node) == lowest) return e.node;
        }
        return kNone;
    }

    // --- The searches ----------------------------------------------------------

    void begin(Phase p) {
        clearTable();
        phase = p;
        std::uint64_t slot;
        find(root.key(), slot);
        const std::uint32_t n = insert(root.key(), slot, 0, root.lowerBound(), kNoAction);
        answer.positions += 1;
        push(n);
    }

    void finish() { phase = Phase::kDone; }

    void outOfRoom() {
        answer.outOfRoom = true;
        finish();
    }

    // The verdict search found a way, or the fewest-moves search its shortest.
    void reached(std::uint32_t n) {
        answer.verdict = SolverVerdict::kWinnable;
        answer.firstAction = first[n] == kNoAction ? SolverAction{} : decodeAction(first[n]);
        if (phase == Phase::kFewest) {
            answer.fewestMoves = moves[n];
            finish();
            return;
        }
        if (moves[n] == 0) {
            answer.fewestMoves = 0;
            finish();
            return;
        }
        // The way found stands unless a shorter one exists: A* looks for
        // that alone, and when it finds none the way found is a shortest.
        upperBound = moves[n] - 1;
        begin(Phase::kFewest);
    }

    // One successor; false when the search has ended with it.
    bool offer(std::uint32_t parent, const SolverPosition& child, int cost, SolverAction action) {
        const int g = moves[parent] + cost;
        const std::uint8_t via = parent == 0 ? encodeAction(action) : first[parent];
        const PositionKey key = child.key();
        std::uint64_t slot;
        const std::uint32_t known = find(key, slot);
        if (phase == Phase::kVerdict) {
            if (known != kNone) return true;
            if (full()) {
                outOfRoom();
                return false;
            }
            const std::uint32_t n = insert(key, slot, g, child.lowerBound(), via);
            ++answer.positions;
            if (child.won()) {
                reached(n);
                return false;
            }
            push(n);
            return true;
        }
        if (known != kNone) {
            // The bound is not always consistent (its pairs are counted
            // greedily), so a position already expanded is opened again when
            // a shorter way to it turns up.
            if (moves[known] <= g) return true;
            moves[known] = std::uint8_t(g);
            expanded[known] = 0;
            first[known] = via;
            if (full()) {
                outOfRoom();
                return false;
            }
            push(known);
            return true;
        }
        // What the parent's bound says of the child holds too (a move costs
        // one), and keeps the bound from falling along a way.
        const int h = std::max(child.lowerBound(), bound[parent] - cost);
        if (g + h > upperBound) return true;
        if (full()) {
            outOfRoom();
            return false;
        }
        push(insert(key, slot, g, h, via));
        ++answer.positions;
        return true;
    }

    // Every action of the position, each child with the safe move-ups made.
    bool expand(std::uint32_t n, const SolverPosition& p) {
        if (moves[n] >= kMostMoves) return true;
        if (p.anyTopFlagged()) {
            if (autoOn) {
                SolverPosition child = p;
                child.sendUpFree();
                if (!offer(n, child, 0, SolverAction{firstFlaggedTop(p), kMoveUpAction})) return false;
            } else {
                for (int c = 0; c < p.columnCount; ++c) {
                    if (!p.topFlagged(c)) continue;
                    SolverPosition child = p;
                    child.moveUp(c);
                    child.sendUpSafe(false);
                    if (!offer(n, child, 0, SolverAction{std::int8_t(c), kMoveUpAction})) return false;
                }
            }
        }
        int firstEmpty = -1;
        for (int c = 0; c < p.columnCount; ++c)
            if (p.height[c] == 0) {
                firstEmpty = c;
                break;
            }
        for (int from = 0; from < p.columnCount; ++from) {
            const int run = p.runLength(from);
            if (run == 0) continue;
            for (int to = 0; to < p.columnCount; ++to) {
                if (p.height[to] == 0 && (to != firstEmpty || run == p.height[from])) continue;
                const int count = p.fittingCount(from, to);
                if (count == 0) continue;
                SolverPosition child = p;
                child.moveRun(from, to, count);
                child.sendUpSafe(autoOn);
                if (!offer(n, child, 1, SolverAction{std::int8_t(from), std::int8_t(to)})) return false;
            }
        }
        return true;
    }

    static std::int8_t firstFlaggedTop(const SolverPosition& p) {
        for (int c = 0; c < p.columnCount; ++c)
            if (p.topFlagged(c)) return std::int8_t(c);
        return -1;
    }

    bool step(std::uint64_t budget) {
        for (std::uint64_t i = 0; i < budget && phase != Phase::kDone && phase != Phase::kIdle; ++i) {
            const std::uint32_t n = pop();
            if (n == kNone) {
                // Every position that can follow has been met: no win for
                // the verdict search, no shorter way for A*.
                if (phase == Phase::kVerdict)
                    answer.verdict = SolverVerdict::kLost;
                else
                    answer.fewestMoves = upperBound + 1;
                finish();
                break;
            }
            expanded[n] = 1;
            // The root keeps the board's own column order: its actions are
            // the ones the answer names.
            const SolverPosition p = n == 0 ? root : SolverPosition::ofKey(keys[n], root.gameSize);
            if (p.won())
                reached(n);
            else
                expand(n, p);
        }
        return phase == Phase::kDone || phase == Phase::kIdle;
    }
};

Solver::Solver(std::uint32_t capacity) : tables_(std::make_unique<Tables>(capacity)) {}
Solver::~Solver() = default;

void Solver::start(const Board& board, bool autoOn) {
    Tables& t = *tables_;
    t.answer = SolverAnswer{};
    t.autoOn = autoOn;
    t.upperBound = kMostMoves;
    if (!validSize(board.gameSize) || !checkBoardInvariants(board)) {
        t.clearTable();
        t.answer.verdict = SolverVerdict::kBadPosition;
        t.phase = Tables::Phase::kDone;
        return;
    }
    t.root = SolverPosition::of(board);
    t.begin(Tables::Phase::kVerdict);
}

bool Solver::step(std::uint64_t budget) { return tables_->step(budget); }

void Solver::cancel() {
    if (tables_->phase != Tables::Phase::kIdle) tables_->phase = Tables::Phase::kDone;
}

bool Solver::done() const {
    return tables_->phase == Tables::Phase::kDone || tables_->phase == Tables::Phase::kIdle;
}

const SolverAnswer& Solver::answer() const { return tables_->answer; }

SolverAnswer Solver::solve(const Board& board, bool autoOn) {
    start(board, autoOn);
    while (!step(1u << 16)) {
    }
    return answer();
}

std::uint64_t Solver::memoryBytes() const { return tables_->bytes() + sizeof(Tables); }

}  // namespace quorvel
