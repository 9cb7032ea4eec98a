#pragma once

#include <array>

#include "common/Types.h"

// Board geometry and piece-code tables. All are computed at compile time, so
// both threads read them without locks from the first instruction on. Square
// tables have a 65th entry (NO_SQUARE) that yields nothing; colour tables have
// an empty third row for NO_COLOR.

namespace tables_detail {

constexpr int32_t fileOfSquare(int32_t square) { return square % 8; }
constexpr int32_t rankOfSquare(int32_t square) { return square / 8; }
constexpr bool onBoard(int32_t file, int32_t rank) { return file >= 0 && file < 8 && rank >= 0 && rank < 8; }
constexpr Bitboard bitAt(int32_t file, int32_t rank) {
    return onBoard(file, rank) ? Bitboard{1} << (rank * 8 + file) : 0;
}

template <typename Rule>
constexpr std::array<Bitboard, 65> bySquare(Rule rule) {
    std::array<Bitboard, 65> table{};
    for (int32_t square = 0; square < 64; ++square) table[square] = rule(fileOfSquare(square), rankOfSquare(square));
    return table;
}

template <typename Rule>
constexpr std::array<std::array<Bitboard, 65>, 3> byColourAndSquare(Rule rule) {
    std::array<std::array<Bitboard, 65>, 3> table{};
    for (int32_t colour = WHITE; colour <= BLACK; ++colour)
        for (int32_t square = 0; square < 64; ++square) table[colour][square] = rule(colour, square);
    return table;
}

constexpr Bitboard leaperSet(int32_t file, int32_t rank, const int32_t (&steps)[8][2]) {
    Bitboard set = 0;
    for (const auto& step : steps) set |= bitAt(file + step[0], rank + step[1]);
    return set;
}

constexpr int32_t KNIGHT_STEPS[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
constexpr int32_t KING_STEPS[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};

constexpr Bitboard FILE_A = 0x0101010101010101ULL;

}  // namespace tables_detail

inline constexpr std::array<Bitboard, 65> squareBit = tables_detail::bySquare(
    [](int32_t file, int32_t rank) { return tables_detail::bitAt(file, rank); });

inline constexpr std::array<int32_t, 65> fileOf = [] {
    std::array<int32_t, 65> table{};
    for (int32_t square = 0; square < 64; ++square) table[square] = square % 8;
    return table;
}();

inline constexpr std::array<int32_t, 65> rankOf = [] {
    std::array<int32_t, 65> table{};
    for (int32_t square = 0; square < 64; ++square) table[square] = square / 8;
    return table;
}();

inline constexpr std::array<int32_t, 65> mirrorSquare = [] {
    std::array<int32_t, 65> table{};
    for (int32_t square = 0; square < 64; ++square) table[square] = square ^ 56;
    return table;
}();

inline constexpr const char* squareNames[65] = {
    "a1", "b1", "c1", "d1", "e1", "f1", "g1", "h1", "a2", "b2", "c2", "d2", "e2", "f2", "g2", "h2",
    "a3", "b3", "c3", "d3", "e3", "f3", "g3", "h3", "a4", "b4", "c4", "d4", "e4", "f4", "g4", "h4",
    "a5", "b5", "c5", "d5", "e5", "f5", "g5", "h5", "a6", "b6", "c6", "d6", "e6", "f6", "g6", "h6",
    "a7", "b7", "c7", "d7", "e7", "f7", "g7", "h7", "a8", "b8", "c8", "d8", "e8", "f8", "g8", "h8",
    ""};

inline constexpr std::array<Bitboard, 65> rankLineMask = tables_detail::bySquare([](int32_t file, int32_t rank) {
    Bitboard set = 0;
    for (int32_t other = 0; other < 8; ++other)
        if (other != file) set |= tables_detail::bitAt(other, rank);
    return set;
});

inline constexpr std::array<Bitboard, 65> fileLineMask = tables_detail::bySquare([](int32_t file, int32_t rank) {
    Bitboard set = 0;
    for (int32_t other = 0; other < 8; ++other)
        if (other != rank) set |= tables_detail::bitAt(file, other);
    return set;
});

// The diagonal on which file - rank is constant (a1-h8 direction).
inline constexpr std::array<Bitboard, 65> diagonalLineMask = tables_detail::bySquare([](int32_t file, int32_t rank) {
    Bitboard set = 0;
    for (int32_t step = -7; step <= 7; ++step)
        if (step != 0) set |= tables_detail::bitAt(file + step, rank + step);
    return set;
});

// The diagonal on which file + rank is constant (h1-a8 direction).
inline constexpr std::array<Bitboard, 65> antiDiagonalLineMask = tables_detail::bySquare([](int32_t file, int32_t rank) {
    Bitboard set = 0;
    for (int32_t step = -7; step <= 7; ++step)
        if (step != 0) set |= tables_detail::bitAt(file - step, rank + step);
    return set;
});

inline constexpr std::array<Bitboard, 65> adjacentFilesMask = tables_detail::bySquare([](int32_t file, int32_t) {
    Bitboard set = 0;
    if (file > 0) set |= tables_detail::FILE_A << (file - 1);
    if (file < 7) set |= tables_detail::FILE_A << (file + 1);
    return set;
});

inline constexpr std::array<Bitboard, 65> knightAttacks = tables_detail::bySquare(
    [](int32_t file, int32_t rank) { return tables_detail::leaperSet(file, rank, tables_detail::KNIGHT_STEPS); });

inline constexpr std::array<Bitboard, 65> kingAttacks = tables_detail::bySquare(
    [](int32_t file, int32_t rank) { return tables_detail::leaperSet(file, rank, tables_detail::KING_STEPS); });

inline constexpr std::array<Bitboard, 65> whitePawnAttacks = tables_detail::bySquare([](int32_t file, int32_t rank) {
    return tables_detail::bitAt(file - 1, rank + 1) | tables_detail::bitAt(file + 1, rank + 1);
});

inline constexpr std::array<Bitboard, 65> blackPawnAttacks = tables_detail::bySquare([](int32_t file, int32_t rank) {
    return tables_detail::bitAt(file - 1, rank - 1) | tables_detail::bitAt(file + 1, rank - 1);
});

inline constexpr std::array<Bitboard, 65> whitePawnPushes = tables_detail::bySquare([](int32_t file, int32_t rank) {
    return tables_detail::bitAt(file, rank + 1) | (rank == 1 ? tables_detail::bitAt(file, rank + 2) : 0);
});

inline constexpr std::array<Bitboard, 65> blackPawnPushes = tables_detail::bySquare([](int32_t file, int32_t rank) {
    return tables_detail::bitAt(file, rank - 1) | (rank == 6 ? tables_detail::bitAt(file, rank - 2) : 0);
});

// Helpers from which the pawn-structure masks are derived; nothing else reads them.
inline constexpr std::array<Bitboard, 65> bitsFrom = [] {
    std::array<Bitboard, 65> table{};
    for (int32_t square = 0; square < 64; ++square) table[square] = ~Bitboard{0} << square;
    return table;
}();

inline constexpr std::array<Bitboard, 65> bitsBelow = [] {
    std::array<Bitboard, 65> table{};
    for (int32_t square = 0; square < 64; ++square) table[square] = (Bitboard{1} << square) - 1;
    return table;
}();

namespace tables_detail {

// Every square on a rank strictly ahead of the square for the colour.
constexpr Bitboard ranksAhead(int32_t colour, int32_t square) {
    const int32_t rank = square / 8;
    if (colour == WHITE) return rank == 7 ? 0 : bitsFrom[(rank + 1) * 8];
    return bitsBelow[rank * 8];
}

// Every square on the square's rank and on the ranks behind it for the colour.
constexpr Bitboard ranksFromBehind(int32_t colour, int32_t square) {
    const int32_t rank = square / 8;
    if (colour == WHITE) return rank == 7 ? ~Bitboard{0} : bitsBelow[(rank + 1) * 8];
    return bitsFrom[rank * 8];
}

}  // namespace tables_detail

inline constexpr std::array<std::array<Bitboard, 65>, 3> frontFileMask = tables_detail::byColourAndSquare(
    [](int32_t colour, int32_t square) {
        return (tables_detail::FILE_A << (square % 8)) & tables_detail::ranksAhead(colour, square);
    });

inline constexpr std::array<std::array<Bitboard, 65>, 3> passedPawnMask = tables_detail::byColourAndSquare(
    [](int32_t colour, int32_t square) {
        const Bitboard files = (tables_detail::FILE_A << (square % 8)) | adjacentFilesMask[square];
        return files & tables_detail::ranksAhead(colour, square);
    });

inline constexpr std::array<std::array<Bitboard, 65>, 3> adjacentFilesBehind = tables_detail::byColourAndSquare(
    [](int32_t colour, int32_t square) {
        return adjacentFilesMask[square] & tables_detail::ranksFromBehind(colour, square);
    });

inline constexpr Bitboard seventhRank[3] = {0x00ff000000000000ULL, 0x000000000000ff00ULL, 0};
inline constexpr Bitboard eighthRank[3] = {0xff00000000000000ULL, 0x00000000000000ffULL, 0};

// [0] keeps the pawns that capture toward the a-file, [1] those that capture
// toward the h-file, so that the shifted sets never wrap around the board edge.
inline constexpr Bitboard pawnCaptureShiftMask[2] = {0x01fefefefefefe01ULL, 0x807f7f7f7f7f7f80ULL};

// Squares between king and rook that must be empty, by colour and castling-right bits.
inline constexpr Bitboard castlingPath[3][4] = {
    {0, 0x60ULL, 0x0eULL, 0x6eULL},
    {0, 0x6000000000000000ULL, 0x0e00000000000000ULL, 0x6e00000000000000ULL},
    {0, 0, 0, 0}};

inline constexpr int32_t colorOf[13] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 2};
inline constexpr int32_t typeOf[13] = {0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 6};
inline constexpr int32_t pieceValue[13] = {100, 415, 420, 640, 1280, 15000, 100, 415, 420, 640, 1280, 15000, 0};
inline constexpr char pieceLetters[] = "PNBRQKpnbrqk ";
inline constexpr int32_t pieceOf[3][7] = {
    {0, 1, 2, 3, 4, 5, NO_PIECE}, {6, 7, 8, 9, 10, 11, NO_PIECE},
    {NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE, NO_PIECE}};

// Index into zobristCastling: 4 * white rights + black rights.
inline constexpr int32_t castlingIndexTable[4][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10, 11}, {12, 13, 14, 15}};

// Game-phase step of a piece type: captures raise the phase by it, promotions lower it.
inline constexpr int32_t phaseWeight[7] = {0, 2, 2, 4, 8, 0, 0};
