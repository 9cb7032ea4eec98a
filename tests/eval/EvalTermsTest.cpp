/*
 * Pins single evaluation terms to exact values by means of a table of tiny positions. For each row
 * the test runs the full evaluation, takes one term of one colour from the resulting state and
 * compares its middlegame and endgame halves. It then checks that the printed breakdown shows the
 * same term after tapering. A change to an evaluation weight therefore needs its rows here worked
 * out again.
 */
#include <gtest/gtest.h>

#include "eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

// One term of one colour in a small position, with its expected (middlegame, endgame) value.
// Piece terms are given without the piece-square sum; every FEN without castling rights
// also carries the no-castling penalty (-20, 1) there.
struct TermCase {
    // Shown only in the failure trace, where it tells the rows of the table apart.
    const char* what;
    // The side to move can matter: the a2 passer with the same men gives (-15, 190) with White to
    // move and (5, 35) with Black to move.
    const char* fen;
    // Picks both the entry read from the state and the label looked up in the breakdown.
    EvalTerm term;
    Color colour;
    // Both halves are seen from the row's own colour, so a drawback is negative for either side.
    // With a white rook on d7 beside the king on e8, White's king threats are (24, 36) while
    // Black's are (-15, -24).
    int32_t middlegame;
    int32_t endgame;
};

