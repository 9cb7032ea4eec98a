/*
 * Checks the order and completeness of the moves that MoveIterator hands out, and the killer and
 * history tables that steer that order. pickAll drains a picker through next until isDone, and the
 * tests compare the result, mostly as text, with the legal moves or with a hand-worked sequence.
 * The global searchContext is shared between tests, so a test refreshes it before it sets killers
 * or history. One test scores a generated list directly, and another pushes moves by hand to look
 * at pickBest alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "common/PieceSquare.h"

namespace {

using boardtest::fromFen;
using boardtest::legalMove;
using boardtest::moveText;
using Texts = std::vector<std::string>;

// Every move the picker hands out at one node, in order.
std::vector<Move> pickAll(Board& board, const Move& hashMove, int32_t ply = 3) {
    // The check flag is stored on the board, not worked out on demand, so it has to match the side
    // to move before the picker starts.
    board.computeInCheck(board.sideToMove);
    MoveIterator picker;
    std::vector<Move> moves;
    // isDone is asked after next, since it is the call that finds nothing more that ends the
    // picker; this keeps the closing empty move out of the result.
    for (Move move = picker.next(searchContext, board, hashMove, ply); !picker.isDone();
         move = picker.next(searchContext, board, hashMove, ply))
        moves.push_back(move);
    return moves;
}

Texts texts(const std::vector<Move>& moves) {
    Texts result;
    for (const Move& move : moves) result.push_back(moveText(move));
    return result;
}

Texts sorted(Texts values) {
    std::sort(values.begin(), values.end());
    return values;
}

Move asHash(Move move) {
    move.type = MOVE_HASH;
    return move;
}

// Plays twelve random games of up to 50 plies from each start and compares sorted texts at each
// node, so a move that is missing, doubled or illegal shows up as a difference.
TEST(BoardMoveIterator, HandsOutEveryLegalMoveOnce) {
    const char* const starts[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
        "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
    };
    // The fixed seed makes mt19937 yield the same numbers in every run, so a failure can be
    // replayed.
    std::mt19937 random(3);
    int32_t nodesInCheck = 0;
    for (const char* start : starts) {
        for (int32_t game = 0; game < 12; ++game) {
            Board board = fromFen(start);
            for (int32_t ply = 0; ply < 50; ++ply) {
                const std::vector<Move> legal = boardtest::legalMoves(board);
                if (legal.empty()) break;
                nodesInCheck += board.inCheck;
                const Texts expected = sorted(texts(legal));
                boardtest::freshSearchContext();
                ASSERT_EQ(sorted(texts(pickAll(board, NO_MOVE))), expected) << start;

                // A legal hash move and two quiet killers change the order, never the set.
                std::vector<Move> quiets;
                for (const Move& move : legal)
                    if (!board.isCapture(move) && move.promotion == NO_PIECE && move.type != MOVE_CASTLING)
                        quiets.push_back(move);
                // With a single quiet move the modulo below would divide by zero.
                if (quiets.size() >= 2) {
                    // Two different moves, as updateKillers always leaves them.
                    const size_t first = random() % quiets.size();
                    searchContext.killers[3][0] = quiets[first];
                    // The offset runs from 1 to size - 1, so the second index never meets the
                    // first. With 5 quiets, first = 3 and a remainder of 2, the index is (3 + 1 +
                    // 2) % 5 = 1.
                    searchContext.killers[3][1] = quiets[(first + 1 + random() % (quiets.size() - 1)) % quiets.size()];
                }
                Move hash = legal[random() % legal.size()];
                // A promotion used as hash move suppresses the other promotions on its squares,
                // and the set would no longer match; such a pick is replaced by no hash move.
                if (hash.promotion != NO_PIECE) hash = NO_MOVE;
                const std::vector<Move> ordered = pickAll(board, asHash(hash));
                ASSERT_EQ(sorted(texts(ordered)), expected) << start;
                if (!hash.isNone()) {
                    EXPECT_TRUE(ordered.front().sameSquares(hash));
                }

                UndoRecord undo;
                board.doMove(legal[random() % legal.size()], undo);
            }
        }
    }
    // Guards the fixture: without enough nodes in check the evasion path would go almost untested.
    EXPECT_GT(nodesInCheck, 20);
}

// Capture scores depend on whether the target is defended. The d5 pawn guards c4, so b3c4 counts
// 415 - 100 on the 60000 base; the rook on a8 guards a4, so the queen's capture there nets -1180
// and gets the lower base of 50000, or 48820 in all.
TEST(BoardMoveIterator, ScoresByMoveClass) {
    Board board = fromFen("r3k3/1P6/8/3pP3/p1n5/1P6/8/Q3K2R w K d6 0 1");
    boardtest::freshSearchContext().history[WHITE_KING][F1] = 7;
    MoveIterator list;
    board.generateAll(list, WHITE);
    list.scoreMoves(searchContext, board);
    auto scoreOf = [&](const std::string& text) {
        for (uint64_t index = 0; index < list.count; ++index)
            if (moveText(list.at(index)) == text) return list.at(index).score;
        ADD_FAILURE() << text;
        return 0;
    };
    EXPECT_EQ(scoreOf("b3c4"), 415 - 100 + 60000);
    EXPECT_EQ(scoreOf("a1a4"), 100 - 1280 + 50000);
    EXPECT_EQ(scoreOf("e5d6"), 60000);
    EXPECT_EQ(scoreOf("b7a8q"), 95000);
    EXPECT_EQ(scoreOf("b7a8b"), 95000);
    EXPECT_EQ(scoreOf("b7b8n"), 90000);
    EXPECT_EQ(scoreOf("e1g1"), 50050);
    const int32_t* const pst = pstByPhase[board.phase][WHITE_KING];
    EXPECT_EQ(scoreOf("e1f1"), 1000 + 7 + pst[F1] - pst[E1]);
}

// Picking c2c3 swaps it with the front entry, which sends a2a3 to the back; b2b3 now stands first
// among the equals and wins the tie.
TEST(BoardMoveIterator, EqualScoresFollowTheSwapRule) {
    MoveIterator list;
    list.push(A2, A3, NO_PIECE, MOVE_QUIET);
    list.push(B2, B3, NO_PIECE, MOVE_QUIET);
    list.push(C2, C3, NO_PIECE, MOVE_QUIET);
    list.at(0).score = 5;
    list.at(1).score = 5;
    list.at(2).score = 9;
    Texts order;
    while (list.hasNext()) order.push_back(moveText(list.pickBest()));
    EXPECT_EQ(order, (Texts{"c2c3", "b2b3", "a2a3"}));
}

TEST(BoardMoveIterator, CapturesByExchangeValue) {
    // The queen's capture of the defended pawn loses material: it comes after every quiet move.
    Board defended = fromFen("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
    boardtest::freshSearchContext();
    const std::vector<Move> deferred = pickAll(defended, NO_MOVE);
    ASSERT_FALSE(deferred.empty());
    EXPECT_EQ(moveText(deferred.back()), "d1d5");
    EXPECT_EQ(deferred.back().type, MOVE_BAD_CAPTURE);
    // scoreMoves puts a losing capture at 50000 plus the exchange; the picker puts it at -1180 -
    // 24000 = -25180, below the quiet moves.
    EXPECT_EQ(deferred.back().score, 100 - 1280 - 2 * 12000);

    // Undefended, the same capture is a good one, placed among the captures by what it wins.
    Board undefended = fromFen("4k3/8/8/3p4/8/1n3r2/P3P3/3QK3 w - - 0 1");
    const Texts order = texts(pickAll(undefended, NO_MOVE));
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(Texts(order.begin(), order.begin() + 3), (Texts{"e2f3", "a2b3", "d1d5"}));
    EXPECT_EQ(pickAll(undefended, NO_MOVE)[2].score, 100 + 60000);
}

TEST(BoardMoveIterator, HashMoveComesFirstAndOnlyOnce) {
    Board board;
    MoveIterator picker;
    const Move hash = asHash(legalMove(board, "g1f3"));
    boardtest::freshSearchContext();
    board.computeInCheck(WHITE);
    const Move first = picker.next(searchContext, board, hash, 3);
    EXPECT_TRUE(first.sameSquares(hash));
    EXPECT_EQ(first.type, MOVE_HASH);
    // The hash move goes out before anything is generated, so a cutoff on it saves the whole
    // generation.
    EXPECT_EQ(picker.count, 0u);
    const Texts all = texts(pickAll(board, hash));
    EXPECT_EQ(std::count(all.begin(), all.end(), "g1f3"), 1);
    EXPECT_EQ(all.size(), 20u);

    // A queen promotion as hash move hides the other promotions with its squares.
    Board promotion = fromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    const Texts withPromotionHash = texts(pickAll(promotion, asHash(legalMove(promotion, "b7b8q"))));
    EXPECT_EQ(withPromotionHash.front(), "b7b8q");
    EXPECT_EQ(std::count_if(withPromotionHash.begin(), withPromotionHash.end(),
                            [](const std::string& move) { return move.substr(0, 4) == "b7b8"; }),
              1);
    // An invalid hash move is not handed out, and moves with its squares are still passed over.
    const Texts withInvalidHash = texts(pickAll(promotion, Move(B7, B8, NO_PIECE, MOVE_HASH)));
    EXPECT_EQ(std::count_if(withInvalidHash.begin(), withInvalidHash.end(),
                            [](const std::string& move) { return move.substr(0, 4) == "b7b8"; }),
              0);
}

TEST(BoardMoveIterator, KillersComeAfterCapturesAndBeforeQuiets) {
    Board board = fromFen("4k3/8/8/3p4/8/5b2/4P3/R3K3 w - - 0 1");
    boardtest::freshSearchContext();
    // pickAll looks at ply 3 by default, so the killers go into that row.
    searchContext.killers[3][0] = Move(A1, A7, NO_PIECE, MOVE_KILLER_1);
    searchContext.killers[3][1] = Move(E1, F1, NO_PIECE, MOVE_KILLER_2);
    const Texts order = texts(pickAll(board, NO_MOVE));
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(Texts(order.begin(), order.begin() + 3), (Texts{"e2f3", "a1a7", "e1f1"}));
    EXPECT_EQ(std::count(order.begin(), order.end(), "a1a7"), 1);

    // A killer that captures here is left to the capture stage; a losing one is not handed out at all.
    searchContext.killers[3][0] = Move(E2, F3, NO_PIECE, MOVE_KILLER_1);
    EXPECT_EQ(texts(pickAll(board, NO_MOVE)).front(), "e2f3");
    Board losing = fromFen("4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1");
    // Slot 1 still holds e1f1, because the context is not refreshed between the parts of this
    // test.
    searchContext.killers[3][0] = Move(D1, D5, NO_PIECE, MOVE_KILLER_1);
    const Texts withLosingKiller = texts(pickAll(losing, NO_MOVE));
    EXPECT_EQ(std::count(withLosingKiller.begin(), withLosingKiller.end(), "d1d5"), 0);

    // A killer equal to the hash move is handed out once, as the hash move.
    searchContext.killers[3][0] = Move(A1, A7, NO_PIECE, MOVE_KILLER_1);
    const std::vector<Move> withHash = pickAll(board, Move(A1, A7, NO_PIECE, MOVE_HASH));
    EXPECT_EQ(withHash.front().type, MOVE_HASH);
    const Texts withHashTexts = texts(withHash);
    EXPECT_EQ(std::count(withHashTexts.begin(), withHashTexts.end(), "a1a7"), 1);
}

TEST(BoardMoveIterator, InCheckOnlyEvasionsBestFirst) {
    // White is in check from the rook on e8: the knight can block on e2, or on e4 where the d5
    // pawn takes it, and the king can step aside. The killer, the worst evasion, must not jump the queue.
    Board board = fromFen("4r2k/8/8/3p4/8/2N5/8/B3K3 w - - 0 1");
    boardtest::freshSearchContext();
    searchContext.killers[3][0] = Move(C3, E4, NO_PIECE, MOVE_KILLER_1);
    const std::vector<Move> evasions = pickAll(board, NO_MOVE);
    Texts expected;
    for (const Move& move : boardtest::legalMoves(board)) expected.push_back(moveText(move));
    EXPECT_EQ(sorted(texts(evasions)), sorted(expected));
    for (size_t index = 1; index < evasions.size(); ++index) EXPECT_GE(evasions[index - 1].score, evasions[index].score);
    const Texts order = texts(evasions);
    EXPECT_LT(std::find(order.begin(), order.end(), "c3e2"), std::find(order.begin(), order.end(), "c3e4"));
    const Move blockOnE4 = evasions[std::find(order.begin(), order.end(), "c3e4") - order.begin()];
    // The knight, worth 415, would be lost on e4, so the block scores -9415.
    EXPECT_EQ(blockOnE4.score, -415 - 10000 + 1000);
}

// Stalemate: Black is not in check, but g7, g8 and h7 are covered, so the very first call already
// finds nothing.
TEST(BoardMoveIterator, ExhaustedPickerKeepsReturningNoMove) {
    Board board = fromFen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
    board.computeInCheck(BLACK);
    MoveIterator picker;
    boardtest::freshSearchContext();
    for (int32_t call = 0; call < 3; ++call) {
        EXPECT_TRUE(picker.next(searchContext, board, NO_MOVE, 3).isNone());
        EXPECT_TRUE(picker.isDone());
    }
}

TEST(BoardMoveIterator, KillerAndHistoryUpdates) {
    const Board board = fromFen("4k3/8/8/3p4/8/8/4P3/R3K3 w - - 0 1");
    SearchContext& context = boardtest::freshSearchContext();
    const Move a(A1, A2, NO_PIECE, MOVE_QUIET);
    const Move b(A1, A3, NO_PIECE, MOVE_QUIET);
    const Move c(E1, F1, NO_PIECE, MOVE_QUIET);
    // b goes in first and a second, as the newest killer takes slot 0 and pushes the other into
    // slot 1.
    auto setKillers = [&] {
        context.updateKillers(board, b, 4);
        context.updateKillers(board, a, 4);
    };
    // The types are compared too: a move that changes slots must be retagged for its new one.
    auto killersAre = [&](const Move& first, const Move& second) {
        return context.killers[4][0].sameSquares(first) && context.killers[4][1].sameSquares(second) &&
               context.killers[4][0].type == MOVE_KILLER_1 && context.killers[4][1].type == MOVE_KILLER_2;
    };
    setKillers();
    EXPECT_TRUE(killersAre(a, b));
    context.updateKillers(board, b, 4);
    EXPECT_TRUE(killersAre(b, a));
    // Repeating the move in slot 0 must change nothing, or both slots would hold the same killer.
    context.updateKillers(board, b, 4);
    EXPECT_TRUE(killersAre(b, a));
    context.updateKillers(board, c, 4);
    EXPECT_TRUE(killersAre(c, b));
    context.updateKillers(board, Move(A1, A8, NO_PIECE, MOVE_QUIET), 4);
    context.updateKillers(board, Move(E2, E4, WHITE_QUEEN, MOVE_PROMOTION), 4);
    context.updateKillers(board, NO_MOVE, 4);
    EXPECT_TRUE(killersAre(Move(A1, A8, NO_PIECE, MOVE_QUIET), c));
    // The move is tagged quiet but d5 is occupied: the board decides what is a capture, not the
    // tag.
    const Board withCapture = fromFen("4k3/8/8/3p4/8/8/8/R2QK3 w - - 0 1");
    context.updateKillers(withCapture, Move(D1, D5, NO_PIECE, MOVE_QUIET), 4);
    EXPECT_TRUE(killersAre(Move(A1, A8, NO_PIECE, MOVE_QUIET), c));

    context.updateHistory(board, c, 5);
    // The bonus is the depth squared: 5 * 5 = 25, and depth 0 adds nothing.
    EXPECT_EQ(context.history[WHITE_KING][F1], 25);
    context.updateHistory(board, c, 0);
    EXPECT_EQ(context.history[WHITE_KING][F1], 25);
    context.updateHistory(withCapture, Move(D1, D5, NO_PIECE, MOVE_QUIET), 5);
    EXPECT_EQ(context.history[WHITE_QUEEN][D5], 0);
    // An endless analysis saturates an entry instead of overflowing it.
    context.history[WHITE_KING][F1] = std::numeric_limits<int32_t>::max() / 2;
    // Each call is worth 80 * 80 = 6400, in total 2.56 billion, while only about 1.07 billion is
    // left below the int32_t limit.
    for (int32_t cutOff = 0; cutOff < 400000; ++cutOff) context.updateHistory(board, c, 80);
    EXPECT_GT(context.history[WHITE_KING][F1], std::numeric_limits<int32_t>::max() / 2);
    EXPECT_LE(context.history[WHITE_KING][F1], std::numeric_limits<int32_t>::max() - 100000);

    // Row 100 lies just past what clearing touches: row 99 is zeroed, this one keeps its move.
    context.killers[100][0] = a;
    context.clearHistoryAndKillers();
    EXPECT_EQ(context.history[WHITE_KING][F1], 0);
    const Move cleared = context.killers[99][1];
    EXPECT_TRUE(cleared.from == 0 && cleared.to == 0 && cleared.promotion == 0 && cleared.score == 0 &&
                cleared.type == MOVE_PLAIN);
    EXPECT_TRUE(context.killers[100][0].sameSquares(a));
    // A cleared slot is an all-zero move, so isValidMove has to refuse it or an empty slot could
    // pass for a real killer.
    EXPECT_FALSE(board.isValidMove(cleared));
}

}  // namespace
