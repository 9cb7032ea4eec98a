/*
 * Provides the data behind the constant-time slider lookups. Masks, slice starts and the bit-scan
 * table are computed at compile time, while the multipliers and shifts are literal tables. At
 * start-up initMagicTables walks the rays for every subset of every mask and stores each attack
 * set at the index that the inline lookups in the header compute later. Mask, multiplier, shift
 * and slice start of a square therefore belong together and cannot be changed singly.
 */
#include "common/Magic.h"

#include <bit>

namespace {

// File and rank are checked apart, because a bare square number would wrap from the h-file to the
// next rank's a-file.
constexpr bool onBoard(int32_t file, int32_t rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }

// Each pair is a file step and a rank step. Masks and ray walks share these arrays, so both follow
// the same rays.
constexpr int32_t BISHOP_DIRECTIONS[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
constexpr int32_t ROOK_DIRECTIONS[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};

// The squares along each ray that can block the piece: the ray without its
// last square, since a man on the board edge blocks nothing behind it.
constexpr std::array<Bitboard, 64> relevantOccupancies(const int32_t (&directions)[4][2]) {
    std::array<Bitboard, 64> masks{};
    for (int32_t square = 0; square < 64; ++square) {
        for (const auto& direction : directions) {
            int32_t file = square % 8 + direction[0];
            int32_t rank = square / 8 + direction[1];
            // Looks one step ahead, so the last square of a ray is left out. A rook on a1 gets a2
            // to a7 and b1 to g1, 12 squares in all.
            while (onBoard(file + direction[0], rank + direction[1])) {
                masks[square] |= Bitboard{1} << (rank * 8 + file);
                file += direction[0];
                rank += direction[1];
            }
        }
    }
    return masks;
}

// Slices lie one after another in this order, each 2^(mask squares) entries long.
constexpr int32_t BISHOP_SLICE_ORDER[64] = {
    A3, A4, A5, A6, B3, B4, B5, B6, C1, C2, C3, C4, C5, C6, C7, C8, D1, D2, D3, D6, D7, D8,
    E1, E2, E3, E6, E7, E8, F1, F2, F3, F4, F5, F6, F7, F8, G3, G4, G5, G6, H3, H4, H5, H6,
    A2, A7, B1, B2, B7, B8, D4, D5, E4, E5, G1, G2, G7, G8, H2, H7, A1, A8, H1, H8};
// Every square must appear exactly once: a missing one would keep start 0 and share the slice of
// the first square.
constexpr int32_t ROOK_SLICE_ORDER[64] = {
    D4, D5, E4, E5, B4, B5, C3, C4, C5, C6, D2, D3, D6, D7, E2, E3, E6, E7, F3, F4, F5, F6,
    G4, G5, A3, A4, A5, A6, B2, B3, B6, B7, C1, C2, C7, C8, D1, D8, E1, E8, F1, F2, F7, F8,
    G2, G3, G6, G7, H3, H4, H5, H6, A2, A7, B1, B8, G1, G8, H2, H7, A1, A8, H1, H8};

// Running sum of slice lengths. A bishop on A3 has 5 mask squares, so its slice takes entries 0 to
// 31 and A4 starts at 32.
constexpr std::array<int32_t, 64> sliceStarts(const int32_t (&order)[64], const std::array<Bitboard, 64>& masks) {
    std::array<int32_t, 64> starts{};
    int32_t next = 0;
    for (int32_t square : order) {
        starts[square] = next;
        next += 1 << std::popcount(masks[square]);
    }
    return starts;
}

// The attack set found by walking the rays; the first man on each ray is included.
Bitboard walkRays(int32_t square, Bitboard occupancy, const int32_t (&directions)[4][2]) {
    Bitboard attacks = 0;
    for (const auto& direction : directions) {
        int32_t file = square % 8 + direction[0];
        int32_t rank = square / 8 + direction[1];
        while (onBoard(file, rank)) {
            const Bitboard bit = Bitboard{1} << (rank * 8 + file);
            attacks |= bit;
            // Tested after the square is added: a rook on a1 with a man on a3 gets a2 and a3, but
            // not a4.
            if (occupancy & bit) break;
            file += direction[0];
            rank += direction[1];
        }
    }
    return attacks;
}

// Lists the mask squares of each square, then uses a counter's bits to choose which of them are
// occupied, which yields every possible blocker set once.
void fillAttackTable(Bitboard* table, const std::array<Bitboard, 64>& masks, const std::array<uint64_t, 64>& magics,
                     const std::array<int32_t, 64>& shifts, const std::array<int32_t, 64>& starts,
                     const int32_t (&directions)[4][2]) {
    for (int32_t square = 0; square < 64; ++square) {
        // Twelve is the largest mask, that of a rook in a corner.
        int32_t maskSquares[12];
        int32_t count = 0;
        for (Bitboard rest = masks[square]; rest != 0;) {
            // Two's complement negation isolates the lowest set bit; the XOR below then removes
            // it, so the loop ends when the mask is used up.
            const Bitboard lowest = rest & (~rest + 1);
            maskSquares[count++] = bitScanTable[(lowest * DE_BRUIJN_64) >> 58];
            rest ^= lowest;
        }
        for (uint32_t subset = 0; subset < (1u << count); ++subset) {
            Bitboard occupancy = 0;
            for (int32_t bit = 0; bit < count; ++bit)
                if (subset & (1u << bit)) occupancy |= Bitboard{1} << maskSquares[bit];
            // Same index as in the header's lookups; no masking is needed since the occupancy is
            // built from mask squares. The product wraps at 64 bits by design. Two occupancies may
            // share an entry only if their attack sets are equal, otherwise the later one would
            // overwrite the earlier.
            table[starts[square] + ((occupancy * magics[square]) >> shifts[square])] =
                walkRays(square, occupancy, directions);
        }
    }
}

}  // namespace

// The extern declarations in the header give these constants external linkage, which constexpr
// alone would not.
constexpr std::array<Bitboard, 64> bishopMask = relevantOccupancies(BISHOP_DIRECTIONS);
constexpr std::array<Bitboard, 64> rookMask = relevantOccupancies(ROOK_DIRECTIONS);

constexpr std::array<uint64_t, 64> bishopMagic = {
    0x0002020202020200ULL, 0x0002020202020000ULL, 0x0004010202000000ULL, 0x0004040080000000ULL,
    0x0001104000000000ULL, 0x0000821040000000ULL, 0x0000410410400000ULL, 0x0000104104104000ULL,
    0x0000040404040400ULL, 0x0000020202020200ULL, 0x0000040102020000ULL, 0x0000040400800000ULL,
    0x0000011040000000ULL, 0x0000008210400000ULL, 0x0000004104104000ULL, 0x0000002082082000ULL,
    0x0004000808080800ULL, 0x0002000404040400ULL, 0x0001000202020200ULL, 0x0000800802004000ULL,
    0x0000800400a00000ULL, 0x0000200100884000ULL, 0x0000400082082000ULL, 0x0000200041041000ULL,
    0x0002080010101000ULL, 0x0001040008080800ULL, 0x0000208004010400ULL, 0x0000404004010200ULL,
    0x0000840000802000ULL, 0x0000404002011000ULL, 0x0000808001041000ULL, 0x0000404000820800ULL,
    0x0001041000202000ULL, 0x0000820800101000ULL, 0x0000104400080800ULL, 0x0000020080080080ULL,
    0x0000404040040100ULL, 0x0000808100020100ULL, 0x0001010100020800ULL, 0x0000808080010400ULL,
    0x0000820820004000ULL, 0x0000410410002000ULL, 0x0000082088001000ULL, 0x0000002011000800ULL,
    0x0000080100400400ULL, 0x0001010101000200ULL, 0x0002020202000400ULL, 0x0001010101000200ULL,
    0x0000410410400000ULL, 0x0000208208200000ULL, 0x0000002084100000ULL, 0x0000000020880000ULL,
    0x0000001002020000ULL, 0x0000040408020000ULL, 0x0004040404040000ULL, 0x0002020202020000ULL,
    0x0000104104104000ULL, 0x0000002082082000ULL, 0x0000000020841000ULL, 0x0000000000208800ULL,
    0x0000000010020200ULL, 0x0000000404080200ULL, 0x0000040404040400ULL, 0x0002020202020200ULL,
};

// 64 minus the number of mask squares, so the index just spans the slice: a1 has 6 squares and
// shift 58, d4 has 9 and shift 55.
constexpr std::array<int32_t, 64> bishopShift = {
    58, 59, 59, 59, 59, 59, 59, 58,
    59, 59, 59, 59, 59, 59, 59, 59,
    59, 59, 57, 57, 57, 57, 59, 59,
    59, 59, 57, 55, 55, 57, 59, 59,
    59, 59, 57, 55, 55, 57, 59, 59,
    59, 59, 57, 57, 57, 57, 59, 59,
    59, 59, 59, 59, 59, 59, 59, 59,
    58, 59, 59, 59, 59, 59, 59, 58,
};

constexpr std::array<uint64_t, 64> rookMagic = {
    0x0080001020400080ULL, 0x0040001000200040ULL, 0x0080081000200080ULL, 0x0080040800100080ULL,
    0x0080020400080080ULL, 0x0080010200040080ULL, 0x0080008001000200ULL, 0x0080002040800100ULL,
    0x0000800020400080ULL, 0x0000400020005000ULL, 0x0000801000200080ULL, 0x0000800800100080ULL,
    0x0000800400080080ULL, 0x0000800200040080ULL, 0x0000800100020080ULL, 0x0000800040800100ULL,
    0x0000208000400080ULL, 0x0000404000201000ULL, 0x0000808010002000ULL, 0x0000808008001000ULL,
    0x0000808004000800ULL, 0x0000808002000400ULL, 0x0000010100020004ULL, 0x0000020000408104ULL,
    0x0000208080004000ULL, 0x0000200040005000ULL, 0x0000100080200080ULL, 0x0000080080100080ULL,
    0x0000040080080080ULL, 0x0000020080040080ULL, 0x0000010080800200ULL, 0x0000800080004100ULL,
    0x0000204000800080ULL, 0x0000200040401000ULL, 0x0000100080802000ULL, 0x0000080080801000ULL,
    0x0000040080800800ULL, 0x0000020080800400ULL, 0x0000020001010004ULL, 0x0000800040800100ULL,
    0x0000204000808000ULL, 0x0000200040008080ULL, 0x0000100020008080ULL, 0x0000080010008080ULL,
    0x0000040008008080ULL, 0x0000020004008080ULL, 0x0000010002008080ULL, 0x0000004081020004ULL,
    0x0000204000800080ULL, 0x0000200040008080ULL, 0x0000100020008080ULL, 0x0000080010008080ULL,
    0x0000040008008080ULL, 0x0000020004008080ULL, 0x0000800100020080ULL, 0x0000800041000080ULL,
    0x00fffcddfced714aULL, 0x007ffcddfced714aULL, 0x003fffcdffd88096ULL, 0x0000040810002101ULL,
    0x0001000204080011ULL, 0x0001000204000801ULL, 0x0001000082000401ULL, 0x0001fffaabfad1a2ULL,
};

// Follows the same rule as the bishop shifts except on a8, b8, c8 and h8, where the shift is one
// larger. There the index spans only half the slice, so these multipliers have to map occupancies
// with equal attacks onto shared entries.
constexpr std::array<int32_t, 64> rookShift = {
    52, 53, 53, 53, 53, 53, 53, 52,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 54, 54, 54, 54, 53,
    53, 54, 54, 53, 53, 53, 53, 53,
};

// Must follow the masks, whose sizes set the slice lengths.
constexpr std::array<int32_t, 64> bishopAttackPtr = sliceStarts(BISHOP_SLICE_ORDER, bishopMask);
constexpr std::array<int32_t, 64> rookAttackPtr = sliceStarts(ROOK_SLICE_ORDER, rookMask);

// Inverts the de Bruijn product: multiplying by a single bit shifts the constant, and its top six
// bits differ for each of the 64 shifts. Bit 0 gives 1, so table[1] is 0; bit 1 gives 3, so
// table[3] is 1.
constexpr std::array<int32_t, 64> bitScanTable = [] {
    std::array<int32_t, 64> table{};
    for (int32_t index = 0; index < 64; ++index) table[((Bitboard{1} << index) * DE_BRUIJN_64) >> 58] = index;
    return table;
}();

// All zero until initMagicTables runs. The size 5248 is 4 * 64 + 44 * 32 + 12 * 128 + 4 * 512, the
// sum of the bishop slices.
Bitboard bishopAttackTable[BISHOP_TABLE_SIZE];
Bitboard rookAttackTable[ROOK_TABLE_SIZE];

void initMagicTables() {
    fillAttackTable(bishopAttackTable, bishopMask, bishopMagic, bishopShift, bishopAttackPtr, BISHOP_DIRECTIONS);
    fillAttackTable(rookAttackTable, rookMask, rookMagic, rookShift, rookAttackPtr, ROOK_DIRECTIONS);
}
