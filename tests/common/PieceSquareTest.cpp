/*
 * Pins chosen entries of the piece-square tables, of the packed scores behind them and of the king
 * distance table. A phase of 0 gives the middlegame value and 32 the endgame value, with a
 * weighted blend between. Black entries are expected to equal those of the mirrored white square.
 */
#include <gtest/gtest.h>

#include "common/PieceSquare.h"

namespace {

struct PhaseCase {
    int32_t piece;
    int32_t square;
    int32_t phase;
    int32_t expected;
};

TEST(PieceSquare, PhaseBlendTruncatesEachHalfOnItsOwn) {
    const PhaseCase cases[] = {
        {WHITE_KNIGHT, A8, 16, -65},  // -59 + (-6.5 truncated); flooring would give -66
        {BLACK_KNIGHT, A1, 16, -65},  // black reads the mirrored square
        {WHITE_KNIGHT, A8, 0, -118},
        {WHITE_KNIGHT, A8, 32, -13},
        {BLACK_KING, G8, 0, 51},
        {BLACK_KING, G8, 32, -49},
        {WHITE_PAWN, E2, 0, 4},
        {BLACK_PAWN, E7, 32, -11},
        {NO_PIECE, E4, 16, 0},
    };
    for (const PhaseCase& c : cases)
        EXPECT_EQ(pstByPhase[c.phase][c.piece][c.square], c.expected) << c.piece << " on " << c.square;
}

TEST(PieceSquare, PackedValuesReadBackAsTheirHalves) {
    // The middlegame half is scaled by 65536 and the endgame half added, so a negative endgame
    // half borrows one from the upper half.
    EXPECT_EQ(packedPst[WHITE_KNIGHT][A8].raw, -118 * 65536 - 13);
    EXPECT_EQ(middlegameValue(packedPst[WHITE_KNIGHT][A8]), -118);
    EXPECT_EQ(endgameValue(packedPst[WHITE_KNIGHT][A8]), -13);
    EXPECT_EQ(middlegameValue(packedPst[BLACK_QUEEN][D8]), -5);
    EXPECT_EQ(endgameValue(packedPst[BLACK_QUEEN][D8]), -6);
    EXPECT_EQ(packedPst[NO_PIECE][E4].raw, 0);
    // Reading the middlegame half has to give that borrow back. A plain shift would read 19
    // instead of 20 here, and 19 * 16 / 32 truncates to 9, not 10.
    EXPECT_EQ(taperScore(makeScore(20, -1), 16), 10);
    EXPECT_EQ(middlegameValue(makeScore(-20, 1)), -20);
    EXPECT_EQ(endgameValue(makeScore(-20, 1)), 1);
}

// The distance is the larger of the file and rank differences: b2 to d7 is 2 files and 5 ranks, so
// 5.
TEST(PieceSquare, DistanceIsTheKingDistance) {
    EXPECT_EQ(squareDistance[E4][E4], 0);
    EXPECT_EQ(squareDistance[A1][H8], 7);
    EXPECT_EQ(squareDistance[A1][H1], 7);
    EXPECT_EQ(squareDistance[B2][D7], 5);
    EXPECT_EQ(squareDistance[NO_SQUARE][H8], 7);
    EXPECT_EQ(squareDistance[NO_SQUARE][NO_SQUARE], 0);
}

}  // namespace
