/*
 * Checks the text that a traced evaluation writes, against fixed numbers and against the
 * evaluator's own results. Boards come from FENs, and breakdownOf captures the output of a
 * full-window evaluation. The first test compares the whole text, the others pick out lines by
 * label. The evaluator is shared with the program's other tests, so its pawn hash may already hold
 * entries, and these must not change the text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "eval/EvalTestSupport.h"

using namespace evaltest;

namespace {

TEST(EvalBreakdown, StartPositionPrintsEveryLineExactly) {
    const Board board = boardFromFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    // The five term lines of a colour add up to its middlegame line, -139 + 40 - 174 + 0 + 0 =
    // -273, so the taper gives the pure middlegame value here. Material stays outside that sum.
    const std::string expected =
        "Material[WHITE]:          5030\n"
        "Material[BLACK]:          5030\n"
        "Pieces(PST&Other)[WHITE]: -139\n"
        "Pieces(PST&Other)[BLACK]: -139\n"
        "Pawns[WHITE]:             40\n"
        "Pawns[BLACK]:             40\n"
        "Mobility&Space[WHITE]:    -174\n"
        "Mobility&Space[BLACK]:    -174\n"
        "Pieces threats[WHITE]:    0\n"
        "Pieces threats[BLACK]:    0\n"
        "King threats[WHITE]:      0\n"
        "King threats[BLACK]:      0\n"
        "Endgame score(WHITE):    -228\n"
        "Endgame score(BLACK):    -228\n"
        "Middlegame score(WHITE): -273\n"
        "Middlegame score(BLACK): -273\n"
        "Main eval:                0\n";
    EXPECT_EQ(expected, breakdownOf(sharedEvaluator(), board));
}

// The last line shows the score from White's side whichever side is to move.
TEST(EvalBreakdown, MainEvalSignFollowsWhite) {
    Evaluator& evaluator = sharedEvaluator();
    const std::string mainLabel = "Main eval:                ";
    for (const char* fen : {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR b KQkq - 0 1",
                            "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1"}) {
        SCOPED_TRACE(fen);
        const Board board = boardFromFen(fen);
        const int32_t score = evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE);
        // evaluate scores for the side to move, so with White to move the sign is turned to get
        // Black's view.
        const int32_t blackView = board.sideToMove == BLACK ? score : -score;
        // A zero is printed without a sign, so the comparison below needs a real advantage.
        ASSERT_GT(blackView, 0);
        EXPECT_EQ("-" + std::to_string(blackView), breakdownField(breakdownOf(evaluator, board), mainLabel));
    }
    const Board whiteBetter = boardFromFen("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const int32_t score = evaluator.evaluate(whiteBetter, -MATE_SCORE, MATE_SCORE);
    ASSERT_GT(score, 0);
    EXPECT_EQ("+" + std::to_string(score), breakdownField(breakdownOf(evaluator, whiteBetter), mainLabel));
}

// The halves lines are the untapered sums of each colour's five terms, here at phase 16.
TEST(EvalBreakdown, HalvesLinesAreUntaperedColourSums) {
    Evaluator& evaluator = sharedEvaluator();
    const Board board = boardFromFen("r3k2r/p1pp1pb1/bn2pnp1/3PN3/1p2P3/2N4p/PPPBBPPP/R3K2R w KQkq - 0 1");
    ASSERT_EQ(16, board.phase);
    const EvalState state = fullEvaluationState(evaluator, board);
    const std::string text = breakdownOf(evaluator, board);
    // Indexed by colour, which needs WHITE to be 0 and BLACK to be 1.
    const char* const colourNames[2] = {"WHITE", "BLACK"};
    for (const int32_t colour : {WHITE, BLACK}) {
        PackedScore sum;
        for (int32_t term = 0; term < TERM_COUNT; ++term) sum += state.term(term, colour);
        const std::string name = colourNames[colour];
        EXPECT_EQ(endgameValue(sum), breakdownValue(text, "Endgame score(" + name + "):    "));
        EXPECT_EQ(middlegameValue(sum), breakdownValue(text, "Middlegame score(" + name + "): "));
    }
}

}  // namespace
