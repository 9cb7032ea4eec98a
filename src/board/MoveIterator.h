#pragma once

#include <cstdint>
#include <utility>

#include "board/Move.h"

class Board;
class SearchContext;

// Room for every position that can arise: a side has at most 218 legal moves,
// and the pseudo-legal lists of one node stay below 256.
constexpr uint64_t MAX_MOVES = 256;

enum MoveIteratorStage : uint32_t {
    STAGE_START = 0,
    STAGE_GEN_EVASIONS = 1,
    STAGE_EVASIONS = 2,
    STAGE_GEN_CAPTURES = 4,
    STAGE_CAPTURES = 5,
    STAGE_KILLER_1 = 6,
    STAGE_KILLER_2 = 7,
    STAGE_GEN_QUIETS = 8,
    STAGE_QUIETS = 9,
    STAGE_DONE = 10
};

extern const int32_t moveTypeBonus[11];

// The move list of one node and the staged picker that hands its moves out
// one at a time, best expected first.
class MoveIterator {
public:
    // Left unfilled by the constructor: only the first count entries are ever read, and
    // writing all of them at every node would cost more than generating the moves.
    union {
        Move moves[MAX_MOVES];
    };
    uint64_t count = 0;
    uint64_t cursor = 0;
    uint64_t savedCursor = 0;
    uint32_t stage = STAGE_START;

    MoveIterator();
    virtual ~MoveIterator() = default;

    uint64_t push(int32_t from, int32_t to, int32_t promotion, int32_t type) {
        moves[count] = Move(from, to, promotion, type);
        return ++count;
    }
    void pushPlain(int32_t from, int32_t to) { moves[count++] = Move(from, to, NO_PIECE, MOVE_PLAIN); }
    void clear() { count = cursor = 0; }
    bool hasNext() const { return cursor < count; }
    Move& at(uint64_t index) { return moves[index]; }
    const Move& at(uint64_t index) const { return moves[index]; }
    void appendFrom(MoveIterator& other);
    void saveCursor() { savedCursor = cursor; }
    void restoreCursor() { cursor = savedCursor; }
    bool isDone() const { return stage == STAGE_DONE; }

    // Hands out the highest-scored entry from the cursor on; among equal scores the one nearest the cursor.
    Move& pickBest();
    Move& stepBack() { return moves[--cursor]; }
    // Decides a capture of a cheaper man just picked by its exchange value: true when it does not lose
    // material (it becomes a good capture); otherwise it becomes a bad capture and goes back into the list.
    bool settleByExchange(Move& move, const Board& board);
    void scoreMoves(SearchContext& context, const Board& board);
    void scoreEvasions(SearchContext& context, const Board& board);
    Move next(SearchContext& context, const Board& board, const Move& hashMove, int32_t ply);

    // Root orderings.
    void sortByScore();
    void sortRootMoves(int64_t* nodeCounts);
};

inline Move& MoveIterator::pickBest() {
    // Two interleaved scans halve the chain of dependent compares; the first of equal
    // scores still wins, because the lower index is preferred when the halves tie.
    uint64_t bestEven = cursor;
    uint64_t bestOdd = cursor;
    int32_t scoreEven = moves[cursor].score;
    int32_t scoreOdd = scoreEven;
    uint64_t index = cursor + 1;
    for (; index + 1 < count; index += 2) {
        const bool evenHigher = moves[index].score > scoreEven;
        bestEven = evenHigher ? index : bestEven;
        scoreEven = evenHigher ? moves[index].score : scoreEven;
        const bool oddHigher = moves[index + 1].score > scoreOdd;
        bestOdd = oddHigher ? index + 1 : bestOdd;
        scoreOdd = oddHigher ? moves[index + 1].score : scoreOdd;
    }
    if (index < count && moves[index].score > scoreEven) {
        bestEven = index;
        scoreEven = moves[index].score;
    }
    const uint64_t best = scoreOdd > scoreEven || (scoreOdd == scoreEven && bestOdd < bestEven) ? bestOdd : bestEven;
    if (best != cursor) std::swap(moves[best], moves[cursor]);
    return moves[cursor++];
}
