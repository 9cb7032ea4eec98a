/*
 * These tests pin the observable behaviour of the transposition table: sizing, storing, probing,
 * replacement, mate score shifting, cutoffs and the fill estimate. Keys are built by hand so that
 * a test decides which bucket a position lands in and which check value identifies it. Most tests
 * store entries and then probe them, reading the result through a HashEntry that the probe fills
 * in. Age matters as well as content, since newSearch turns the entries already stored into older
 * ones.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "search/TranspositionTable.h"

namespace {

// A 1 MB table has 2^14 buckets; keys whose high halves differ by a multiple of that share a bucket.
constexpr uint64_t SMALL_BUCKETS = uint64_t{1} << 14;

// The check must fit in 32 bits, because the shift drops anything above that. The low half is a
// fixed filler.
Key keyWithCheck(uint64_t keyCheck) { return keyCheck << 32 | 0x1234u; }
// Index 0 gives check 7 and index 1 gives 7 + 16384 = 16391; both have 7 in their low 14 bits, so
// they meet in one bucket but remain different positions.
Key sameBucketKey(int32_t index) { return keyWithCheck(7 + SMALL_BUCKETS * static_cast<uint64_t>(index)); }

const Move E2E4(E2, E4, NO_PIECE, MOVE_QUIET);
const Move G1F3(G1, F3, NO_PIECE, MOVE_QUIET);

// GoogleTest builds a new fixture for each test, so every test starts with its own empty table and
// no entries carry over.
class TranspositionTableTest : public ::testing::Test {
protected:
    TranspositionTable table{defaultHashTableName, 1};
};

TEST(TranspositionTableSizing, TakesTheLargestPowerOfTwoMegabytes) {
    // With 2^14 buckets per megabyte, 100 MB is rounded down to 64 MB, which gives 2^6 * 2^14 =
    // 2^20 buckets. Size 0 is raised to the 1 MB minimum.
    const struct {
        uint64_t sizeMb;
        uint64_t buckets;
    } cases[] = {
        {0, uint64_t{1} << 14},   {1, uint64_t{1} << 14},   {2, uint64_t{1} << 15},    {3, uint64_t{1} << 15},
        {100, uint64_t{1} << 20}, {128, uint64_t{1} << 21}, {4096, uint64_t{1} << 26},
    };
    for (const auto& sizing : cases)
        EXPECT_EQ(TranspositionTable::bucketCountFor(sizing.sizeMb), sizing.buckets) << sizing.sizeMb << " MB";
    // Sizes the doubling cannot reach in 64 bits are taken as the largest it can.
    EXPECT_EQ(TranspositionTable::bucketCountFor(~uint64_t{0}), uint64_t{1} << 57);
}

TEST_F(TranspositionTableTest, ProbeAfterClearHandsOutTheEmptyImage) {
    table.store(keyWithCheck(99), 40, 30, 5, 0, HASH_EXACT, E2E4);
    table.clear();
    HashEntry entry;
    // A miss returns false but still fills the entry, so the values below are defined even when
    // nothing was found.
    EXPECT_FALSE(table.probe(keyWithCheck(99), entry, 0));
    EXPECT_EQ(entry.score(), -MATE_SCORE);
    EXPECT_EQ(entry.eval(), -MATE_SCORE);
    EXPECT_EQ(entry.depth(), -80);
    EXPECT_EQ(entry.flags(), 0);
    EXPECT_TRUE(entry.move().isNone());
}

TEST_F(TranspositionTableTest, StoreAndProbeRoundTrip) {
    table.store(keyWithCheck(99), -40, 30, 5, 3, HASH_LOWER | HASH_EVAL, Move(E7, E8, WHITE_QUEEN, MOVE_PROMOTION));
    HashEntry entry;
    ASSERT_TRUE(table.probe(keyWithCheck(99), entry, 3));
    EXPECT_EQ(entry.score(), -40);
    EXPECT_EQ(entry.eval(), 30);
    EXPECT_EQ(entry.depth(), 5);
    EXPECT_EQ(entry.flags(), HASH_LOWER | HASH_EVAL);
    const Move move = entry.move();
    EXPECT_EQ(move.from, E7);
    EXPECT_EQ(move.to, E8);
    EXPECT_EQ(move.promotion, WHITE_QUEEN);
    // The move went in as MOVE_PROMOTION. Only its squares and promotion piece survive the table,
    // so a probed move has to be matched by those and not by type or score.
    EXPECT_EQ(move.type, MOVE_HASH);
    EXPECT_EQ(move.score, 0);
    // Only the high half of the key identifies the position.
    EXPECT_TRUE(table.probe(keyWithCheck(99) ^ 0xffffu, entry, 3));
}

TEST_F(TranspositionTableTest, StoreWithoutMoveKeepsTheMoveOfTheSamePositionOnly) {
    table.store(sameBucketKey(0), 10, 0, 3, 0, HASH_LOWER, E2E4);
    table.store(sameBucketKey(0), 20, 0, 4, 0, HASH_UPPER, NO_MOVE);
    HashEntry entry;
    ASSERT_TRUE(table.probe(sameBucketKey(0), entry, 0));
    EXPECT_EQ(entry.score(), 20);
    EXPECT_TRUE(entry.move().sameSquares(E2E4));

    for (int32_t index = 1; index < 4; ++index) table.store(sameBucketKey(index), 0, 0, 9, 0, HASH_LOWER, G1F3);
    // The bucket is full: the shallowest entry (depth 4, holding e2e4) makes way and keeps no move.
    table.store(sameBucketKey(4), 0, 0, 9, 0, HASH_UPPER, NO_MOVE);
    // This miss proves that the entry holding e2e4 was the one replaced; without it, the empty
    // move below would not show that a move is kept from passing between positions.
    ASSERT_FALSE(table.probe(sameBucketKey(0), entry, 0));
    ASSERT_TRUE(table.probe(sameBucketKey(4), entry, 0));
    EXPECT_TRUE(entry.move().isNone());
}

// Fills the bucket with four positions of the given depths, then stores a fifth; returns the index it replaced.
int32_t replacedIndex(TranspositionTable& table, const int32_t (&depths)[4], const bool (&older)[4]) {
    table.clear();
    for (int32_t index = 0; index < 4; ++index)
        if (older[index]) table.store(sameBucketKey(index), 0, 0, depths[index], 0, HASH_LOWER, NO_MOVE);
    // Entries stored before this call count as older and those stored after it as current, so the
    // two loops must stay on either side of it.
    table.newSearch();
    for (int32_t index = 0; index < 4; ++index)
        if (!older[index]) table.store(sameBucketKey(index), 0, 0, depths[index], 0, HASH_LOWER, NO_MOVE);
    // Depth 1 is below the depth of every entry in some cases, yet the store must still replace
    // one of them.
    table.store(sameBucketKey(4), 0, 0, 1, 0, HASH_LOWER, NO_MOVE);
    int32_t replaced = -1;
    HashEntry entry;
    for (int32_t index = 0; index < 4; ++index)
        if (!table.probe(sameBucketKey(index), entry, 0)) replaced = index;
    return replaced;
}

TEST_F(TranspositionTableTest, ReplacesOlderSearchesFirstThenTheShallowest) {
    // An older entry goes before a current one even if deeper: in the fourth case depth 9 is lost
    // while depth 3 stays. Among several older entries the shallowest goes, and equal depths give
    // way at the lowest index.
    const struct {
        int32_t depths[4];
        bool older[4];
        int32_t replaced;
    } cases[] = {
        {{5, 3, 7, 4}, {false, false, false, false}, 1},
        {{5, 3, 3, 4}, {false, false, false, false}, 1},
        {{2, 2, 2, 2}, {false, false, false, false}, 0},
        {{5, 3, 9, 4}, {false, false, true, false}, 2},
        {{5, 3, 9, 4}, {true, false, true, false}, 0},
        {{-1, 3, -100, 4}, {true, true, true, true}, 2},
    };
    for (const auto& bucket : cases)
        EXPECT_EQ(replacedIndex(table, bucket.depths, bucket.older), bucket.replaced)
            << bucket.depths[0] << " " << bucket.depths[1] << " " << bucket.depths[2] << " " << bucket.depths[3];
}

TEST_F(TranspositionTableTest, MateScoresMoveTowardZeroByThePlyBothWays) {
    // The shift is applied once by the store and once by the probe. MATE_SCORE - 5 stored at ply
    // 10 becomes MATE_SCORE - 15, and probing at ply 10 makes it MATE_SCORE - 25. The bound itself
    // counts as a mate score.
    const struct {
        int32_t score;
        int32_t storePly;
        int32_t probePly;
        int32_t probed;
    } cases[] = {
        {MATE_SCORE - 5, 10, 10, MATE_SCORE - 25},
        {5 - MATE_SCORE, 10, 4, 19 - MATE_SCORE},
        {MATE_BOUND, 0, 3, MATE_BOUND - 3},
        {-MATE_BOUND, 2, 0, 2 - MATE_BOUND},
        // Moved inside the bound by the store, the score comes back unchanged.
        {MATE_BOUND + 5, 10, 10, MATE_BOUND - 5},
        {-MATE_BOUND - 5, 10, 10, 5 - MATE_BOUND},
        {MATE_BOUND - 1, 10, 10, MATE_BOUND - 1},
        {1 - MATE_BOUND, 10, 10, 1 - MATE_BOUND},
        {0, 50, 50, 0},
    };
    for (const auto& mate : cases) {
        table.store(keyWithCheck(5), mate.score, 0, 1, mate.storePly, HASH_EXACT, NO_MOVE);
        HashEntry entry;
        ASSERT_TRUE(table.probe(keyWithCheck(5), entry, mate.probePly));
        EXPECT_EQ(entry.score(), mate.probed) << mate.score << " stored at " << mate.storePly;
        bool cutoff = true;
        // probeCutoff has to shift the score as probe does; the cutoff result is not checked here.
        ASSERT_TRUE(table.probeCutoff(keyWithCheck(5), cutoff, entry, mate.probePly, 1, true, 0, 1));
        EXPECT_EQ(entry.score(), mate.probed);
    }
}

TEST_F(TranspositionTableTest, CutoffNeedsDepthAndABoundOnTheRightSide) {
    // The window is 49 to 50 and the required depth is 4. A lower bound cuts at 50 or more, an
    // upper bound at 49 or less. HASH_NULL entries cut only when nullAllowed is set.
    const struct {
        int32_t flags;
        int32_t score;
        int32_t depth;
        bool nullAllowed;
        bool cutoff;
    } cases[] = {
        {HASH_LOWER, 50, 4, true, true},
        {HASH_LOWER, 49, 4, true, false},
        {HASH_LOWER, 60, 3, true, false},
        {HASH_UPPER, 49, 4, true, true},
        {HASH_UPPER, 50, 4, true, false},
        {HASH_EXACT, 10, 9, true, false},
        {HASH_EVAL, 10, 9, true, false},
        {HASH_LOWER | HASH_NULL, 90, 9, true, true},
        {HASH_LOWER | HASH_NULL, 90, 9, false, false},
        {HASH_LOWER | HASH_EVAL, 90, 9, false, true},
    };
    for (const auto& bound : cases) {
        table.store(keyWithCheck(8), bound.score, 0, bound.depth, 0, bound.flags, NO_MOVE);
        HashEntry entry;
        // Starting from the opposite value shows that probeCutoff writes the flag in both
        // directions.
        bool cutoff = !bound.cutoff;
        EXPECT_TRUE(table.probeCutoff(keyWithCheck(8), cutoff, entry, 0, 4, bound.nullAllowed, 49, 50));
        EXPECT_EQ(cutoff, bound.cutoff) << "flags " << bound.flags << " score " << bound.score;
    }
    HashEntry entry;
    bool cutoff = true;
    EXPECT_FALSE(table.probeCutoff(keyWithCheck(9), cutoff, entry, 0, 1, true, 49, 50));
    EXPECT_FALSE(cutoff);
}

TEST_F(TranspositionTableTest, KeyCheckZeroMeetsTheEmptyEntries) {
    // A zero high half gives both check 0 and bucket 0.
    const Key zeroCheck = 0x00000000deadbeefULL;
    HashEntry entry;
    // An empty entry carries key check 0, so the probe finds it, with the empty image.
    ASSERT_TRUE(table.probe(zeroCheck, entry, 0));
    EXPECT_EQ(entry.score(), -MATE_SCORE);
    EXPECT_EQ(entry.depth(), -80);
    EXPECT_EQ(entry.flags(), 0);
    EXPECT_TRUE(entry.move().isNone());

    table.store(zeroCheck, 70, 0, 6, 0, HASH_LOWER, E2E4);
    table.store(keyWithCheck(SMALL_BUCKETS), 80, 0, 6, 0, HASH_LOWER, G1F3);
    // The second position shares bucket 0 and takes the first entry, which looked empty.
    EXPECT_TRUE(table.probe(keyWithCheck(SMALL_BUCKETS), entry, 0));
    ASSERT_TRUE(table.probe(zeroCheck, entry, 0));
    // The score 70 is gone, but the probe still succeeds because it matches another empty entry in
    // the bucket.
    EXPECT_EQ(entry.score(), -MATE_SCORE);
}

TEST_F(TranspositionTableTest, HashfullGrowsWithTheStoresOfOneSearch) {
    table.newSearch();
    EXPECT_EQ(table.hashfull(), 0);
    // The marks follow 1000 * (1 - e^(-stores / buckets)), cut to a whole number: one store per
    // bucket gives 632, although only one entry in four is occupied.
    const struct {
        uint64_t stores;
        int32_t hashfull;
    } marks[] = {{SMALL_BUCKETS, 632}, {2 * SMALL_BUCKETS, 864}, {3 * SMALL_BUCKETS, 950}, {10 * SMALL_BUCKETS, 999}};
    uint64_t stored = 0;
    for (const auto& mark : marks) {
        // The marks are running totals, so stored carries over between them. Adding 1 avoids check
        // 0, which empty entries carry.
        for (; stored < mark.stores; ++stored) table.store(keyWithCheck(stored + 1), 0, 0, 1, 0, HASH_LOWER, NO_MOVE);
        EXPECT_EQ(table.hashfull(), mark.hashfull) << mark.stores << " stores";
    }
    table.newSearch();
    // The entries are still in the table; the figure restarts with each search.
    EXPECT_EQ(table.hashfull(), 0);
}

}  // namespace
