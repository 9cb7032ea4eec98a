#include <gtest/gtest.h>

#include "BoardTestSupport.h"

namespace {

struct PerftCase {
    const char* fen;
    int32_t depth;
    int64_t leaves;
};

// Standard counts that every correct move generator reproduces; the deeper ones run in bench/.
const PerftCase perftCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603},
    {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 6, 11030083},
    {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 5, 15833292},
    {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487},
    {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594},
    // The most moves a side can have: 218, every one of them legal.
    {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 1, 218},
    {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 2, 99},
    {"R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1", 3, 19073},
};

TEST(BoardPerft, MatchesStandardCounts) {
    for (const PerftCase& perftCase : perftCases) {
        Board board = boardtest::fromFen(perftCase.fen);
        const Board before = board;
        EXPECT_EQ(boardtest::freshSearchContext().perft(board, perftCase.depth, 1), perftCase.leaves)
            << perftCase.fen << " depth " << perftCase.depth;
        EXPECT_EQ(board.key, before.key);
    }
}

}  // namespace
