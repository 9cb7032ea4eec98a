#pragma once

#include <cstdint>

// The engine's one vocabulary of codes. Every value has a fixed width so that
// the 64-bit and the 32-bit programs compute the same numbers.

using Bitboard = uint64_t;
using Key = uint64_t;

// Squares: a1 = 0, b1 = 1, ..., h8 = 63; 64 means no square.
enum SquareName : int32_t {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
    NO_SQUARE
};
constexpr int32_t SQUARE_COUNT = 64;

enum Color : int32_t { WHITE = 0, BLACK = 1, NO_COLOR = 2 };

enum PieceType : int32_t { PAWN = 0, KNIGHT, BISHOP, ROOK, QUEEN, KING, NO_PIECE_TYPE };

enum Piece : int32_t {
    WHITE_PAWN = 0, WHITE_KNIGHT, WHITE_BISHOP, WHITE_ROOK, WHITE_QUEEN, WHITE_KING,
    BLACK_PAWN, BLACK_KNIGHT, BLACK_BISHOP, BLACK_ROOK, BLACK_QUEEN, BLACK_KING,
    NO_PIECE
};
constexpr int32_t PIECE_CODE_COUNT = 13;

// Castling-right bits of one side.
constexpr int32_t CASTLE_KING_SIDE = 1;
constexpr int32_t CASTLE_QUEEN_SIDE = 2;

// Scores, in centipawns. A mate given at ply p scores MATE_SCORE - p.
constexpr int32_t MATE_SCORE = 15000;
constexpr int32_t MATE_BOUND = 14900;

constexpr int32_t MAX_PHASE = 32;
constexpr int32_t KEY_HISTORY_SIZE = 1024;
