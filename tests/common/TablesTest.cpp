/*
 * Pins entries of the precomputed board tables, written as bitboards in which a1 is bit 0 and the
 * index grows by 1 per file and 8 per rank. The cases favour the board edges, where a mask could
 * wrap to the opposite file, and the extra entries for no square, no piece and no colour. Those
 * entries must be empty or neutral, so an index of that kind yields nothing.
 */
#include <gtest/gtest.h>

#include "common/Tables.h"

namespace {

TEST(Tables, NoSquareEntriesYieldNothing) {
    EXPECT_EQ(squareBit[NO_SQUARE], 0u);
    EXPECT_EQ(knightAttacks[NO_SQUARE], 0u);
    EXPECT_EQ(kingAttacks[NO_SQUARE], 0u);
    EXPECT_EQ(passedPawnMask[WHITE][NO_SQUARE], 0u);
    EXPECT_EQ(passedPawnMask[NO_COLOR][E4], 0u);
    EXPECT_STREQ(squareNames[NO_SQUARE], "");
    EXPECT_STREQ(squareNames[E4], "e4");
}

// A line mask reaches the board edge but leaves out its own square: the rank of e4 is ff without
// the e-file bit 10, which gives ef. The adjacent files are whole files, and a1 has only the
// b-file.
TEST(Tables, LineMasks) {
    EXPECT_EQ(rankLineMask[E4], 0xef000000ULL);
    EXPECT_EQ(fileLineMask[E4], 0x1010101000101010ULL);
    EXPECT_EQ(diagonalLineMask[A1], 0x8040201008040200ULL);
    EXPECT_EQ(diagonalLineMask[E4], 0x0080402000080402ULL);
    EXPECT_EQ(diagonalLineMask[H1], 0u);
    EXPECT_EQ(antiDiagonalLineMask[H1], 0x0102040810204000ULL);
    EXPECT_EQ(antiDiagonalLineMask[E4], 0x0102040800204080ULL);
    EXPECT_EQ(antiDiagonalLineMask[A1], 0u);
    EXPECT_EQ(adjacentFilesMask[A1], 0x0202020202020202ULL);
    EXPECT_EQ(adjacentFilesMask[E4], 0x2828282828282828ULL);
}

// The tables are indexed by square alone, so pushes ignore men in the way and a user has to test
// the path. A double step appears only from the pawn's starting rank, as e2 and e3 show. An attack
// from a2 must not wrap to the h-file.
TEST(Tables, LeapersAndPawns) {
    EXPECT_EQ(knightAttacks[A1], 0x20400ULL);
    EXPECT_EQ(kingAttacks[A1], 0x302ULL);
    EXPECT_EQ(whitePawnPushes[E2], 0x0000000010100000ULL);
    EXPECT_EQ(whitePawnPushes[E3], squareBit[E4]);
    EXPECT_EQ(whitePawnPushes[E8], 0u);
    EXPECT_EQ(whitePawnPushes[E1], squareBit[E2]);
    EXPECT_EQ(blackPawnPushes[E7], squareBit[E6] | squareBit[E5]);
    EXPECT_EQ(blackPawnPushes[E1], 0u);
    EXPECT_EQ(whitePawnAttacks[A2], squareBit[B3]);
    EXPECT_EQ(blackPawnAttacks[A1], 0u);
}

// The passed pawn mask holds the pawn's file and both neighbours on the ranks ahead, for white on
// e4 the files d to f (38) on ranks 5 to 8. The mask for adjacent files behind includes the pawn's
// own rank, so a neighbour standing beside it counts.
TEST(Tables, PawnStructureMasks) {
    EXPECT_EQ(passedPawnMask[WHITE][E4], 0x3838383800000000ULL);
    EXPECT_EQ(passedPawnMask[BLACK][E4], 0x0000000000383838ULL);
    EXPECT_EQ(passedPawnMask[WHITE][A8], 0u);
    EXPECT_EQ(passedPawnMask[BLACK][H1], 0u);
    EXPECT_EQ(frontFileMask[WHITE][E4], 0x1010101000000000ULL);
    EXPECT_EQ(frontFileMask[BLACK][E4], 0x0000000000101010ULL);
    EXPECT_EQ(adjacentFilesBehind[WHITE][E4], 0x0000000028282828ULL);
    EXPECT_EQ(adjacentFilesBehind[BLACK][E4], 0x2828282828000000ULL);
    EXPECT_EQ(adjacentFilesBehind[WHITE][E1], 0x28ULL);
    EXPECT_EQ(adjacentFilesBehind[WHITE][A3], 0x0000000000020202ULL);
}

TEST(Tables, PieceCodesAndCastling) {
    EXPECT_EQ(colorOf[NO_PIECE], NO_COLOR);
    EXPECT_EQ(typeOf[NO_PIECE], NO_PIECE_TYPE);
    EXPECT_EQ(pieceValue[NO_PIECE], 0);
    EXPECT_EQ(pieceLetters[NO_PIECE], ' ');
    EXPECT_EQ(pieceLetters[BLACK_KNIGHT], 'n');
    for (int32_t type = PAWN; type <= NO_PIECE_TYPE; ++type) EXPECT_EQ(pieceOf[NO_COLOR][type], NO_PIECE);
    EXPECT_EQ(pieceOf[BLACK][QUEEN], BLACK_QUEEN);
    // The second index is a pair of right bits: 0 is no right, 1 and 2 are the single rights, and
    // 3 must hold the squares of both paths.
    for (int32_t colour = WHITE; colour <= BLACK; ++colour) {
        EXPECT_EQ(castlingPath[colour][0], 0u);
        EXPECT_EQ(castlingPath[colour][3], castlingPath[colour][1] | castlingPath[colour][2]);
    }
}

}  // namespace
