#pragma once

#include <bit>

#include "common/Types.h"

inline int32_t popcount(Bitboard set) { return std::popcount(set); }

// Index of the lowest set bit; the set must not be empty.
inline int32_t lowestSquare(Bitboard set) { return std::countr_zero(set); }

// Takes the lowest square out of the set; NO_SQUARE for an empty set.
inline int32_t popLsb(Bitboard& set) {
    if (set == 0) return NO_SQUARE;
    const int32_t square = std::countr_zero(set);
    set &= set - 1;
    return square;
}

inline bool bitScanForward(int32_t& index, Bitboard set) {
    if (set == 0) return false;
    index = std::countr_zero(set);
    return true;
}
