/*
 * Checks that making a move updates the fields a Board keeps and that taking it back restores
 * them. Two helpers carry most of the work: sameBoard compares a board with a copy taken before
 * the move, and consistent rebuilds the incremental fields from the mailbox. Random games apply
 * both helpers to thousands of moves, including null moves. The remaining tests pin down castling,
 * en passant, the phase and the null move with fixed positions.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "BoardTestSupport.h"
#include "common/PieceSquare.h"
#include "common/Random.h"

namespace {

using boardtest::fromFen;
using boardtest::legalMove;

// Every field an unmake must restore; the history entry above historyTop aside.
testing::AssertionResult sameBoard(const Board& actual, const Board& expected) {
    // The first field that differs ends the comparison and gives its name to the failure message.
    auto differs = [](const char* field) { return testing::AssertionFailure() << field << " differs"; };
    if (actual.key != expected.key) return differs("key");
    if (actual.pawnKey != expected.pawnKey) return differs("pawnKey");
    // Piece codes run from 0 up to NO_PIECE, so NO_PIECE also serves as the number of codes, here
    // and as an array size below.
    for (int32_t piece = 0; piece < NO_PIECE; ++piece) {
        if (actual.pieceBB[piece] != expected.pieceBB[piece]) return differs("pieceBB");
        if (actual.pieceCount[piece] != expected.pieceCount[piece]) return differs("pieceCount");
    }
    for (int32_t colour = WHITE; colour <= BLACK; ++colour) {
        if (actual.castlingRights[colour] != expected.castlingRights[colour]) return differs("castlingRights");
        if (actual.castled[colour] != expected.castled[colour]) return differs("castled");
        if (actual.byColour[colour] != expected.byColour[colour]) return differs("byColour");
        if (actual.menCount[colour] != expected.menCount[colour]) return differs("menCount");
        if (actual.material[colour] != expected.material[colour]) return differs("material");
        if (!(actual.pstSum[colour] == expected.pstSum[colour])) return differs("pstSum");
        if (actual.kingSquare[colour] != expected.kingSquare[colour]) return differs("kingSquare");
    }
    // The bound is inclusive, so the mailbox slot after the last square is compared as well.
    for (int32_t square = 0; square <= SQUARE_COUNT; ++square)
        if (actual.mailbox[square] != expected.mailbox[square]) return differs("mailbox");
    if (actual.epSquare != expected.epSquare) return differs("epSquare");
    if (actual.sideToMove != expected.sideToMove) return differs("sideToMove");
    if (actual.historyTop != expected.historyTop) return differs("historyTop");
    for (int32_t index = 0; index <= expected.historyTop; ++index)
        if (actual.keyHistory[index] != expected.keyHistory[index]) return differs("keyHistory");
    if (actual.halfmoveClock != expected.halfmoveClock) return differs("halfmoveClock");
    if (actual.phase != expected.phase) return differs("phase");
    if (actual.inCheck != expected.inCheck) return differs("inCheck");
    return testing::AssertionSuccess();
}

// The incremental fields against their values from scratch.
testing::AssertionResult consistent(const Board& board) {
    // The mailbox is taken as the truth and the other piece tables are rebuilt from it. The phase
    // is left out, because after a promotion it may rightly differ from a value computed from
    // scratch.
    Bitboard pieces[NO_PIECE] = {};
    Bitboard colours[2] = {};
    int32_t counts[NO_PIECE] = {};
    int32_t men[2] = {};
    int32_t material[2] = {};
    PackedScore pst[2];
    for (int32_t square = 0; square < SQUARE_COUNT; ++square) {
        const int32_t piece = board.mailbox[square];
        if (piece == NO_PIECE) continue;
        const int32_t colour = colorOf[piece];
        pieces[piece] |= squareBit[square];
        colours[colour] |= squareBit[square];
        ++counts[piece];
        ++men[colour];
        material[colour] += pieceValue[piece];
        pst[colour] += packedPst[piece][square];
        // Any king found on the board must be where kingSquare says it is.
        if (typeOf[piece] == KING && board.kingSquare[colour] != square)
            return testing::AssertionFailure() << "kingSquare";
    }
    for (int32_t piece = 0; piece < NO_PIECE; ++piece)
        if (board.pieceBB[piece] != pieces[piece] || board.pieceCount[piece] != counts[piece])
            return testing::AssertionFailure() << "pieces of code " << piece;
    for (int32_t colour = WHITE; colour <= BLACK; ++colour) {
        if (board.byColour[colour] != colours[colour] || board.menCount[colour] != men[colour])
            return testing::AssertionFailure() << "men of colour " << colour;
        if (board.material[colour] != material[colour]) return testing::AssertionFailure() << "material";
        if (!(board.pstSum[colour] == pst[colour])) return testing::AssertionFailure() << "pstSum";
    }
    if (board.key != board.computeKey()) return testing::AssertionFailure() << "key";
    if (board.pawnKey != board.computePawnKey()) return testing::AssertionFailure() << "pawnKey";
    // Both doMove and doNullMove must store the new key at the new top of the history, since the
    // repetition test reads it from there.
    if (board.keyHistory[board.historyTop] != board.key) return testing::AssertionFailure() << "history";
    return testing::AssertionSuccess();
}

// computePhase can leave the range from 0 to MAX_PHASE when promotions add pieces, while the
// board's own field is clamped at each step. Clamping makes the two comparable.
int32_t clampedPhaseFromScratch(const Board& board) {
    const int32_t phase = board.computePhase();
    return phase < 0 ? 0 : (phase > MAX_PHASE ? MAX_PHASE : phase);
}

// Each ply makes a random legal move, checks it, takes it back, checks again, sometimes tries a
// null move and then makes the same move for good.
TEST(BoardMakeMove, RandomGamesKeepEveryFieldInStep) {
    const char* const starts[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    };
    std::mt19937 random(20240611);
    int32_t movesChecked = 0;
    for (const char* start : starts) {
        for (int32_t game = 0; game < 30; ++game) {
            Board board = fromFen(start);
            bool promoted = false;
            for (int32_t ply = 0; ply < 160; ++ply) {
                const std::vector<Move> moves = boardtest::legalMoves(board);
                // A game ends at mate, at stalemate or once the clock reaches 100 plies.
                if (moves.empty() || board.halfmoveClock >= 100) break;
                const Move move = moves[random() % moves.size()];
                // The copy is taken after legalMoves has stored the check flag, so the flag is
                // part of what undoMove must bring back.
                const Board before = board;
                UndoRecord undo;
                board.doMove(move, undo);
                ASSERT_TRUE(consistent(board)) << start << " after " << boardtest::moveText(move);
                promoted = promoted || move.promotion != NO_PIECE;
                // Clamping loses information once a promotion has pushed the phase past its limit,
                // and from then on the value depends on the order of events. The flag therefore
                // stays set for the rest of the game.
                if (!promoted) {
                    EXPECT_EQ(board.phase, clampedPhaseFromScratch(board));
                }
                board.undoMove(undo);
                ASSERT_TRUE(sameBoard(board, before)) << start << " undoing " << boardtest::moveText(move);

                // A null move is tried only when the side to move is not in check, since passing
                // would leave the king to be taken, and then in about one case in four.
                if (!board.computeInCheck(board.sideToMove) && random() % 4 == 0) {
                    const Board beforeNull = board;
                    UndoRecord nullUndo;
                    board.doNullMove(nullUndo);
                    ASSERT_TRUE(consistent(board));
                    board.undoNullMove(nullUndo);
                    ASSERT_TRUE(sameBoard(board, beforeNull));
                }
                // The move is played again and kept, with the same undo record, which has already
                // served its purpose.
                board.doMove(move, undo);
                board.computeInCheck(board.sideToMove);
                ++movesChecked;
            }
        }
    }
    // Keeps the test from passing on a handful of short games; at most 5 * 30 * 160 = 24000 moves
    // are possible.
    EXPECT_GT(movesChecked, 10000);
}

TEST(BoardMakeMove, CastlingMovesTheRookAndEndsTheRights) {
    Board board = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 5 1");
    const Board before = board;
    UndoRecord undo;
    board.doMove(legalMove(board, "e1g1"), undo);
    EXPECT_EQ(board.mailbox[G1], WHITE_KING);
    EXPECT_EQ(board.mailbox[F1], WHITE_ROOK);
    EXPECT_EQ(board.mailbox[H1], NO_PIECE);
    EXPECT_EQ(board.castlingRights[WHITE], 0);
    EXPECT_EQ(board.castlingRights[BLACK], 3);
    EXPECT_TRUE(board.castled[WHITE]);
    EXPECT_TRUE(undo.castledWhiteKingSide);
    // Castling resets the clock from 5 to 0, while the plain king step below raises it to 6.
    EXPECT_EQ(board.halfmoveClock, 0);
    board.undoMove(undo);
    EXPECT_TRUE(sameBoard(board, before));

    board.doMove(legalMove(board, "e1f1"), undo);
    EXPECT_EQ(board.castlingRights[WHITE], 0);
    EXPECT_EQ(board.mailbox[H1], WHITE_ROOK);
    EXPECT_EQ(board.halfmoveClock, 6);
    // The castled flag records the castling move itself. A king step ends both rights but leaves
    // the flag clear.
    EXPECT_FALSE(board.castled[WHITE]);
    board.undoMove(undo);

    // Moving the a1 rook costs White the queen-side right alone.
    board.doMove(legalMove(board, "a1b1"), undo);
    EXPECT_EQ(board.castlingRights[WHITE], CASTLE_KING_SIDE);
    board.undoMove(undo);
    // One move can end rights on both sides: the rook leaves h1 and takes the rook on h8, so White
    // and Black each keep only the queen side.
    board.doMove(legalMove(board, "h1h8"), undo);
    EXPECT_EQ(board.castlingRights[WHITE], CASTLE_QUEEN_SIDE);
    EXPECT_EQ(board.castlingRights[BLACK], CASTLE_QUEEN_SIDE);
    EXPECT_TRUE(consistent(board));
    board.undoMove(undo);

    Board black = fromFen("r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1");
    black.doMove(legalMove(black, "e8c8"), undo);
    EXPECT_EQ(black.mailbox[D8], BLACK_ROOK);
    EXPECT_EQ(black.mailbox[A8], NO_PIECE);
    EXPECT_TRUE(undo.castledBlackQueenSide);
    EXPECT_TRUE(consistent(black));
}

TEST(BoardMakeMove, DoubleStepAndEnPassant) {
    Board board;
    UndoRecord undo;
    board.doMove(legalMove(board, "e2e4"), undo);
    // The board stores the pawn's own square, E4, and the next move clears it again.
    EXPECT_EQ(board.epSquare, E4);
    board.doMove(legalMove(board, "g8f6"), undo);
    EXPECT_EQ(board.epSquare, NO_SQUARE);
    EXPECT_EQ(board.key, board.computeKey());

    board = fromFen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
    const Board before = board;
    board.doMove(legalMove(board, "e5d6"), undo);
    // The captured pawn is not on the target square: the white pawn lands on d6 while the black
    // one vanishes from d5. The undo record has to keep that square, or undoMove would put the
    // pawn back on d6.
    EXPECT_EQ(undo.capturedSquare, D5);
    EXPECT_EQ(undo.capturedPiece, BLACK_PAWN);
    EXPECT_EQ(board.mailbox[D5], NO_PIECE);
    EXPECT_EQ(board.mailbox[D6], WHITE_PAWN);
    EXPECT_EQ(board.halfmoveClock, 0);
    EXPECT_TRUE(consistent(board));
    board.undoMove(undo);
    EXPECT_EQ(board.mailbox[D5], BLACK_PAWN);
    EXPECT_EQ(board.mailbox[D6], NO_PIECE);
    EXPECT_TRUE(sameBoard(board, before));
}

TEST(BoardMakeMove, PhaseMovesByClampedSteps) {
    // Every piece plus a promoted second white queen: clamped to 0, so a rook capture lifts it to 4.
    Board extraQueen = fromFen("rnbqkbnr/1ppppppp/8/8/8/2Q5/1PPPPPPP/RNBQKBNR w KQkq - 0 1");
    EXPECT_EQ(extraQueen.phase, 0);
    ASSERT_TRUE(extraQueen.playMoves("c3a5 h7h6 a5a8"));
    // Taking the rook adds 4 to the clamped 0. Computed from scratch the phase is still 0, which
    // shows why the random games stop comparing after a promotion.
    EXPECT_EQ(extraQueen.phase, 4);
    EXPECT_EQ(clampedPhaseFromScratch(extraQueen), 0);

    Board promotion = fromFen("4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    ASSERT_EQ(promotion.phase, 32);
    UndoRecord undo;
    promotion.doMove(legalMove(promotion, "b7b8q"), undo);
    // A new queen lowers the phase by 8, from 32 to 24.
    EXPECT_EQ(promotion.phase, 24);
    promotion.undoMove(undo);
    Board capturePromotion = fromFen("r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    // The capture comes first: 32 + 4 stays 32, then the knight takes 2; the other order would give 32.
    ASSERT_EQ(capturePromotion.phase, 32);
    capturePromotion.doMove(legalMove(capturePromotion, "b7a8n"), undo);
    EXPECT_EQ(capturePromotion.phase, 30);
    Board fullBoard;
    // The last move takes a queen and promotes to one. Counting the capture first lifts the phase
    // from 0 to 8 and the promotion brings it back to 0; the other order would clamp at 0 first
    // and end at 8.
    ASSERT_TRUE(fullBoard.playMoves("b2b4 a7a5 b4a5 b7b6 a5b6 c8b7 b6c7 b8a6 c7d8q"));
    EXPECT_EQ(fullBoard.phase, 0);
}

TEST(BoardMakeMove, NullMovePassesTheTurn) {
    // The FEN supplies an en passant square and a clock of 4, so that clearing the one and raising
    // the other can both be seen.
    Board board = fromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 4 2");
    const Board before = board;
    UndoRecord undo;
    board.doNullMove(undo);
    EXPECT_EQ(board.halfmoveClock, 5);
    EXPECT_EQ(board.epSquare, NO_SQUARE);
    EXPECT_EQ(board.sideToMove, BLACK);
    EXPECT_EQ(board.historyTop, before.historyTop + 1);
    EXPECT_TRUE(consistent(board));
    board.undoNullMove(undo);
    EXPECT_TRUE(sameBoard(board, before));

    // The exclusion key differs from the normal key and must come out the same again once the null
    // move has been taken back.
    EXPECT_NE(board.exclusionKey(), board.key);
    EXPECT_EQ(board.exclusionKey(), before.exclusionKey());
}

}  // namespace
