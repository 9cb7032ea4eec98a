#pragma once

#include "board/Board.h"
#include "common/Tables.h"

// Whether the man now on the square is a pawn with no enemy pawn ahead of it on its own or an adjacent file.
// Read after the move is made, so a promotion, whose new piece stands there, never counts.
inline bool isPassedPawnPush(const Board& board, int32_t square) {
    const int32_t piece = board.mailbox[square];
    if (typeOf[piece] != PAWN) return false;
    const int32_t colour = colorOf[piece];
    return (passedPawnMask[colour][square] & board.pieceBB[pieceOf[colour ^ 1][PAWN]]) == 0;
}

inline bool isPromotion(const Move& move) { return move.promotion != NO_PIECE; }
