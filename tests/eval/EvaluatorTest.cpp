/*
 * Checks how the evaluator behaves as a whole: colour symmetry, the pawn hash, the lazy exit, the
 * clamp to the score range and the castling term. Most checks run two evaluations that must agree,
 * or must differ, so few fixed scores are needed. The evaluator and its pawn hash are shared
 * between tests, so tests that depend on a hit or a miss clear the hash first. The lazy-exit tests
 * compare evaluate with the score of a state that has only been set up, which is the value a lazy
 * exit returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

struct SymmetryCase {
    const char* fen;
    // A FEN has no field for having castled, only for the rights left, so the flags are given
    // beside it.
    bool whiteCastled;
    bool blackCastled;
};

// The cases cover full, partial and no castling rights, a king in check, passed pawns and bare
// endings. The en passant case mirrors f6 to f3, since '1' + '8' - '6' is '3'.
const SymmetryCase symmetryCases[] = {
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", false, false},
    {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5", false, false},
    {"r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP2BPPP/R2QKB1R w KQ - 0 8", false, true},
    {"2kr3r/ppp2ppp/2n1b3/4q3/4P3/2N1B3/PPP2PPP/2KR1B1R b - - 0 12", true, true},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", false, false},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", false, false},
    {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", false, false},
    {"8/5pk1/6p1/8/3K4/1P6/P7/8 w - - 0 1", false, false},
    {"8/8/1p6/8/1P3k2/8/5K2/8 b - - 0 1", false, false},
    {"8/1P4k1/8/3p4/8/8/5PK1/8 w - - 0 1", false, false},
    {"1r4k1/1P3pp1/7p/8/8/6P1/5PKP/1R6 w - - 0 1", true, false},
    {"6k1/1Q3ppp/8/8/8/8/r4PPP/6K1 b - - 0 1", true, true},
    {"8/3k4/8/2n5/8/4B3/2K5/8 w - - 0 1", false, false},
};

Board boardWithCastled(const std::string& fen, bool whiteCastled, bool blackCastled) {
    // The FEN is loaded first and the flags are set on the finished board.
    Board board = boardFromFen(fen);
    board.castled[WHITE] = whiteCastled;
    board.castled[BLACK] = blackCastled;
    return board;
}

// Mirroring the board top to bottom and swapping the colours must swap every per-colour line
// of the breakdown and keep the score seen from the side to move.
TEST(EvalSymmetry, MirroredPositionScoresTheSameForTheSideToMove) {
    Evaluator& evaluator = sharedEvaluator();
    for (const SymmetryCase& testCase : symmetryCases) {
        SCOPED_TRACE(testCase.fen);
        const Board original = boardWithCastled(testCase.fen, testCase.whiteCastled, testCase.blackCastled);
        // The flags change places along with the colours: a case with only Black castled is
        // mirrored to one with only White castled.
        const Board mirrored =
            boardWithCastled(mirrorFen(testCase.fen), testCase.blackCastled, testCase.whiteCastled);

        // The scores must be equal and not opposite, because mirroring also swaps the side to move
        // and each score is seen from that side.
        EXPECT_EQ(evaluator.evaluate(original, -MATE_SCORE, MATE_SCORE),
                  evaluator.evaluate(mirrored, -MATE_SCORE, MATE_SCORE));

        const std::string originalText = breakdownOf(evaluator, original);
        const std::string mirroredText = breakdownOf(evaluator, mirrored);
        for (int32_t term = 0; term < TERM_COUNT; ++term) {
            EXPECT_EQ(breakdownValue(originalText, termLabel(term, WHITE)),
                      breakdownValue(mirroredText, termLabel(term, BLACK)));
            EXPECT_EQ(breakdownValue(originalText, termLabel(term, BLACK)),
                      breakdownValue(mirroredText, termLabel(term, WHITE)));
        }
        const std::string mainLabel = "Main eval:                ";
        const std::string originalMain = breakdownField(originalText, mainLabel);
        const std::string mirroredMain = breakdownField(mirroredText, mainLabel);
        // The main line is from White's side, so mirroring turns its sign: "+35" must become
        // "-35". A zero has no sign character to cut off and is compared whole.
        if (originalMain == "0") {
            EXPECT_EQ("0", mirroredMain);
        } else {
            EXPECT_EQ(originalMain.substr(1), mirroredMain.substr(1));
            EXPECT_NE(originalMain[0], mirroredMain[0]);
        }
    }
}

// Positions that share their pawns, so that the later ones read the entry the first one wrote.
const std::vector<std::string> pawnSharingFamilies[] = {
    {"8/8/8/8/8/6k1/P7/K7 w - - 0 1", "8/8/8/8/8/6k1/P7/K7 b - - 0 1", "8/8/8/8/8/2k5/P7/K7 w - - 0 1",
     "8/8/8/8/8/6k1/P7/K6R w - - 0 1"},
    {"6k1/r7/1P6/8/8/8/8/1R4K1 w - - 0 1", "6k1/8/1P6/8/8/8/8/1R4K1 w - - 0 1",
     "6k1/8/1P6/8/8/8/8/Q5K1 w - - 0 1"},
    {"r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R w KQkq - 4 5",
     "r2qk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQ1RK1 b kq - 5 5"},
    {"6k1/8/8/8/8/8/8/1R4K1 w - - 0 1", "6k1/3n4/8/8/8/8/8/1R4K1 w - - 0 1"},
};

TEST(EvalPawnHash, HitScoresExactlyAsMiss) {
    Evaluator& evaluator = sharedEvaluator();
    // The last family has no pawns at all, so pawnless boards must share an entry too.
    for (const std::vector<std::string>& family : pawnSharingFamilies) {
        evaluator.clearPawnHash();
        const Board first = boardFromFen(family.front());
        const std::string firstMiss = breakdownOf(evaluator, first);
        // The second run finds the entry that the first one stored, and the whole text must stay
        // the same.
        EXPECT_EQ(firstMiss, breakdownOf(evaluator, first)) << family.front();

        for (const std::string& fen : family) {
            SCOPED_TRACE(fen);
            const Board board = boardFromFen(fen);
            // Gives the reference text for this board without help from the family's first
            // position.
            evaluator.clearPawnHash();
            const std::string miss = breakdownOf(evaluator, board);
            const int32_t missScore = evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE);

            evaluator.clearPawnHash();
            // The widest window keeps the lazy exit away, so the pawn terms are worked out and
            // stored.
            evaluator.evaluate(first, -MATE_SCORE, MATE_SCORE);
            PawnHashEntry entry;
            // Must come before the next evaluation, which could store the entry itself. Success
            // here shows that the text below is made from the first position's entry.
            EXPECT_TRUE(evaluator.probePawnHash(board.pawnKey, entry));
            EXPECT_EQ(miss, breakdownOf(evaluator, board));
            EXPECT_EQ(missScore, evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE));
        }
    }
}

// The passed-pawn terms depend on kings and pieces, so a stored entry must not freeze them.
TEST(EvalPawnHash, PassedPawnTermsFollowKingsAndPieces) {
    Evaluator& evaluator = sharedEvaluator();
    for (const std::vector<std::string>& family : {pawnSharingFamilies[0], pawnSharingFamilies[1]}) {
        // Cleared once for each family and not between its positions, so the later ones meet the
        // entry left by the first.
        evaluator.clearPawnHash();
        const std::string firstPawns =
            breakdownField(breakdownOf(evaluator, boardFromFen(family[0])), termLabel(TERM_PAWNS, WHITE));
        // In the first family the side to move, the black king's place or an added rook must
        // change the term; in the second it is the black rook, or a queen in place of White's
        // rook.
        for (size_t index = 1; index < family.size(); ++index)
            EXPECT_NE(firstPawns,
                      breakdownField(breakdownOf(evaluator, boardFromFen(family[index])), termLabel(TERM_PAWNS, WHITE)))
                << family[index];
    }
}

TEST(EvalPawnHash, EntryHoldsStructureAndFrontPasserOfEachColour) {
    Evaluator& evaluator = sharedEvaluator();
    evaluator.clearPawnHash();
    // White's e4 is the rear pawn of a doubled passer; Black has no pawns at all.
    const Board board = boardFromFen("4k3/8/8/4P3/4P3/8/8/4K3 w - - 0 1");
    PawnHashEntry entry;
    // The hash was just cleared, so the probe must miss; this shows that the later hit comes from
    // the evaluation in between.
    EXPECT_FALSE(evaluator.probePawnHash(board.pawnKey, entry));
    evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE);
    ASSERT_TRUE(evaluator.probePawnHash(board.pawnKey, entry));
    EXPECT_EQ(board.pawnKey, entry.key);
    // Only the front pawn on e5 is kept as passed, not the one behind it on e4.
    EXPECT_EQ(squareBit[E5], entry.passedPawns[WHITE]);
    // The entry leaves out the passed-pawn bonus. The full pawn term of this position is (-25,
    // -47), so (35, 25) is added to the stored (-60, -72) outside the entry.
    EXPECT_EQ(makeScore(-60, -72), entry.structureScore[WHITE]);
    EXPECT_EQ(Bitboard{0}, entry.passedPawns[BLACK]);
    EXPECT_EQ(PackedScore(), entry.structureScore[BLACK]);

    evaluator.clearPawnHash();
    EXPECT_FALSE(evaluator.probePawnHash(board.pawnKey, entry));
}

// Scores a board from what setUp alone fills in, without the full terms. The result is seen from
// the side to move, as with evaluate.
int32_t lazyScoreOf(const Board& board) {
    EvalState state;
    state.setUp(board);
    return state.combinedScore();
}

TEST(EvalLazyExit, ExitsFromTwoHundredOutsideTheWindow) {
    Evaluator& evaluator = sharedEvaluator();
    const Board board = boardFromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    const int32_t lazy = lazyScoreOf(board);
    const int32_t full = evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE);
    // If both scores were equal, the checks below could not tell which path was taken.
    ASSERT_NE(lazy, full);

    // The margin is inclusive on both sides. With a lazy score of 50, alpha 250 ends the
    // evaluation early and alpha 249 does not; likewise beta -150 does and beta -149 does not.
    EXPECT_EQ(lazy, evaluator.evaluate(board, lazy + 200, MATE_SCORE));
    EXPECT_EQ(full, evaluator.evaluate(board, lazy + 199, MATE_SCORE));
    EXPECT_EQ(lazy, evaluator.evaluate(board, -MATE_SCORE, lazy - 200));
    EXPECT_EQ(full, evaluator.evaluate(board, -MATE_SCORE, lazy - 199));
}

TEST(EvalLazyExit, SideInCheckAlwaysGetsTheFullEvaluation) {
    Evaluator& evaluator = sharedEvaluator();
    Board board = boardFromFen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    // With this flag set, even a distance of 1000, five times the usual margin, must not cause the
    // early exit.
    board.inCheck = true;
    const int32_t lazy = lazyScoreOf(board);
    const int32_t full = evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE);
    ASSERT_NE(lazy, full);
    EXPECT_EQ(full, evaluator.evaluate(board, lazy + 1000, MATE_SCORE));
    EXPECT_EQ(full, evaluator.evaluate(board, -MATE_SCORE, lazy - 1000));
}

TEST(EvalLazyExit, TracedLazyExitShowsOnlyTheBoardTerms) {
    Evaluator& evaluator = sharedEvaluator();
    const Board board = boardFromFen("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/2N2N2/PPPP1PPP/R1BQK2R b KQkq - 4 5");
    const int32_t lazy = lazyScoreOf(board);
    // The whole window lies at least 300 above the lazy score, so the exit is taken. The piece
    // term is left out of the zero check because setUp already fills it.
    const std::string text = breakdownOf(evaluator, board, lazy + 300, lazy + 400);
    for (const int32_t term : {TERM_PAWNS, TERM_MOBILITY, TERM_PIECE_THREATS, TERM_KING_THREATS})
        for (const int32_t colour : {WHITE, BLACK}) EXPECT_EQ(0, breakdownValue(text, termLabel(term, colour)));
    // Black is to move, so the lazy score is Black's view and the printed line has the opposite
    // sign.
    EXPECT_EQ(-lazy, breakdownValue(text, "Main eval:                "));
}

// No position a FEN may describe has such a material balance, so the men are put on directly.
Board boardWithThirteenQueens(int32_t sideToMove) {
    Board board = boardFromFen("7k/8/8/8/8/8/8/K7 w - - 0 1");
    // Squares run along the ranks, so b1 to h2 is 15 squares; without g1 and h1 13 queens are
    // placed. The white king on a1 lies before the range.
    for (int32_t square = B1; square <= H2; ++square)
        if (square != G1 && square != H1) board.putPiece(WHITE_QUEEN, square);
    board.sideToMove = sideToMove;
    return board;
}

TEST(EvalClamp, MaterialBeyondTheScoreRangeGivesExactlyTheBound) {
    Evaluator& evaluator = sharedEvaluator();
    const Board whiteToMove = boardWithThirteenQueens(WHITE);
    const Board blackToMove = boardWithThirteenQueens(BLACK);
    // The kings cancel out, so the difference is the queens alone.
    ASSERT_EQ(13 * pieceValue[WHITE_QUEEN], whiteToMove.material[WHITE] - whiteToMove.material[BLACK]);
    EXPECT_EQ(MATE_SCORE, evaluator.evaluate(whiteToMove, -MATE_SCORE, MATE_SCORE));
    EXPECT_EQ(-MATE_SCORE, evaluator.evaluate(blackToMove, -MATE_SCORE, MATE_SCORE));
    // With 0 as one end of the window the score lies far beyond it, yet the result must be the
    // limit of the score range and not the window's edge.
    EXPECT_EQ(MATE_SCORE, evaluator.evaluate(whiteToMove, -MATE_SCORE, 0));
    EXPECT_EQ(-MATE_SCORE, evaluator.evaluate(blackToMove, 0, MATE_SCORE));
    // The state's own combined score is already clamped, before evaluate does anything with it.
    EXPECT_EQ(MATE_SCORE, lazyScoreOf(whiteToMove));
}

// The castling term is decided by the castled flag first, then by the rights left.
TEST(EvalCastling, CastledFlagThenRightsDecideTheTerm) {
    struct CastlingCase {
        const char* castlingField;
        bool castled;
        PackedScore expected;
    };
    // One right left is enough to avoid the penalty, as "Kkq" shows. Once the flag is set, the
    // bonus (20, -1) applies whatever rights the FEN names.
    const CastlingCase cases[] = {
        {"KQkq", false, PackedScore()},
        {"Kkq", false, PackedScore()},
        {"kq", false, makeScore(-20, 1)},
        {"kq", true, makeScore(20, -1)},
        {"KQkq", true, makeScore(20, -1)},
    };
    for (const CastlingCase& testCase : cases) {
        SCOPED_TRACE(testCase.castlingField);
        Board board = boardFromFen(std::string("r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w ") + testCase.castlingField +
                                   " - 0 1");
        board.castled[WHITE] = testCase.castled;
        EvalState state;
        state.setUp(board);
        // After setUp alone, taking off the piece-square sum leaves just the castling term in this
        // position.
        EXPECT_EQ(testCase.expected, state.term(TERM_PIECES, WHITE) - board.pstSum[WHITE]);
        // Black keeps both rights in each case and is not marked as castled, so White's flag and
        // rights must leave its term at zero.
        EXPECT_EQ(PackedScore(), state.term(TERM_PIECES, BLACK) - board.pstSum[BLACK]);
    }
}

}  // namespace
