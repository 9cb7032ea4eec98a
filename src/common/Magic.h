#pragma once

#include <array>

#include "common/Types.h"

// Slider attacks by magic multiplication: the relevant occupancy times a
// per-square multiplier indexes that square's slice of a precomputed table.

extern const std::array<Bitboard, 64> bishopMask;
extern const std::array<Bitboard, 64> rookMask;
extern const std::array<uint64_t, 64> bishopMagic;
extern const std::array<uint64_t, 64> rookMagic;
extern const std::array<int32_t, 64> bishopShift;
extern const std::array<int32_t, 64> rookShift;
extern const std::array<int32_t, 64> bishopAttackPtr;
extern const std::array<int32_t, 64> rookAttackPtr;

constexpr uint64_t DE_BRUIJN_64 = 0x07EDD5E59A4E28C2ULL;
extern const std::array<int32_t, 64> bitScanTable;

constexpr int32_t BISHOP_TABLE_SIZE = 5248;
constexpr int32_t ROOK_TABLE_SIZE = 4 * 4096 + 24 * 2048 + 36 * 1024;

extern Bitboard bishopAttackTable[BISHOP_TABLE_SIZE];
extern Bitboard rookAttackTable[ROOK_TABLE_SIZE];

// Fills both attack tables; called once at start-up before any lookup.
void initMagicTables();

inline Bitboard bishopAttacksFrom(int32_t square, Bitboard occupancy) {
    return bishopAttackTable[bishopAttackPtr[square] +
                             (((occupancy & bishopMask[square]) * bishopMagic[square]) >> bishopShift[square])];
}

inline Bitboard rookAttacksFrom(int32_t square, Bitboard occupancy) {
    return rookAttackTable[rookAttackPtr[square] +
                           (((occupancy & rookMask[square]) * rookMagic[square]) >> rookShift[square])];
}
