/*
 * Checks the questions a Board answers about moves and positions: whether a generated move is
 * legal, whether an arbitrary move is valid, which squares are attacked and when the game is
 * drawn. Table tests pair positions with expected answers, while one test compares isValidMove
 * with the legal move list over positions taken from random games. The castling part of
 * isValidMove reads the check flag stored on the board, so computeInCheck runs before it wherever
 * the flag may be out of date.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BoardTestSupport.h"

namespace {

using boardtest::fromFen;
using boardtest::moveText;

// A generated (pseudo-legal) move by its text.
Move pseudoLegalMove(Board& board, const std::string& text) {
    // Brings the stored check flag up to date for the caller as well, since isLegal then runs on
    // the same board.
    board.computeInCheck(board.sideToMove);
    MoveIterator list;
    board.generateAll(list, board.sideToMove);
    for (uint64_t index = 0; index < list.count; ++index)
        if (moveText(list.at(index)) == text) return list.at(index);
    // gtest's fatal assertions need a void function, so a missing move is recorded here and
    // NO_MOVE goes back to the caller.
    ADD_FAILURE() << "no generated move " << text;
    return NO_MOVE;
}

// Apart from the castling at the end, isLegal is asked about moves the generator produced; the
// cases turn on pins, checks and king steps, not on how a piece moves.
TEST(BoardQueries, LegalityOfPseudoLegalMoves) {
    struct Case {
        const char* fen;
        const char* move;
        bool legal;
    };
    const Case cases[] = {
        // A bishop pinned by the rook on e8 may not leave the file; a rook pinned there may move along it.
        {"4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", "e2d3", false},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e5", true},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2e8", true},
        {"4r1k1/8/8/8/8/8/4R3/4K3 w - - 0 1", "e2d2", false},
        // Both pawns leave the fifth rank in this en-passant capture and open it to the rook.
        {"8/8/8/KPp4r/8/8/8/6k1 w - c6 0 1", "b5c6", false},
        {"8/8/8/KPp4r/8/8/8/6k1 w - c6 0 1", "b5b6", true},
        // En passant that takes the checking pawn away.
        {"8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", "e4d3", true},
        // The king may not take a defended man, nor step back along the checking line.
        {"4k3/8/8/8/8/2b5/3p4/4K3 w - - 0 1", "e1d2", false},
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", true},
        {"4k3/4r3/8/8/8/8/4K3/8 w - - 0 1", "e2e1", false},
        {"4k3/4r3/8/8/8/8/4K3/8 w - - 0 1", "e2d1", true},
        // A knight gives check: only its capture or a king step helps.
        {"4k3/8/8/8/8/5n2/8/4K2R w - - 0 1", "h1h3", false},
        {"4k3/8/8/8/8/5n2/8/4K2R w - - 0 1", "h1f1", false},
        {"4k3/8/8/8/8/5n2/7R/4K3 w - - 0 1", "h2f2", false},
        {"4k3/8/8/8/8/5n2/8/4K2R w - - 0 1", "e1e2", true},
        // Kings may not stand side by side.
        {"8/8/8/8/3k4/8/3K4/8 w - - 0 1", "d2d3", false},
    };
    for (const Case& test : cases) {
        Board board = fromFen(test.fen);
        EXPECT_EQ(board.isLegal(pseudoLegalMove(board, test.move)), test.legal) << test.fen << " " << test.move;
    }
    Board castling = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    EXPECT_TRUE(castling.isLegal(Move(E1, G1, NO_PIECE, MOVE_CASTLING)));
}

// Positions along random games, in check ones included, as a fixture for the properties below.
std::vector<Board> randomPositions() {
    const char* const starts[] = {
        "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
        "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
        "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
        "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    };
    std::mt19937 random(7);
    std::vector<Board> positions;
    for (const char* start : starts) {
        for (int32_t game = 0; game < 6; ++game) {
            Board board = fromFen(start);
            for (int32_t ply = 0; ply < 60; ++ply) {
                const std::vector<Move> moves = boardtest::legalMoves(board);
                if (moves.empty()) break;
                // Keeps every third ply and, since checks are rarer, every position in check.
                if (ply % 3 == 0 || board.inCheck) positions.push_back(board);
                UndoRecord undo;
                board.doMove(moves[random() % moves.size()], undo);
            }
        }
    }
    return positions;
}

TEST(BoardQueries, ValidMoveAgreesWithTheLegalMovesForEveryTriple) {
    int32_t positionsInCheck = 0;
    for (Board board : randomPositions()) {
        const std::vector<Move> legal = boardtest::legalMoves(board);
        positionsInCheck += board.inCheck;
        const int32_t side = board.sideToMove;
        const int32_t promotions[] = {NO_PIECE, pieceOf[side][QUEEN], pieceOf[side][KNIGHT], pieceOf[side][ROOK],
                                      pieceOf[side][BISHOP]};
        // reachable[from][to]: 1 for a legal move without promotion, 2 for legal promotions.
        int32_t reachable[SQUARE_COUNT + 1][SQUARE_COUNT + 1] = {};
        for (const Move& move : legal) reachable[move.from][move.to] = move.promotion == NO_PIECE ? 1 : 2;
        // The bounds include one index past the last square; no legal move fills it, so
        // isValidMove must refuse it.
        for (int32_t from = 0; from <= SQUARE_COUNT; ++from) {
            for (int32_t to = 0; to <= SQUARE_COUNT; ++to) {
                for (const int32_t promotion : promotions) {
                    // A pawn on b7 that can step to b8 stores 2: without a promotion 2 == 1 fails,
                    // with any of the four pieces 2 == 2 holds. An unreachable pair stores 0 and
                    // matches neither.
                    const bool expected = reachable[from][to] == (promotion == NO_PIECE ? 1 : 2);
                    // The plain type goes in for castling and en passant too, so validity must
                    // follow from squares and promotion alone.
                    const Move candidate(from, to, promotion, MOVE_PLAIN);
                    ASSERT_EQ(board.isValidMove(candidate), expected) << moveText(candidate);
                }
            }
        }
    }
    EXPECT_GT(positionsInCheck, 5);
}

TEST(BoardQueries, ValidMoveRejects) {
    struct Case {
        const char* fen;
        Move move;
    };
    // From the top: a pawn reaching the last rank without a promotion, a promotion on a knight
    // move, an opponent's piece, a step no knight makes, then four castlings. There the e2 pawn
    // attacks f1, the f2 pawn gives check, a knight blocks b1, and the right to castle short is
    // missing. After these come a blocked double step, a pawn going diagonally to an empty square,
    // a pinned bishop, a move to its own square, an all-zero move and squares off the board.
    const Case cases[] = {
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", Move(B7, B8, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", Move(B1, C3, WHITE_QUEEN, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", Move(E8, E7, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", Move(B1, D3, NO_PIECE, MOVE_PLAIN)},
        {"r3k2r/8/8/8/8/8/4p3/R3K2R w KQkq - 0 1", Move(E1, G1, NO_PIECE, MOVE_PLAIN)},
        {"r3k2r/8/8/8/8/8/5p2/R3K2R w KQkq - 0 1", Move(E1, G1, NO_PIECE, MOVE_PLAIN)},
        {"r3k2r/8/8/8/8/8/8/RN2K2R w KQkq - 0 1", Move(E1, C1, NO_PIECE, MOVE_PLAIN)},
        {"r3k2r/8/8/8/8/8/8/R3K2R w Qkq - 0 1", Move(E1, G1, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/4n3/4P3/4K3 w - - 0 1", Move(E2, E4, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", Move(E2, D3, NO_PIECE, MOVE_PLAIN)},
        {"4k3/4r3/8/8/8/8/4B3/4K3 w - - 0 1", Move(E2, D3, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Move(A1, A1, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Move(0, 0, 0, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Move(A1, NO_SQUARE, NO_PIECE, MOVE_PLAIN)},
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Move(-1, 200, NO_PIECE, MOVE_PLAIN)},
    };
    for (const Case& test : cases) {
        Board board = fromFen(test.fen);
        board.computeInCheck(board.sideToMove);
        EXPECT_FALSE(board.isValidMove(test.move)) << test.fen << " " << test.move.from << "-" << test.move.to;
    }
    // The castling test reads the stored check flag, whatever the position says.
    Board stale = fromFen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    // Accepted first with the flag unset, so the refusal below can only come from the flag.
    EXPECT_TRUE(stale.isValidMove(Move(E1, G1, NO_PIECE, MOVE_PLAIN)));
    stale.inCheck = true;
    EXPECT_FALSE(stale.isValidMove(Move(E1, G1, NO_PIECE, MOVE_PLAIN)));
    Board enPassant = fromFen("rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3");
    EXPECT_TRUE(enPassant.isValidMove(Move(E5, D6, NO_PIECE, MOVE_PLAIN)));
}

TEST(BoardQueries, AttacksCapturesAndPawnsOnTheSeventh) {
    const Board board = fromFen("4k3/8/8/3pP3/8/8/p7/4K3 w - d6 0 1");
    EXPECT_FALSE(board.isAttacked(WHITE, NO_SQUARE));
    // The side named is the one under attack: Black's pawn on a2 hits b1 diagonally but not a1
    // straight ahead.
    EXPECT_TRUE(board.isAttacked(WHITE, B1));
    EXPECT_FALSE(board.isAttacked(WHITE, A1));
    // d6 is empty, yet taking en passant counts as a capture.
    EXPECT_TRUE(board.isCapture(Move(E5, D6, NO_PIECE, MOVE_PLAIN)));
    EXPECT_FALSE(board.isCapture(Move(E5, E6, NO_PIECE, MOVE_PLAIN)));
    EXPECT_FALSE(board.isCapture(Move(E1, F1, NO_PIECE, MOVE_PLAIN)));
    // Black's pawn on a2 counts although White is to move; below, both pawns stand on their
    // starting squares and do not.
    EXPECT_TRUE(board.hasPawnOnSeventh());
    EXPECT_FALSE(fromFen("4k3/p7/8/8/8/8/P7/4K3 w - - 0 1").hasPawnOnSeventh());
}

TEST(BoardQueries, DrawRules) {
    struct Case {
        const char* fen;
        const char* moves;
        bool draw;
    };
    // One return to an earlier position is already a draw: four king moves restore the start,
    // three do not. The fifty-move rule begins at 100 half-moves, so 99 plus one king move reaches
    // it. Of the material cases, bare kings and a lone minor piece are draws, while two knights, a
    // bishop each or a rook are not.
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e1d1 e8d8 d1e1 d8e8", true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 3 1", "e1d1 e8d8 d1e1 d8e8", true},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e1d1 e8d8 d1e1", false},
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e1d1 e8d8 d1e1 d8d7", false},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 99 60", "", false},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 100 60", "", true},
        {"4k3/8/8/8/8/8/4P3/4K3 b - - 99 60", "e8d8", true},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/4KN2 w - - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/4KB2 w - - 0 1", "", true},
        {"4k3/8/8/8/8/8/8/3NKN2 w - - 0 1", "", false},
        {"4kb2/8/8/8/8/8/8/4KB2 w - - 0 1", "", false},
        {"4k3/8/8/8/8/8/8/4KR2 w - - 0 1", "", false},
    };
    for (const Case& test : cases) {
        Board board = fromFen(test.fen);
        ASSERT_TRUE(board.playMoves(test.moves)) << test.moves;
        EXPECT_EQ(board.isDraw(), test.draw) << test.fen << " after " << test.moves;
    }
}

}  // namespace
