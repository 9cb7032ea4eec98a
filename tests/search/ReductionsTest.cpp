/*
 * Compares the pv and non-pv reduction tables with known values, then tests the helpers that turn
 * a depth and a move count into table indexes. The expected numbers agree with ln(depth) *
 * ln(moves), divided by 3 for pv and by 2 for non-pv and rounded down. Nothing has to be set up
 * first, since the tests just read the tables.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "search/Reductions.h"

namespace {

TEST(Reductions, TellingValues) {
    const int32_t columns[] = {2, 3, 4, 6, 8, 12, 16, 24, 32, 48, 63};
    // Each row: depth, then pv / non-pv reduction for every column above.
    const struct {
        int32_t depth;
        int32_t values[11][2];
    } rows[] = {
        {2, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {0, 1}, {0, 1}}},
        {3, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}, {1, 2}}},
        {4, {{0, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {1, 2}}},
        {6, {{0, 0}, {0, 0}, {0, 1}, {1, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {2, 3}, {2, 3}, {2, 3}}},
        {8, {{0, 0}, {0, 1}, {0, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {2, 3}, {2, 3}, {2, 4}, {2, 4}}},
        {10, {{0, 0}, {0, 1}, {1, 1}, {1, 2}, {1, 2}, {1, 2}, {2, 3}, {2, 3}, {2, 3}, {2, 4}, {3, 4}}},
        {16, {{0, 0}, {1, 1}, {1, 1}, {1, 2}, {1, 2}, {2, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {3, 5}}},
        {20, {{0, 1}, {1, 1}, {1, 2}, {1, 2}, {2, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {3, 5}, {4, 6}}},
        {32, {{0, 1}, {1, 1}, {1, 2}, {2, 3}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 6}, {4, 6}, {4, 7}}},
        {48, {{0, 1}, {1, 2}, {1, 2}, {2, 3}, {2, 4}, {3, 4}, {3, 5}, {4, 6}, {4, 6}, {4, 7}, {5, 8}}},
        {64, {{0, 1}, {1, 2}, {1, 2}, {2, 3}, {2, 4}, {3, 5}, {3, 5}, {4, 6}, {4, 7}, {5, 8}, {5, 8}}},
        {80, {{1, 1}, {1, 2}, {2, 3}, {2, 3}, {3, 4}, {3, 5}, {4, 6}, {4, 6}, {5, 7}, {5, 8}, {6, 9}}},
    };
    // Depth 3 with 16 moves, for example, has a product of about 3.05, which gives 1 in both
    // tables.
    for (const auto& row : rows) {
        for (int32_t column = 0; column < 11; ++column) {
            const int32_t moves = columns[column];
            EXPECT_EQ(pvReductions[row.depth][moves], row.values[column][0]) << row.depth << "/" << moves;
            EXPECT_EQ(nonPvReductions[row.depth][moves], row.values[column][1]) << row.depth << "/" << moves;
        }
    }
    // The product there lies just below 15.
    EXPECT_EQ(pvReductions[39][60], 4);
    // A product of 14.9999 over 3 still rounds down to 4. Computing the logarithms too coarsely
    // could lift it to 15 and turn the pv entry into 5.
    EXPECT_EQ(nonPvReductions[39][60], 7);
}

TEST(Reductions, FirstRowsAndColumnsAreZeroAndTheLastRowPeaks) {
    const struct {
        // Points to rows of REDUCTION_MOVES entries, so one loop can check both tables as long as
        // they share that row width.
        const int32_t (*table)[REDUCTION_MOVES];
        int32_t largest;
    } tables[] = {{pvReductions, 6}, {nonPvReductions, 9}};
    for (const auto& reductions : tables) {
        int32_t largest = 0;
        for (int32_t depth = 0; depth < REDUCTION_DEPTHS; ++depth) {
            for (int32_t moves = 0; moves < REDUCTION_MOVES; ++moves) {
                // The logarithm of 1 is 0, and index 0, which has no logarithm, must hold 0 as
                // well.
                if (depth <= 1 || moves <= 1) {
                    EXPECT_EQ(reductions.table[depth][moves], 0) << depth << "/" << moves;
                }
                largest = std::max(largest, reductions.table[depth][moves]);
            }
        }
        EXPECT_EQ(largest, reductions.largest);
        // The products for 60 and 61 moves are about 17.94 and 18.01. They straddle 18, a multiple
        // of both 3 and 2, so both tables step up between these two columns.
        EXPECT_EQ(reductions.table[80][60], reductions.largest - 1);
        EXPECT_EQ(reductions.table[80][61], reductions.largest);
    }
    // Where the first reductions begin in the shallow rows.
    EXPECT_EQ(pvReductions[3][15], 0);
    EXPECT_EQ(pvReductions[3][16], 1);
    EXPECT_EQ(nonPvReductions[3][6], 0);
    EXPECT_EQ(nonPvReductions[3][7], 1);
    EXPECT_EQ(nonPvReductions[3][38], 1);
    EXPECT_EQ(nonPvReductions[3][39], 2);
    EXPECT_EQ(nonPvReductions[2][17], 0);
    EXPECT_EQ(nonPvReductions[2][18], 1);
    // Even at 63 moves the product for depth 2 is about 2.87, short of the 3 a pv reduction needs.
    for (int32_t moves = 0; moves < REDUCTION_MOVES; ++moves) EXPECT_EQ(pvReductions[2][moves], 0);
}

TEST(Reductions, IndexesStayInsideTheTables) {
    // The last index of each table passes unchanged, and larger inputs are clamped to it.
    EXPECT_EQ(reductionIndexDepth(80), 80);
    EXPECT_EQ(reductionIndexDepth(81), 80);
    EXPECT_EQ(reductionIndexMoves(63), 63);
    EXPECT_EQ(reductionIndexMoves(64), 63);
    EXPECT_EQ(reductionIndexMoves(200), 63);
}

}  // namespace
