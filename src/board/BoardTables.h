#pragma once

#include <array>

#include "common/Tables.h"

// Tables and codes of the board code that select by colour with arithmetic instead of a branch or a load.

// The piece code of a colour (WHITE or BLACK) and a piece type; the same numbers as pieceOf.
constexpr int32_t pieceCode(int32_t colour, int32_t type) { return colour * 6 + type; }

inline constexpr std::array<std::array<Bitboard, 65>, 2> pawnAttacksOf = {whitePawnAttacks, blackPawnAttacks};
inline constexpr std::array<std::array<Bitboard, 65>, 2> pawnPushesOf = {whitePawnPushes, blackPawnPushes};

// Both diagonals through a square, and its file and rank, each as one set.
inline constexpr std::array<Bitboard, 65> diagonalLinesThrough = [] {
    std::array<Bitboard, 65> table{};
    for (int32_t square = 0; square <= SQUARE_COUNT; ++square)
        table[square] = diagonalLineMask[square] | antiDiagonalLineMask[square];
    return table;
}();
inline constexpr std::array<Bitboard, 65> straightLinesThrough = [] {
    std::array<Bitboard, 65> table{};
    for (int32_t square = 0; square <= SQUARE_COUNT; ++square)
        table[square] = fileLineMask[square] | rankLineMask[square];
    return table;
}();
