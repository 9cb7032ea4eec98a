/*
 * Runs the search on the test's own thread and checks it through the text it prints, plus the node
 * count. Depth-limited tests go through searchToDepth, while the timed and stopped ones fill in
 * the limits of searchContext themselves, start its clock and call think. The engine, its stop
 * flag and searchContext are shared by the whole process, so limits have to be set before each
 * search and a raised stop flag lowered after it. Captured output lands in a local string, which
 * must be detached before that string goes away.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/SearchTestSupport.h"

namespace {

using searchtest::countLinesStartingWith;
using searchtest::fromFen;
using searchtest::lastScoreText;
using searchtest::legalMoveFromText;
using searchtest::legalMoves;
using searchtest::searchToDepth;
using searchtest::SearchResult;

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override { searchtest::testEngine().newGame(); }
};

TEST_F(SearchTest, FindsMatesAndReportsTheirDistanceInMoves) {
    // The score counts moves, not plies: "mate 2" is three plies, "mate 3" five. Each depth lies
    // three plies past its mate (1 + 3 = 4, 3 + 3 = 6, 5 + 3 = 8). The last case has Black mating
    // and still expects a positive number, as scores are from the side to move.
    const struct {
        const char* fen;
        int32_t depth;
        const char* bestMove;
        const char* score;
    } mates[] = {
        {"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 4, "a1a8", "mate 1"},
        {"r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1", 6, "d5f6", "mate 2"},
        {"2rr3k/pp3pp1/1nnqbN1p/3pN3/2pP4/2P3Q1/PPB4P/R4RK1 w - - 0 1", 6, "g3g6", "mate 2"},
        {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 8, "f8c5", "mate 3"},
    };
    for (const auto& mate : mates) {
        // SetUp covers only the first position; the others need their own reset to start without
        // what the previous search left.
        searchtest::testEngine().newGame();
        const SearchResult result = searchToDepth(mate.fen, mate.depth);
        EXPECT_EQ(result.bestMove, mate.bestMove) << mate.fen;
        EXPECT_EQ(lastScoreText(result.output), mate.score) << mate.fen << "\n" << result.output;
    }
}

TEST_F(SearchTest, NoLegalMoveGivesBestmoveNoneAndNothingElse) {
    const char* const positions[] = {
        "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1",  // checkmate
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",     // stalemate
    };
    for (const char* fen : positions) {
        const SearchResult result = searchToDepth(fen, 5);
        // Comparing the whole output also rules out any info line before the bestmove.
        EXPECT_EQ(result.output, "bestmove (none)\n") << fen;
    }
}

// A "go" never searches less than depth 1; this is what a search that completes no iteration falls back on.
TEST_F(SearchTest, DepthZeroPlaysTheBestScoredRootMoveWithoutInfo) {
    const SearchResult result = searchToDepth("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 0);
    EXPECT_EQ(result.output, "bestmove a1a8\n");
}

// A search under a clock so long that only the stop rules can end it.
std::string timedSearchOutput(Board& board) {
    // A flag still raised would end the search after its first iteration.
    searchtest::testEngine().setStop(false);
    searchContext.depthLimited = false;
    searchContext.infinite = false;
    searchContext.maxDepth = MAX_SEARCH_DEPTH;
    // Must precede startClock, which derives the deadline from it; 1000000 ms is over 16 minutes.
    searchContext.budgetMs = 1000000;
    std::string output;
    setOutputCapture(&output);
    searchContext.startClock();
    searchContext.think(board);
    setOutputCapture(nullptr);
    return output;
}

TEST_F(SearchTest, SingleLegalMoveEndsATimedSearchAfterDepthSix) {
    // The rook on h1 checks; only the bishop can cover h6.
    Board board = fromFen("7k/8/8/8/8/8/6R1/K1b4R b - - 0 1");
    const std::string output = timedSearchOutput(board);
    EXPECT_EQ(searchtest::resultOf(output).bestMove, "c1h6");
    EXPECT_GT(countLinesStartingWith(output, "info depth 6 score"), 0);
    EXPECT_EQ(countLinesStartingWith(output, "info depth 7"), 0);
}

TEST_F(SearchTest, MateScoreEndsATimedSearchAtDepthSix) {
    Board board = fromFen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    const std::string output = timedSearchOutput(board);
    EXPECT_EQ(searchtest::resultOf(output).bestMove, "a1a8");
    EXPECT_GT(countLinesStartingWith(output, "info depth 6 "), 0);
    EXPECT_EQ(countLinesStartingWith(output, "info depth 7"), 0);
}

TEST_F(SearchTest, RepetitionScoresZeroAndSavesALostPosition) {
    // A rook down, White repeats: after g1h1 the position of two plies into the move list returns.
    Board board = fromFen("7k/8/8/8/8/8/r7/6K1 w - - 0 1");
    // The four moves lead back to the starting position, but with a history. The same position set
    // from a FEN would have no earlier occurrence to repeat.
    ASSERT_TRUE(board.playMoves("g1h1 h8g8 h1g1 g8h8"));
    const SearchResult result = searchToDepth(board, 6);
    EXPECT_EQ(result.bestMove, "g1h1");
    EXPECT_EQ(lastScoreText(result.output), "cp 0");
}

// The first iteration completes whatever happens; the second is stopped at its first node, where its children
// return 0. None of that may be reported: the final lines describe the iteration the best move comes from.
TEST_F(SearchTest, StopBeforeTheFirstIterationGivesThatIterationOnly) {
    // A queen up, so that no real score is anywhere near 0.
    Board board = fromFen("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    Engine& engine = searchtest::testEngine();
    searchContext.depthLimited = true;
    searchContext.infinite = false;
    searchContext.maxDepth = 10;
    // Raised before think, so it is already up when the first iteration begins. searchToDepth
    // would lower it again, hence the limits set by hand above.
    engine.setStop(true);
    std::string output;
    setOutputCapture(&output);
    searchContext.startClock();
    searchContext.think(board);
    setOutputCapture(nullptr);
    engine.setStop(false);
    EXPECT_EQ(countLinesStartingWith(output, "bestmove "), 1);
    const SearchResult result = searchtest::resultOf(output);
    EXPECT_FALSE(legalMoveFromText(board, result.bestMove).isNone()) << output;
    std::vector<std::string> scoreLines;
    for (const std::string& line : searchtest::linesOf(output)) {
        if (line.rfind("info depth ", 0) == 0) {
            EXPECT_EQ(line.rfind("info depth 1 ", 0), 0u) << output;
        }
        // The text from " time " on can differ between two reports of one iteration, so only the
        // part before it is kept for comparison.
        if (line.find(" score ") != std::string::npos) scoreLines.push_back(line.substr(0, line.find(" time ")));
    }
    // One line comes from the iteration itself and one from the final report; they must agree.
    ASSERT_EQ(scoreLines.size(), 2u) << output;
    EXPECT_EQ(scoreLines[0], scoreLines[1]);
    EXPECT_EQ(scoreLines[0].rfind("info depth 1 score cp ", 0), 0u) << output;
    // The prefix "info depth 1 score cp " is 22 characters long, so the number starts at index 22.
    EXPECT_GT(std::stoi(scoreLines[0].substr(22)), 900) << output;
}

// Positions from random legal games, the same ones in every run.
std::vector<Board> randomPositions(int32_t count) {
    // The standard fixes this generator's sequence for a given seed. Plain remainders keep the
    // choices portable as well, which the library's distributions would not.
    std::mt19937 random(20240611);
    std::vector<Board> positions;
    while (static_cast<int32_t>(positions.size()) < count) {
        Board board;
        const int32_t plies = static_cast<int32_t>(random() % 120);
        for (int32_t ply = 0; ply < plies; ++ply) {
            const std::vector<Move> moves = legalMoves(board);
            // A game that ends early is still added below, so the result can include positions
            // without a legal move.
            if (moves.empty() || board.isDraw()) break;
            UndoRecord undo;
            board.doMove(moves[random() % moves.size()], undo);
        }
        positions.push_back(board);
    }
    return positions;
}

TEST_F(SearchTest, EveryBestMoveAndPonderMoveIsLegal) {
    for (Board& position : randomPositions(60)) {
        const SearchResult result = searchToDepth(position, 4);
        Board board(position);
        if (legalMoves(board).empty()) {
            EXPECT_EQ(result.bestMove, "(none)");
            continue;
        }
        const Move best = legalMoveFromText(board, result.bestMove);
        ASSERT_FALSE(best.isNone()) << result.output;
        if (result.ponderMove.empty()) continue;
        UndoRecord undo;
        // The ponder move answers the best move, so its legality is judged only after that move is
        // played.
        board.doMove(best, undo);
        EXPECT_FALSE(legalMoveFromText(board, result.ponderMove).isNone()) << result.output;
    }
}

TEST_F(SearchTest, SameSearchAfterNewGameCountsTheSameNodes) {
    const char* const fen = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP1B1PPP/R2QKB1R w KQ - 0 8";
    const SearchResult first = searchToDepth(fen, 9);
    // Results kept from the first search could change cutoffs and move order, and with them the
    // node count.
    searchtest::testEngine().newGame();
    const SearchResult second = searchToDepth(fen, 9);
    // Keeps the equality below from passing on two empty counts.
    EXPECT_GT(first.nodes, 0);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_EQ(first.bestMove, second.bestMove);
    EXPECT_EQ(first.ponderMove, second.ponderMove);
}

}  // namespace
