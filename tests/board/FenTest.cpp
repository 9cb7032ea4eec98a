/*
 * Checks how a Board is built from text, first from FEN strings and then from lists of moves. Most
 * expectations compare the fields that setFen or playMoves leave behind with fixed numbers, with a
 * second board that reached the same position another way, or with keys computed from scratch.
 * Refused input gets the same care: a bad FEN must change nothing, while a bad move keeps the
 * moves before it. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "BoardTestSupport.h"
#include "common/PieceSquare.h"
#include "common/Random.h"

namespace {

using boardtest::fromFen;

// A default-constructed Board is already the start position, with no call to setFen.
TEST(BoardFen, StartPosition) {
    const Board board;
    EXPECT_EQ(board.sideToMove, WHITE);
    // The value 3 means that both castling rights are present.
    EXPECT_EQ(board.castlingRights[WHITE], 3);
    EXPECT_EQ(board.castlingRights[BLACK], 3);
    EXPECT_EQ(board.epSquare, NO_SQUARE);
    EXPECT_EQ(board.halfmoveClock, 0);
    // The history index starts at the full-move number of the position, here 1, and the current
    // key sits at that index rather than at 0.
    EXPECT_EQ(board.historyTop, 1);
    EXPECT_EQ(board.keyHistory[1], board.key);
    // The phase counts upwards as pieces leave: 0 with the full set, 32 with bare kings.
    EXPECT_EQ(board.phase, 0);
    // The king is part of the sum, so a full side comes to 20030: 800 for the pawns, 830 and 840
    // for the two kinds of minor piece, 1280 for the rooks, 1280 for the queen and 15000 for the
    // king.
    EXPECT_EQ(board.material[WHITE], 8 * 100 + 2 * 415 + 2 * 420 + 2 * 640 + 1280 + 15000);
    EXPECT_EQ(board.material[BLACK], board.material[WHITE]);
    EXPECT_EQ(board.kingSquare[WHITE], E1);
    EXPECT_EQ(board.kingSquare[BLACK], E8);
    EXPECT_EQ(board.menCount[WHITE], 16);
    EXPECT_EQ(board.pieceCount[BLACK_PAWN], 8);
    EXPECT_FALSE(board.inCheck);
}

// A FEN names the square the pawn jumped over, but the board stores the square the pawn stands on.
// With White to move, e6 becomes E5; with Black to move, e3 becomes E4.
TEST(BoardFen, EnPassantFieldStoresThePawnSquareAndChangesTheKey) {
    const Board withTarget = fromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2");
    const Board withoutTarget = fromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq - 0 2");
    EXPECT_EQ(withTarget.epSquare, E5);
    EXPECT_EQ(withTarget.historyTop, 2);
    EXPECT_EQ(withoutTarget.epSquare, NO_SQUARE);
    // XOR cancels everything the two keys share, which leaves the en passant number alone. It is
    // indexed by file, counted from 0, so the e-file is 4.
    EXPECT_EQ(withTarget.key ^ withoutTarget.key, zobristEnPassant[4]);

    const Board blackToMove = fromFen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(blackToMove.epSquare, E4);
}

TEST(BoardFen, CountersCastlingAndPhase) {
    const Board bareKings = fromFen("8/8/8/8/8/8/8/K6k b - - 0 1");
    EXPECT_EQ(bareKings.phase, 32);
    EXPECT_EQ(bareKings.material[WHITE], 15000);
    EXPECT_EQ(bareKings.material[BLACK], 15000);
    EXPECT_EQ(bareKings.sideToMove, BLACK);

    // Both kings and all four rooks stand at home here, so a missing right can come only from a
    // letter missing in the field.
    const Board someRights = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1");
    EXPECT_EQ(someRights.castlingRights[WHITE], CASTLE_KING_SIDE);
    EXPECT_EQ(someRights.castlingRights[BLACK], CASTLE_QUEEN_SIDE);
    const Board noRights = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1");
    EXPECT_EQ(noRights.castlingRights[WHITE], 0);
    EXPECT_EQ(noRights.castlingRights[BLACK], 0);
    // Only the substring tests count: "QK" holds "K" but not "KQ".
    EXPECT_EQ(fromFen("r3k2r/8/8/8/8/8/8/R3K2R w QK - 0 1").castlingRights[WHITE], CASTLE_KING_SIDE);

    // Four fields are enough. Both counters then read as 0, and the key goes to history index 0,
    // not to 1 as in the start position.
    const Board fourFields = fromFen("4k3/8/8/8/8/8/8/4K3 w - -");
    EXPECT_EQ(fourFields.halfmoveClock, 0);
    EXPECT_EQ(fourFields.historyTop, 0);
    EXPECT_EQ(fourFields.keyHistory[0], fourFields.key);

    // The move number is used as it stands and is not turned into plies. The words after the sixth
    // field are ignored: playing e1e2 would have raised the clock to 38 and the index to 65.
    const Board counters = fromFen("4k3/8/8/8/8/8/8/4K3 w - - 37 64 moves e1e2");
    EXPECT_EQ(counters.halfmoveClock, 37);
    EXPECT_EQ(counters.historyTop, 64);
}

// Sums material and piece-square scores over the mailbox and holds them against the totals that
// setFen built up while placing the pieces.
TEST(BoardFen, IncrementalSumsEqualTheirValuesFromScratch) {
    const Board board = fromFen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    EXPECT_EQ(board.key, board.computeKey());
    EXPECT_EQ(board.pawnKey, board.computePawnKey());
    int32_t material[2] = {0, 0};
    PackedScore pst[2];
    for (int32_t square = 0; square < 64; ++square) {
        const int32_t piece = board.mailbox[square];
        if (piece == NO_PIECE) continue;
        material[colorOf[piece]] += pieceValue[piece];
        pst[colorOf[piece]] += packedPst[piece][square];
    }
    for (const int32_t colour : {WHITE, BLACK}) {
        EXPECT_EQ(board.material[colour], material[colour]);
        EXPECT_EQ(board.pstSum[colour], pst[colour]);
    }
}

// The rank "x3k3" still fills eight files: one for the letter, three empty, the king, three empty.
// The king therefore lands on e8 just as with "4k3", and the two boards must agree.
TEST(BoardFen, LetterThatNamesNoPieceTakesASquareAndNothingElse) {
    const Board withLetter = fromFen("x3k3/8/8/8/8/8/8/4K3 w - - 0 1");
    const Board without = fromFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(withLetter.mailbox[A8], NO_PIECE);
    EXPECT_EQ(withLetter.kingSquare[BLACK], E8);
    EXPECT_EQ(withLetter.key, without.key);
    EXPECT_EQ(withLetter.material[WHITE], without.material[WHITE]);
    EXPECT_EQ(withLetter.material[BLACK], without.material[BLACK]);
}

// A refused FEN must leave the board exactly as it was.
TEST(BoardFen, MalformedFenIsRefusedAsAWhole) {
    // An entry may break more than one rule. The nine pawns, for example, need one on b1, which
    // the first-rank rule refuses as well. The loop therefore asks for some reason, not for a
    // particular one.
    const char* const refused[] = {
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq",     // three fields
        "",                                                       // nothing at all
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP w KQkq - 0 1",         // seven ranks
        "rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // nine ranks
        "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",  // a rank of nine squares
        "rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",    // a rank of seven squares
        "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",   // a digit past the edge
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1",     // no white king
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKKNR w kq - 0 1",     // two white kings
        "rnbq1bnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQ - 0 1",     // no black king
        "4k3/8/8/8/8/8/8/P3K3 w - - 0 1",                          // pawn on the first rank
        "p3k3/8/8/8/8/8/8/4K3 w - - 0 1",                          // pawn on the last rank
        "4k3/8/8/8/8/8/8/4RK2 w - - 0 1",                          // black, not to move, in check
        "4k3/8/8/8/8/8/3K4/4q3 b - - 0 1",                         // white, not to move, in check
        "8/8/8/3kK3/8/8/8/8 w - - 0 1",                            // kings side by side
        "QQQQQQQQ/QQQQQQQQ/8/8/8/8/8/k6K w - - 0 1",               // more men than promotions give
        "4k3/8/8/8/8/8/PPPPPPPP/1P2K3 w - - 0 1",                  // nine pawns
    };
    for (const char* fen : refused) {
        // The board starts from a clock of 3 and a move number of 7, which no refused string
        // contains as its counters, so a value written before the refusal would show up below.
        Board board = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 3 7");
        const Board before = board;
        std::string reason;
        EXPECT_FALSE(board.setFen(fen, &reason)) << fen;
        EXPECT_FALSE(reason.empty()) << fen;
        EXPECT_EQ(board.key, before.key) << fen;
        EXPECT_EQ(board.historyTop, before.historyTop) << fen;
        EXPECT_EQ(board.halfmoveClock, before.halfmoveClock) << fen;
        for (int32_t square = 0; square < 64; ++square) EXPECT_EQ(board.mailbox[square], before.mailbox[square]);
    }
}

// The FEN is accepted in each case, and only the rights that the pieces cannot support are
// cleared. With the king on f1 White loses both, though its rooks are at home; with the black rook
// on b8 instead of a8, Black keeps the king side alone.
TEST(BoardFen, CastlingRightsWithoutKingOrRookAtHomeAreDropped) {
    struct Case {
        const char* fen;
        int32_t white;
        int32_t black;
    };
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3, 3},
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", CASTLE_KING_SIDE, CASTLE_QUEEN_SIDE},
        {"r3k2r/8/8/8/8/8/8/R4K1R w KQkq - 0 1", 0, 3},
        {"1r2k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3, CASTLE_KING_SIDE},
        // A knight on h1 is no rook.
        {"r3k2r/8/8/8/8/8/8/R3K2N w KQkq - 0 1", CASTLE_QUEEN_SIDE, 3},
    };
    for (const Case& test : cases) {
        const Board board = fromFen(test.fen);
        EXPECT_EQ(board.castlingRights[WHITE], test.white) << test.fen;
        EXPECT_EQ(board.castlingRights[BLACK], test.black) << test.fen;
        // The key must describe the board after the rights were dropped, not the letters in the
        // FEN.
        EXPECT_EQ(board.key, board.computeKey()) << test.fen;
    }
}

// The square survives only if an enemy pawn stands where the double step ends and both squares
// behind it are empty. A field that fails this, or names no square at all, such as "z9" or "e",
// does not make the FEN invalid; the position is just set up without an en passant square.
TEST(BoardFen, EnPassantSquareWithoutItsDoubleSteppedPawnReadsAsNone) {
    struct Case {
        const char* fen;
        int32_t epSquare;
    };
    const Case cases[] = {
        // The pawn is there, so the square stays even though no white pawn can take it.
        {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2", E5},
        {"rnbqkbnr/pppp1ppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2", NO_SQUARE},   // no pawn on e5
        {"rnbqkbnr/ppp2ppp/4p3/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2", NO_SQUARE},  // e6 taken
        {"rnbqk1nr/ppppbppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e6 0 2", NO_SQUARE},  // e7 taken
        {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e3 0 2", NO_SQUARE},  // wrong rank
        {"rnbqkbnr/pppp1ppp/8/4P3/8/8/PPPP1PPP/RNBQKBNR w KQkq e6 0 2", NO_SQUARE},  // own pawn
        {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq z9 0 2", NO_SQUARE},
        {"rnbqkbnr/pppp1ppp/8/4p3/8/8/PPPPPPPP/RNBQKBNR w KQkq e 0 2", NO_SQUARE},
    };
    for (const Case& test : cases) {
        const Board board = fromFen(test.fen);
        EXPECT_EQ(board.epSquare, test.epSquare) << test.fen;
        EXPECT_EQ(board.key, board.computeKey()) << test.fen;
    }
}

// A move number too large or negative must be brought into the range from 0 to
// HISTORY_SET_UP_LIMIT, because it is used as an index into keyHistory.
TEST(BoardFen, CountersOutsideTheHistoryStayInsideIt) {
    for (const char* fen : {"4k3/8/8/8/8/8/8/4K3 w - - 0 5000", "4k3/8/8/8/8/8/8/4K3 w - - 0 1024",
                            "4k3/8/8/8/8/8/8/4K3 w - - 0 -7"}) {
        Board board = fromFen(fen);
        EXPECT_GE(board.historyTop, 0) << fen;
        EXPECT_LE(board.historyTop, HISTORY_SET_UP_LIMIT) << fen;
        EXPECT_EQ(board.keyHistory[board.historyTop], board.key) << fen;
        // The set-up limit must leave room above it, since each move played stores one more key.
        // These four king moves lead back to the position that was set up.
        EXPECT_TRUE(board.playMoves("e1e2 e8e7 e2e1 e7e8"));
        EXPECT_TRUE(board.isDraw()) << fen;
    }
    // The benchmark positions keep their move numbers exactly.
    EXPECT_EQ(fromFen("1r6/r7/2bkp3/1p1p1p1p/p1pP1PpP/P1P1P1B1/1PK4P/1N1B4 b - - 0 150").historyTop, 150);
    EXPECT_EQ(fromFen("2n5/2P5/1Pk5/2B5/8/p7/8/1K6 b - - 2 86").historyTop, 86);

    // A clock longer than the game behind it: the repetition test reads only keys that exist.
    const Board longClock = fromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 99 1");
    // A clock of 99 is one ply short of the fifty-move rule, and with a history index of 1 there
    // are not 99 earlier keys to look back through.
    EXPECT_FALSE(longClock.isDraw());
    const Board hugeClock = fromFen("4k3/8/8/8/8/8/4P3/4K3 w - - 2147483647 1");
    EXPECT_TRUE(hugeClock.isDraw());
    Board afterMove = hugeClock;
    UndoRecord undo;
    afterMove.doMove(boardtest::legalMove(afterMove, "e1d1"), undo);
    // The king step is neither a capture nor a pawn move, so it must raise the clock. An int32_t
    // left at 2147483647 could not go any higher, so setFen has to store a smaller number.
    EXPECT_GT(afterMove.halfmoveClock, hugeClock.halfmoveClock);
}

TEST(BoardMoveList, MovesFromStartEqualTheFenOfThePositionReached) {
    Board played;
    // The run of three blanks checks that extra blanks between moves produce no empty token.
    ASSERT_TRUE(played.setStartPositionWithMoves("e2e4 e7e5   g1f3"));
    const Board fen = fromFen("rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 1 2");
    EXPECT_EQ(played.key, fen.key);
    EXPECT_EQ(played.pawnKey, fen.pawnKey);
    EXPECT_EQ(played.material[WHITE], fen.material[WHITE]);
    EXPECT_EQ(played.pstSum[WHITE], fen.pstSum[WHITE]);
    EXPECT_EQ(played.pstSum[BLACK], fen.pstSum[BLACK]);
    EXPECT_EQ(played.halfmoveClock, 1);
    // The index grows by one for each ply, so three plies lead from 1 to 4, while the FEN of the
    // same position starts at its move number, 2. Equal positions may thus have different history
    // indexes.
    EXPECT_EQ(played.historyTop, 4);
    EXPECT_EQ(fen.historyTop, 2);
    EXPECT_FALSE(played.inCheck);
}

TEST(BoardMoveList, PromotionNeedsALowerCaseLetter) {
    const char* const fen = "8/4P3/8/8/8/k7/8/4K3 w - - 0 1";
    Board board = fromFen(fen);
    ASSERT_TRUE(board.playMoves("e7e8q"));
    EXPECT_EQ(board.mailbox[E8], WHITE_QUEEN);
    board = fromFen(fen);
    ASSERT_TRUE(board.playMoves("e7e8n"));
    EXPECT_EQ(board.mailbox[E8], WHITE_KNIGHT);
    // A missing letter is refused too: there is no silent choice of a queen. The king and "x" are
    // not promotion pieces, and the upper-case Q does not match the lower-case move text.
    for (const char* token : {"e7e8", "e7e8Q", "e7e8k", "e7e8x"}) {
        board = fromFen(fen);
        std::string reason;
        EXPECT_FALSE(board.playMoves(token, &reason)) << token;
        // The reason must quote the refused token, so that a user can find it in a long list.
        EXPECT_NE(reason.find(token), std::string::npos) << reason;
        EXPECT_EQ(board.mailbox[E7], WHITE_PAWN) << token;
        EXPECT_EQ(board.sideToMove, WHITE) << token;
    }
}

// The moves before a refused token stay played; the token and the rest are not.
TEST(BoardMoveList, BadTokenStopsTheList) {
    // In each list the third token is the bad one and g1f3 after it would be legal. A parser that
    // skipped the bad token and went on would therefore end with a different key and index.
    const char* const lists[] = {
        "e2e4 e7e5 e1e3 g1f3",   // not a legal move
        "e2e4 e7e5 e2 g1f3",     // too short
        "e2e4 e7e5 i2i4 g1f3",   // file off the board
        "e2e4 e7e5 e0e1 g1f3",   // rank off the board
        "e2e4 e7e5 E2E4 g1f3",   // upper-case square
        "e2e4 e7e5 e2e4 g1f3",   // no piece there any more
        "e2e4 e7e5 e8e7 g1f3",   // the side not to move
        "e2e4 e7e5 e1g1 g1f3",   // castling through the bishop
    };
    Board expected;
    ASSERT_TRUE(expected.setStartPositionWithMoves("e2e4 e7e5"));
    for (const char* moves : lists) {
        Board board;
        std::string reason;
        EXPECT_FALSE(board.setStartPositionWithMoves(moves, &reason)) << moves;
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(board.key, expected.key) << moves;
        EXPECT_EQ(board.historyTop, expected.historyTop) << moves;
    }
    // An empty list counts as success and leaves the start position.
    Board empty;
    EXPECT_TRUE(empty.setStartPositionWithMoves(""));
    EXPECT_EQ(empty.key, Board().key);
}

// 1,200 plies of knight shuffles and pawn moves: the history never overflows and the
// repetition test still sees the plies since the last pawn move.
TEST(BoardMoveList, LongGameKeepsRepetitionsInsideTheHistory) {
    std::string moves;
    const char* const whitePawnMoves[] = {"a2a3", "a3a4", "b2b3", "b3b4", "c2c3", "c3c4", "d2d3", "d3d4"};
    const char* const blackPawnMoves[] = {"a7a6", "a6a5", "b7b6", "b6b5", "c7c6", "c6c5", "d7d6", "d6d5"};
    int32_t plies = 0;
    // A round is 18 shuffles of four plies, 72 in all, plus two pawn moves in the first eight
    // rounds. That makes 8 * 74 = 592 plies, and nine more rounds of 72 bring the total to 1240,
    // the first sum that reaches 1200.
    for (int32_t round = 0; plies < 1200; ++round) {
        for (int32_t shuffle = 0; shuffle < 18; ++shuffle) moves += "g1f3 g8f6 f3g1 f6g8 ";
        plies += 72;
        if (round < 8) {
            moves += std::string(whitePawnMoves[round]) + " " + blackPawnMoves[round] + " ";
            plies += 2;
        }
    }
    Board board;
    // Positions repeat from the first shuffle on, yet the list must be played to its end: a draw
    // does not stop playMoves.
    ASSERT_TRUE(board.setStartPositionWithMoves(moves));
    EXPECT_LE(board.historyTop, HISTORY_SET_UP_LIMIT);
    EXPECT_EQ(board.keyHistory[board.historyTop], board.key);
    EXPECT_TRUE(board.isDraw());

    // The two pawn moves create a position that has not occurred before and reset the clock. After
    // two and three knight plies nothing has repeated; the fourth restores the position after
    // h7h6, and this single repetition already counts as a draw.
    ASSERT_TRUE(board.playMoves("h2h3 h7h6 g1f3 g8f6"));
    EXPECT_FALSE(board.isDraw());
    ASSERT_TRUE(board.playMoves("f3g1"));
    EXPECT_FALSE(board.isDraw());
    ASSERT_TRUE(board.playMoves("f6g8"));
    EXPECT_EQ(board.halfmoveClock, 4);
    EXPECT_TRUE(board.isDraw());
}

}  // namespace
