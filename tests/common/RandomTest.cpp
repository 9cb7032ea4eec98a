/*
 * Checks the Mersenne Twister against known outputs and then the Zobrist keys against the same
 * stream. The key test reseeds, draws the stream again and rebuilds keys from pairs of outputs, so
 * adding, dropping or reordering a draw shifts the later keys and fails it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/Random.h"

namespace {

std::vector<uint32_t> outputsAfterSeeding(int32_t count) {
    seedRandom();
    std::vector<uint32_t> outputs(count);
    for (uint32_t& output : outputs) output = mtNext32();
    return outputs;
}

// The argument is the index of the low half and the output before it is the high half, so it must
// be at least 1.
Key keyOfOutputs(const std::vector<uint32_t>& outputs, int32_t first) {
    return (static_cast<Key>(outputs[first - 1]) << 32) | outputs[first];
}

TEST(Random, GeneratorMatchesTheReferenceOutputs) {
    const std::vector<uint32_t> outputs = outputsAfterSeeding(5);
    EXPECT_EQ(outputs, (std::vector<uint32_t>{1067595299u, 955945823u, 477289528u, 4107218783u, 4228976476u}));
}

TEST(Random, KeysAreDrawnInTheirFixedOrder) {
    // 872 keys of two outputs each: 845 for piece and square, 2 for the side, 8 for en passant, 16
    // for castling and 1 for exclusion. NO_COLOR takes no draw.
    const std::vector<uint32_t> outputs = outputsAfterSeeding(1744);
    EXPECT_EQ(zobristPieceSquare[WHITE_PAWN][A1], keyOfOutputs(outputs, 1));
    EXPECT_EQ(zobristPieceSquare[NO_PIECE][NO_SQUARE], keyOfOutputs(outputs, 1689));
    EXPECT_EQ(zobristSide[WHITE], keyOfOutputs(outputs, 1691));
    EXPECT_EQ(zobristSide[BLACK], keyOfOutputs(outputs, 1693));
    EXPECT_EQ(zobristSide[NO_COLOR], 0u);
    EXPECT_EQ(zobristEnPassant[0], keyOfOutputs(outputs, 1695));
    EXPECT_EQ(zobristCastling[15], keyOfOutputs(outputs, 1741));
    EXPECT_EQ(zobristExclusion, keyOfOutputs(outputs, 1743));
}

}  // namespace