// Piece rows include the (-20, 1) penalty, so a feature's own worth is the difference: a rook on
// an open file gives (-3, 18) - (-20, 1) = (17, 17), and on the seventh with the king on the
// eighth a further (15, 25), which makes (12, 43). In the second mobility row the knight on e4
// loses d2 and g3 to its own men and c5 to the pawn on d6. The pawn's own square still counts, so
// five squares are left.
const TermCase termCases[] = {
    // Mobility: counted squares are free of own men and of enemy pawn attacks.
    {"knight with eight free squares", "4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", TERM_MOBILITY, WHITE, 48, 24},
    {"knight squares cut by own men and a pawn attack", "4k3/8/3p4/8/4N3/6K1/3P4/8 w - - 0 1", TERM_MOBILITY,
     WHITE, 24, 12},
    {"queen with three squares", "4k3/8/8/8/8/8/PP6/Q3K3 w - - 0 1", TERM_MOBILITY, WHITE, -7, -7},
    {"black bishop on an open diagonal", "4k3/8/8/8/8/8/8/b3K3 b - - 0 1", TERM_MOBILITY, BLACK, 24, 16},

    // Knight outposts, mirrored by rank for Black.
    {"knight on d5 defended by a pawn", "4k3/8/8/3N4/4P3/8/8/4K3 w - - 0 1", TERM_PIECES, WHITE, -8, 11},
    {"outpost attacked by an enemy pawn", "4k3/8/2p5/3N4/4P3/8/8/4K3 w - - 0 1", TERM_PIECES, WHITE, -20, 1},
    {"knight on d6 is no outpost", "7k/8/3N4/4P3/8/8/8/4K3 w - - 0 1", TERM_PIECES, WHITE, -20, 1},
    {"white knight on c3", "4k3/8/8/8/8/2N5/1P6/4K3 w - - 0 1", TERM_PIECES, WHITE, -15, 4},
    {"black knight on c6, its third rank", "4k3/1p6/2n5/8/8/8/8/4K3 b - - 0 1", TERM_PIECES, BLACK, -15, 4},
    {"black knight on c3 is no outpost", "4k3/8/8/8/3p4/2n5/8/4K3 b - - 0 1", TERM_PIECES, BLACK, -20, 1},
    {"black knight on d4", "4k3/8/8/4p3/3n4/8/8/4K3 b - - 0 1", TERM_PIECES, BLACK, -8, 11},

    // Rook files and the seventh rank.
    {"rook on an open file", "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", TERM_PIECES, WHITE, -3, 18},
    {"rook on a half-open file", "4k3/p7/8/8/8/8/8/R3K3 w - - 0 1", TERM_PIECES, WHITE, -10, 11},
    {"rook behind its own pawn", "4k3/8/8/8/8/8/P7/R3K3 w - - 0 1", TERM_PIECES, WHITE, -20, 1},
    {"rook on the seventh, king on the eighth", "4k3/R7/8/8/8/8/8/4K3 w - - 0 1", TERM_PIECES, WHITE, 12, 43},
    {"rook on the seventh, king off the eighth", "8/R7/3k4/8/8/8/8/4K3 w - - 0 1", TERM_PIECES, WHITE, -3, 18},
    {"black rook on its seventh", "4k3/8/8/8/8/8/r7/4K3 b - - 0 1", TERM_PIECES, BLACK, 12, 43},
    {"queen on the seventh", "4k3/Q7/8/8/8/8/8/4K3 w - - 0 1", TERM_PIECES, WHITE, -10, 16},

    // Bishop pair: bishops on both square colours.
    {"bishops on both colours", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", TERM_PIECES, WHITE, 5, 26},
    {"two light-square bishops", "4k3/8/8/8/8/8/4B3/4KB2 w - - 0 1", TERM_PIECES, WHITE, -20, 1},
    {"three bishops", "4k3/8/8/8/8/8/4B3/2B1KB2 w - - 0 1", TERM_PIECES, WHITE, 5, 26},

    // King tropism less the enemy's attacks on the king zone.
    {"rook next to the enemy king", "4k3/3R4/8/8/8/8/8/4K3 w - - 0 1", TERM_KING_THREATS, WHITE, 24, 36},
    {"king zone under a rook on three squares", "4k3/3R4/8/8/8/8/8/4K3 w - - 0 1", TERM_KING_THREATS, BLACK, -15,
     -24},
    {"king zone under a queen on three squares", "4k3/8/8/8/8/1q6/8/K7 w - - 0 1", TERM_KING_THREATS, WHITE, -18,
     -30},
    {"queen tropism at distance two", "4k3/8/8/8/8/1q6/8/K7 w - - 0 1", TERM_KING_THREATS, BLACK, 25, 35},
    {"two knights on the king zone count once", "4k3/8/8/8/8/2n3n1/8/4K3 w - - 0 1", TERM_KING_THREATS, WHITE, -4,
     -7},
    {"knight tropism", "4k3/8/8/8/8/2n3n1/8/4K3 w - - 0 1", TERM_KING_THREATS, BLACK, 24, 48},

    // Threats on men that no enemy pawn defends.
    {"knight attacks an undefended rook", "4k3/8/8/3r4/8/4N3/8/4K3 w - - 0 1", TERM_PIECE_THREATS, WHITE, 5, 10},
    {"rook defended by a pawn", "4k3/8/4p3/3r4/8/4N3/8/4K3 w - - 0 1", TERM_PIECE_THREATS, WHITE, 0, 0},
    {"two knights on two rooks count once", "4k3/8/8/3r1r2/8/4N1N1/8/4K3 w - - 0 1", TERM_PIECE_THREATS, WHITE, 5,
     10},
    {"knight forks rook and queen", "4k3/8/8/3r1q2/8/4N3/8/4K3 w - - 0 1", TERM_PIECE_THREATS, WHITE, 15, 25},
    {"pawn checks the king", "8/8/8/8/8/3k4/4P3/4K3 b - - 0 1", TERM_PIECE_THREATS, WHITE, 20, 25},
    {"undefended pawns earn nothing", "4k3/8/3p4/8/4N3/8/8/4K3 w - - 0 1", TERM_PIECE_THREATS, WHITE, 0, 0},
    {"rook on rook and knight", "4k3/8/8/8/r2R2n1/8/8/4K3 w - - 0 1", TERM_PIECE_THREATS, WHITE, 3, 5},

    // Pawn structure and passed pawns.
    {"doubled isolated pawns, front one passed", "4k3/8/8/4P3/4P3/8/8/4K3 w - - 0 1", TERM_PAWNS, WHITE, -25, -47},
    {"unstoppable passer, its side to move", "8/8/8/8/8/6k1/P7/K7 w - - 0 1", TERM_PAWNS, WHITE, -15, 190},
    {"catchable passer, enemy to move", "8/8/8/8/8/6k1/P7/K7 b - - 0 1", TERM_PAWNS, WHITE, 5, 35},
    {"candidate with two helpers", "6k1/8/2p1p3/8/3P4/2P1P3/8/6K1 w - - 0 1", TERM_PAWNS, WHITE, 30, 14},
    {"no candidate without helpers", "6k1/8/2p1p3/8/3P4/8/8/6K1 w - - 0 1", TERM_PAWNS, WHITE, -20, -20},
    {"backward pawn beside a supported passer", "6k1/8/8/4p3/2P5/3P4/8/6K1 w - - 0 1", TERM_PAWNS, WHITE, 72, 87},
    {"passer with attacked path and rook support", "6k1/r7/1P6/8/8/8/8/1R4K1 w - - 0 1", TERM_PAWNS, WHITE, 22,
     32},
};

TEST(EvalTerms, SmallPositionsGiveTheExpectedTermValues) {
    Evaluator& evaluator = sharedEvaluator();
    for (const TermCase& testCase : termCases) {
        // Names the row in every failure below. The checks do not stop the loop, so one run
        // reports all rows that differ.
        SCOPED_TRACE(std::string(testCase.what) + ": " + testCase.fen);
        const Board board = boardFromFen(testCase.fen);
        // Other tests and earlier rows use the same evaluator. An empty pawn hash makes the pawn
        // terms come from this board and not from an entry stored before.
        evaluator.clearPawnHash();
        const EvalState state = fullEvaluationState(evaluator, board);
        const PackedScore component = state.term(testCase.term, testCase.colour);
        // The piece term holds the piece-square sum as well. Taking it off keeps the table
        // independent of the square values, so a change to those leaves the expected numbers
        // valid.
        const PackedScore ownPart =
            testCase.term == TERM_PIECES ? component - board.pstSum[testCase.colour] : component;
        EXPECT_EQ(testCase.middlegame, middlegameValue(ownPart));
        EXPECT_EQ(testCase.endgame, endgameValue(ownPart));

        const std::string text = breakdownOf(evaluator, board);
        // The printed line includes the piece-square sum, so the whole component is tapered here
        // and not ownPart. Tapering merges the two halves into one number, which is why the halves
        // are checked separately above.
        EXPECT_EQ(taperScore(component, board.phase),
                  breakdownValue(text, termLabel(testCase.term, testCase.colour)));
    }
}

}  // namespace
