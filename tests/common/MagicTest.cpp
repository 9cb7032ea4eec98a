/*
 * Compares the magic-multiplication attack lookups of bishops and rooks with a slow reference that
 * follows each ray one square at a time. Two tests hand one slider's masks, ray steps and lookup
 * function to a shared comparison, which tries all relevant blocker sets on all 64 squares. The
 * other tests pin single masks, the bit scan table and the place of some slices in the attack
 * tables.
 */
#include <gtest/gtest.h>

#include "common/Magic.h"

namespace {

Bitboard walk(int32_t square, Bitboard occupancy, const int32_t (&steps)[4][2]) {
    Bitboard attacks = 0;
    for (const auto& step : steps) {
        // File and rank are stepped separately so that a ray ends at the board edge instead of
        // wrapping from the h-file to the a-file. The blocker's own square is added before the
        // break, since a slider attacks the first man it meets.
        for (int32_t file = square % 8 + step[0], rank = square / 8 + step[1];
             file >= 0 && file < 8 && rank >= 0 && rank < 8; file += step[0], rank += step[1]) {
            attacks |= Bitboard{1} << (rank * 8 + file);
            if (occupancy & (Bitboard{1} << (rank * 8 + file))) break;
        }
    }
    return attacks;
}

constexpr int32_t DIAGONAL_STEPS[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
constexpr int32_t STRAIGHT_STEPS[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Every subset of the mask, plus the same subset with men off the mask, which
// must not change the answer.
template <typename Lookup>
void expectMatchesRayWalk(const std::array<Bitboard, 64>& masks, const int32_t (&steps)[4][2], Lookup lookup) {
    for (int32_t square = 0; square < 64; ++square) {
        const Bitboard mask = masks[square];
        Bitboard subset = 0;
        do {
            const Bitboard noise = ~mask & 0x9a3c5e7f11224488ULL;
            ASSERT_EQ(lookup(square, subset), walk(square, subset, steps)) << "square " << square;
            ASSERT_EQ(lookup(square, subset | noise), walk(square, subset | noise, steps)) << "square " << square;
            // Steps to the next subset of the mask and comes back to 0 after the full mask. With
            // mask 101 in binary the subsets run 000, 001, 100, 101, 000. The do-while is needed
            // because the empty subset is both the first case and the end mark.
            subset = (subset - mask) & mask;
        } while (subset != 0);
    }
}

TEST(MagicTables, BishopLookupMatchesRayWalkForEverySubset) {
    expectMatchesRayWalk(bishopMask, DIAGONAL_STEPS, bishopAttacksFrom);
}

TEST(MagicTables, RookLookupMatchesRayWalkForEverySubset) {
    expectMatchesRayWalk(rookMask, STRAIGHT_STEPS, rookAttacksFrom);
}

TEST(MagicTables, MasksAndBitScan) {
    // A mask leaves out the last square of a ray, as a man there cannot shorten it: the a1
    // diagonal stops at g7.
    EXPECT_EQ(bishopMask[A1], 0x0040201008040200ULL);
    EXPECT_EQ(rookMask[A1], 0x000101010101017eULL);
    EXPECT_EQ(rookMask[D4], 0x0008080876080800ULL);
    // The top six bits of the product pick the slot. Reading back 64 different indexes proves that
    // no two single bits share one.
    for (int32_t index = 0; index < 64; ++index)
        EXPECT_EQ(bitScanTable[((Bitboard{1} << index) * DE_BRUIJN_64) >> 58], index);
    EXPECT_EQ(bitScanTable[0], 63);
    EXPECT_EQ(bitScanTable[2], 58);
}

// Slices do not follow square order: a3 opens the bishop table and d4 the rook table. In a corner
// a bishop mask has 6 squares and a rook mask 12, hence slices of 64 and 4096 entries.
TEST(MagicTables, SlicesTileTheTablesWithoutGaps) {
    EXPECT_EQ(bishopAttackPtr[A3], 0);
    EXPECT_EQ(rookAttackPtr[D4], 0);
    EXPECT_EQ(bishopAttackPtr[H8] + 64, BISHOP_TABLE_SIZE);
    EXPECT_EQ(rookAttackPtr[H8] + 4096, ROOK_TABLE_SIZE);
}

}  // namespace
