/*
 * Defines the move record that the generators fill, the picker scores and the board plays, along
 * with the classes used to order moves. A freshly generated move is usually MOVE_PLAIN and gets
 * its class when it is scored.
 */
#pragma once

#include "common/Types.h"

// The values index moveTypeBonus, so a change here needs the same change in that table.
// MOVE_CAPTURE_SEE marks the capture of a cheaper man.
enum MoveType : int32_t {
    MOVE_PLAIN = 0,
    MOVE_HASH = 1,
    MOVE_GOOD_CAPTURE = 2,
    MOVE_CAPTURE_PROMOTION = 3,
    MOVE_PROMOTION = 4,
    MOVE_KILLER_1 = 5,
    MOVE_KILLER_2 = 6,
    MOVE_QUIET = 7,
    MOVE_BAD_CAPTURE = 8,
    MOVE_CASTLING = 9,
    MOVE_CAPTURE_SEE = 10
};

// One move with its ordering score and class. Two moves are the same move
// when their squares agree: promotion, score and type take no part.
struct Move {
    int32_t from = NO_SQUARE;
    int32_t to = NO_SQUARE;
    int32_t promotion = NO_PIECE;
    int32_t score = 0;
    int32_t type = MOVE_PLAIN;

    constexpr Move() = default;
    constexpr Move(int32_t fromSquare, int32_t toSquare, int32_t promotionPiece, int32_t moveType)
        : from(fromSquare), to(toSquare), promotion(promotionPiece), score(0), type(moveType) {}

    constexpr void set(int32_t fromSquare, int32_t toSquare, int32_t promotionPiece) {
        from = fromSquare;
        to = toSquare;
        promotion = promotionPiece;
        score = 0;
        type = MOVE_PLAIN;
    }
    constexpr void setNone() { *this = Move(); }
    constexpr void assign(const Move& other) { *this = other; }
    // Only the origin is tested, so a move with NO_SQUARE as origin counts as none whatever its
    // other fields hold.
    constexpr bool isNone() const { return from == NO_SQUARE; }
    constexpr bool sameSquares(const Move& other) const { return from == other.from && to == other.to; }
    constexpr bool differs(const Move& other) const { return !sameSquares(other); }
};

inline constexpr Move NO_MOVE{};
