#include <gtest/gtest.h>

#include "BoardTestSupport.h"

namespace {

struct ExchangeCase {
    const char* fen;
    int32_t from;
    int32_t to;
    int32_t value;
};

TEST(BoardStaticExchange, Values) {
    const ExchangeCase cases[] = {
        {"4k3/8/8/4n3/8/8/8/K3R3 w - - 0 1", E1, E5, 415},             // undefended knight
        {"4k3/8/3p4/4p3/8/8/8/K3Q3 w - - 0 1", E1, E5, 100 - 1280},     // pawn defended by a pawn
        {"4k3/8/3p4/4b3/8/5N2/8/K7 w - - 0 1", F3, E5, 420 - 415},
        {"4k3/8/3p4/4b3/8/5N2/8/K3R3 w - - 0 1", F3, E5, 105},           // the rook retakes the pawn
        {"4r1k1/8/8/4n3/8/8/4R3/K3R3 w - - 0 1", E2, E5, 415},          // the e1 rook joins behind e2
        {"4r1k1/8/8/4n3/8/8/4R3/K3B3 w - - 0 1", E2, E5, 415 - 640},    // a bishop behind does not
        {"4r1k1/8/8/4n3/8/8/4R3/K3Q3 w - - 0 1", E2, E5, 415},          // a queen behind does
        {"4k3/8/3p4/4n3/8/8/8/K3R3 w - - 0 1", E1, E5, 415 - 640},      // d6 defends e5
        {"4k3/8/8/4n3/3p4/8/8/K3R3 w - - 0 1", E1, E5, 415},            // d4 does not
        {"4k3/8/5p2/4n3/3P4/8/8/K3R3 w - - 0 1", E1, E5, 415 + 100 - 640},  // a white d4 pawn supports
        {"4k3/8/3P1p2/4n3/8/8/8/K3R3 w - - 0 1", E1, E5, 415 - 640},    // a white d6 pawn does not
        {"4k3/8/8/3pP3/8/8/8/K2R4 w - d6 0 1", E5, D6, 100},
        {"4k3/1n6/8/3pP3/8/8/8/K2R4 w - d6 0 1", E5, D6, 100},          // the d1 rook supports through d5
        {"4k3/1n6/8/3pP3/8/8/8/K7 w - d6 0 1", E5, D6, 0},
        {"8/8/8/3k4/8/8/3Q4/K7 b - - 0 1", D2, D5, 12800},              // a king capture ends the exchange
        {"4k3/8/8/8/3p4/8/8/K3N3 w - - 0 1", E1, F3, 0},
        {"4k3/8/8/8/8/6p1/8/K3N3 w - - 0 1", E1, F2, -415},             // quiet move onto an attacked square
        {"4k3/8/8/3p4/8/4P3/8/K7 w - - 0 1", E3, E4, -100},             // pawn push onto an attacked square
        {"4k3/8/8/3p4/8/4PP2/8/K7 w - - 0 1", E3, E4, 0},               // defended by the f-pawn
        {"8/8/3k4/3p4/8/8/8/K2R4 w - - 0 1", D1, D5, 100 - 640},        // the king defends
        {"3rk3/8/8/3p4/2K5/8/8/8 w - - 0 1", C4, D5, 100 - 15000},      // a king capturing into a defender
        {"4k3/8/8/3p4/2K5/8/8/8 w - - 0 1", C4, D5, 100},
    };
    for (const ExchangeCase& test : cases) {
        const Board board = boardtest::fromFen(test.fen);
        EXPECT_EQ(board.see(Move(test.from, test.to, NO_PIECE, MOVE_PLAIN)), test.value)
            << test.fen << " " << squareNames[test.from] << squareNames[test.to];
    }
}

}  // namespace
