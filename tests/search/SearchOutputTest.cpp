/*
 * Checks the text a search prints: moves, scores, speed, info lines and the bestmove line, and
 * then the principal variation as it is lengthened from the hash table. The formatting functions
 * are called directly, while the line printers write into a captured string that is compared
 * whole. The last tests put chosen moves into the shared table and read back the line built from
 * them, so they clear the table before storing. Engine and searchContext are shared by all these
 * tests, so settings changed here have to be put back.
 */
#include <gtest/gtest.h>

#include <string>

#include "search/SearchTestSupport.h"

namespace {

using searchtest::fromFen;
using searchtest::linesOf;

// Castling is written as the king's own two squares, and the promotion letter is lower case for
// either colour. A move without a target square gives an empty text, just as NO_MOVE does.
TEST(SearchOutput, MoveText) {
    EXPECT_EQ(moveToText(Move(E2, E4, NO_PIECE, MOVE_QUIET)), "e2e4");
    EXPECT_EQ(moveToText(Move(E1, G1, NO_PIECE, MOVE_CASTLING)), "e1g1");
    EXPECT_EQ(moveToText(Move(E7, E8, WHITE_QUEEN, MOVE_PROMOTION)), "e7e8q");
    EXPECT_EQ(moveToText(Move(G7, G8, WHITE_KNIGHT, MOVE_PROMOTION)), "g7g8n");
    EXPECT_EQ(moveToText(Move(B2, A1, BLACK_ROOK, MOVE_CAPTURE_PROMOTION)), "b2a1r");
    EXPECT_EQ(moveToText(Move(B2, B1, BLACK_BISHOP, MOVE_PROMOTION)), "b2b1b");
    EXPECT_EQ(moveToText(NO_MOVE), "");
    EXPECT_EQ(moveToText(Move(E2, NO_SQUARE, NO_PIECE, MOVE_PLAIN)), "");
}

// Mate scores count plies from MATE_SCORE and are shown in moves, rounded up: 3 and 4 plies are
// both "mate 2". The sign tells which side mates, and 14701 is the smallest score read as a mate.
// A score equal to beta or above it is a lower bound, one equal to alpha an upper bound, and mates
// carry the suffix too.
TEST(SearchOutput, ScoreText) {
    const struct {
        int32_t score;
        int32_t alpha;
        int32_t beta;
        const char* text;
    } cases[] = {
        {MATE_SCORE - 1, -MATE_SCORE, MATE_SCORE, "mate 1"},
        {MATE_SCORE - 3, -MATE_SCORE, MATE_SCORE, "mate 2"},
        {MATE_SCORE - 4, -MATE_SCORE, MATE_SCORE, "mate 2"},
        {2 - MATE_SCORE, -MATE_SCORE, MATE_SCORE, "mate -1"},
        {4 - MATE_SCORE, -MATE_SCORE, MATE_SCORE, "mate -2"},
        {14701, -MATE_SCORE, MATE_SCORE, "mate 150"},
        {14700, -MATE_SCORE, MATE_SCORE, "cp 14700"},
        {-14700, -MATE_SCORE, MATE_SCORE, "cp -14700"},
        {-37, -MATE_SCORE, MATE_SCORE, "cp -37"},
        {40, 10, 40, "cp 40 lowerbound"},
        {10, 10, 40, "cp 10 upperbound"},
        {25, 10, 40, "cp 25"},
        {MATE_SCORE - 1, 10, 40, "mate 1 lowerbound"},
    };
    for (const auto& score : cases) EXPECT_EQ(scoreText(score.score, score.alpha, score.beta), score.text) << score.score;
}

// The speed is nodes * 1000 / ms, rounded down: 5000 nodes in 1999 ms give 2501. The largest case
// multiplies 2^50 by 1000, about 1.1e18, which still fits in 64 bits.
TEST(SearchOutput, NodesPerSecondCountsMilliseconds) {
    const struct {
        int64_t nodes;
        int64_t timeMs;
        int64_t nodesPerSecond;
    } cases[] = {
        {449319, 155, 2898832},  // under a second: the speed, not the node count
        {5000, 1999, 2501},      // under two seconds: not divided by one whole second
        {5000, 2000, 2500},
        {5000, 1, 5000000},
        {5000, 0, 5000000},      // a search that took no measurable time counts as one millisecond
        {0, 700, 0},
        {int64_t{1} << 50, 3600000, (int64_t{1} << 50) / 3600},  // no overflow for any real count
    };
    for (const auto& c : cases) EXPECT_EQ(nodesPerSecond(c.nodes, c.timeMs), c.nodesPerSecond) << c.timeMs;
}

// Stops any running search before touching searchContext, then fixes the node count so that the
// printed speeds can be predicted. The capture points into this object, so TearDown must detach it
// before the string is destroyed.
class SearchOutputLines : public ::testing::Test {
protected:
    void SetUp() override {
        searchtest::testEngine().stopSearchAndWait();
        searchContext.outputEnabled = true;
        searchContext.nodes = 123456;
        setOutputCapture(&output);
    }
    void TearDown() override { setOutputCapture(nullptr); }
    std::string output;
};

TEST_F(SearchOutputLines, ScoreLinesCarryThePrincipalVariation) {
    PvLine pv;
    pv.moves[0] = Move(E2, E4, NO_PIECE, MOVE_QUIET);
    pv.moves[1] = Move(E7, E5, NO_PIECE, MOVE_QUIET);
    pv.length = 2;
    searchContext.printInfo(pv, 31, 2500, 17, 9, 14, -MATE_SCORE, MATE_SCORE);
    pv.length = 1;
    // The score equals alpha here, hence the "upperbound". The second move is still in the array,
    // but the length of 1 keeps it out of the text. The speed is 123456 * 1000 / 999, rounded down
    // to 123579.
    searchContext.printInfo(pv, 31, 999, 17, 9, 14, 31, 60);
    const std::vector<std::string> expected = {
        "info depth 9 seldepth 14",
        "info depth 9 score cp 31 time 2500 nodes 123456 nps 49382 pv e2e4 e7e5",
        "info nodes 123456 time 2500 nps 49382 hashfull 17",
        "info depth 9 seldepth 14",
        "info depth 9 score cp 31 upperbound time 999 nodes 123456 nps 123579 pv e2e4",
        "info nodes 123456 time 999 nps 123579 hashfull 17",
    };
    EXPECT_EQ(linesOf(output), expected);
}

TEST_F(SearchOutputLines, NothingWithoutAMoveOrWithOutputOff) {
    PvLine pv;
    searchContext.printInfo(pv, 0, 0, 0, 1, 1, -MATE_SCORE, MATE_SCORE);
    pv.moves[0] = Move(E2, E4, NO_PIECE, MOVE_QUIET);
    pv.length = 1;
    // With output off, both the info lines and the bestmove line must stay silent, even though
    // there is now a move to print.
    searchContext.outputEnabled = false;
    searchContext.printInfo(pv, 0, 0, 0, 1, 1, -MATE_SCORE, MATE_SCORE);
    searchContext.printBestMove(pv.moves[0], NO_MOVE);
    searchContext.outputEnabled = true;
    EXPECT_EQ(output, "");
}

TEST_F(SearchOutputLines, BestMoveLine) {
    // The ponder part is left out when there is no second move, and a missing best move is spelled
    // "(none)".
    searchContext.printBestMove(Move(E2, E4, NO_PIECE, MOVE_QUIET), Move(E7, E5, NO_PIECE, MOVE_QUIET));
    searchContext.printBestMove(Move(A7, A8, WHITE_QUEEN, MOVE_PROMOTION), NO_MOVE);
    searchContext.printBestMove(NO_MOVE, NO_MOVE);
    const std::vector<std::string> expected = {"bestmove e2e4 ponder e7e5", "bestmove a7a8q", "bestmove (none)"};
    EXPECT_EQ(linesOf(output), expected);
}

// Plays the line into the table as a search would have stored it, each entry under its own ply.
void storeLine(Board board, const std::vector<std::string>& moves) {
    TranspositionTable& table = *searchtest::testEngine().hashTable;
    for (size_t ply = 0; ply < moves.size(); ++ply) {
        const Move move = searchtest::legalMoveFromText(board, moves[ply]);
        // A failed ASSERT returns from this helper, not from the test that called it.
        ASSERT_FALSE(move.isNone()) << moves[ply];
        // The root move gets no entry because lineFromHash supplies it. Each later move is stored
        // under the position it is played from.
        if (ply > 0) table.store(board.key, 0, 0, 1, static_cast<int32_t>(ply), HASH_EXACT, move);
        UndoRecord undo;
        // The board is a copy, so the moves need not be taken back and the caller's position stays
        // at the root.
        board.doMove(move, undo);
    }
}

// Fills in just the root move and leaves the length to extendPvFromHash, which plays along the
// line on the caller's own board.
std::vector<std::string> lineFromHash(Board& board, const std::string& rootMove) {
    PvLine pv;
    pv.moves[0] = searchtest::legalMoveFromText(board, rootMove);
    searchContext.extendPvFromHash(board, pv);
    std::vector<std::string> texts;
    for (int32_t index = 0; index < pv.length; ++index) texts.push_back(moveToText(pv.moves[index]));
    return texts;
}

TEST(SearchOutputPv, FollowsTheTableUntilADrawButNotRightAfterTheRootMove) {
    Engine& engine = searchtest::testEngine();
    engine.clearHashTable();
    // The fourth move repeats the root position, which ends the line there.
    Board shuffle = fromFen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    // The fifth move, a1a3, is stored under the repeated root position, so a walk that ignored the
    // repetition would find it and go on.
    storeLine(shuffle, {"a1a2", "e8d8", "a2a1", "d8e8", "a1a3", "e8d8"});
    EXPECT_EQ(lineFromHash(shuffle, "a1a2"), (std::vector<std::string>{"a1a2", "e8d8", "a2a1", "d8e8"}));
    // After the walk, the key kept up move by move must still match one computed from scratch.
    EXPECT_EQ(shuffle.key, shuffle.computeKey());
    // Taking the last pawn leaves a dead draw at once; the line still takes the reply to it.
    engine.clearHashTable();
    Board lastPawn = fromFen("4k3/8/8/8/8/8/3p4/4KB2 w - - 0 1");
    storeLine(lastPawn, {"e1d2", "e8e7", "d2e3"});
    // The stored d2e3 is not followed, because the draw ends the line after the reply.
    EXPECT_EQ(lineFromHash(lastPawn, "e1d2"), (std::vector<std::string>{"e1d2", "e8e7"}));
    engine.clearHashTable();
    EXPECT_EQ(lineFromHash(lastPawn, "e1d2"), (std::vector<std::string>{"e1d2"}));
}

TEST(SearchOutputPv, RefusesAStoredCastlingWhileInCheck) {
    Engine& engine = searchtest::testEngine();
    engine.clearHashTable();
    // The root move checks the white king, so castling cannot follow it even though f1 and g1 are safe.
    Board board = fromFen("k7/8/8/8/1r6/8/8/4K2R b K - 0 1");
    Board afterRoot(board);
    UndoRecord undo;
    afterRoot.doMove(searchtest::legalMoveFromText(afterRoot, "b4e4"), undo);
    // The key comes from a copy with the root move played, since the board itself must stay at the
    // root for lineFromHash.
    engine.hashTable->store(afterRoot.key, 0, 0, 1, 1, HASH_EXACT, Move(E1, G1, NO_PIECE, MOVE_HASH));
    EXPECT_EQ(lineFromHash(board, "b4e4"), (std::vector<std::string>{"b4e4"}));
    engine.clearHashTable();
}

}  // namespace
