/*
 * Implements the MT19937 generator and draws the Zobrist keys from it. All draws share one global
 * state without a lock, so seeding must come first and the number and order of draws decide every
 * key.
 */
#include "common/Random.h"

#include "common/PieceSquare.h"

namespace {

constexpr int32_t MT_WORDS = 624;
constexpr int32_t MT_SHIFT = 397;
// Lies above MT_WORDS, so the one range test in mtNext32 catches both an unseeded and a used-up
// state.
constexpr int32_t MT_NEVER_SEEDED = 625;

uint32_t mtState[MT_WORDS];
int32_t mtIndex = MT_NEVER_SEEDED;

// Renews the state in place and in ascending order: from k = 227 on, the shifted word is one
// already renewed in this pass.
void regenerate() {
    for (int32_t k = 0; k < MT_WORDS; ++k) {
        const uint32_t combined = (mtState[k] & 0x80000000u) | (mtState[(k + 1) % MT_WORDS] & 0x7fffffffu);
        mtState[k] = mtState[(k + MT_SHIFT) % MT_WORDS] ^ (combined >> 1) ^ ((combined & 1u) ? 0x9908b0dfu : 0u);
    }
    mtIndex = 0;
}

}  // namespace

void mtInitGenrand(uint32_t seed) {
    mtState[0] = seed;
    for (int32_t i = 1; i < MT_WORDS; ++i)
        mtState[i] = 1812433253u * (mtState[i - 1] ^ (mtState[i - 1] >> 30)) + static_cast<uint32_t>(i);
    mtIndex = MT_WORDS;
}

// The length must be at least 1, since key[0] is read at once.
void mtInitByArray(const uint32_t* key, int32_t length) {
    mtInitGenrand(19650218u);
    int32_t i = 1;
    int32_t j = 0;
    for (int32_t k = (MT_WORDS > length ? MT_WORDS : length); k > 0; --k) {
        mtState[i] = (mtState[i] ^ ((mtState[i - 1] ^ (mtState[i - 1] >> 30)) * 1664525u)) + key[j] +
                     static_cast<uint32_t>(j);
        ++i;
        ++j;
        // Word 0 receives a copy of the last word, because the next step at i = 1 reads its
        // predecessor.
        if (i >= MT_WORDS) {
            mtState[0] = mtState[MT_WORDS - 1];
            i = 1;
        }
        if (j >= length) j = 0;
    }
    for (int32_t k = MT_WORDS - 1; k > 0; --k) {
        mtState[i] = (mtState[i] ^ ((mtState[i - 1] ^ (mtState[i - 1] >> 30)) * 1566083941u)) - static_cast<uint32_t>(i);
        ++i;
        if (i >= MT_WORDS) {
            mtState[0] = mtState[MT_WORDS - 1];
            i = 1;
        }
    }
    // Guarantees a state that is not all zero.
    mtState[0] = 0x80000000u;
}

uint32_t mtNext32() {
    if (mtIndex >= MT_WORDS) {
        if (mtIndex == MT_NEVER_SEEDED) mtInitGenrand(5489u);
        regenerate();
    }
    uint32_t y = mtState[mtIndex++];
    // Tempering alters only the returned value, not the stored state.
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    return y;
}

uint64_t random64() {
    // Separate statements fix which draw becomes the high half.
    const uint64_t high = mtNext32();
    const uint64_t low = mtNext32();
    return (high << 32) | low;
}

void seedRandom() {
    const uint32_t key[4] = {0x123, 0x234, 0x345, 0x456};
    mtInitByArray(key, 4);
}

Key zobristPieceSquare[13][65];
Key zobristSide[3];
Key zobristEnPassant[8];
Key zobristCastling[16];
Key zobristExclusion;

// The draw order fixes every key, and with them every search result.
void initZobristAndPst() {
    // The rows and columns for no piece and no square consume draws too; skipping them would shift
    // all later keys.
    for (auto& pieceKeys : zobristPieceSquare)
        for (Key& key : pieceKeys) key = random64();
    zobristSide[WHITE] = random64();
    zobristSide[BLACK] = random64();
    zobristSide[NO_COLOR] = 0;
    for (Key& key : zobristEnPassant) key = random64();
    for (Key& key : zobristCastling) key = random64();
    zobristExclusion = random64();
    initPieceSquareTables();
}
