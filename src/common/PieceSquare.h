#pragma once

#include "common/PackedScore.h"
#include "common/Types.h"

// King distance between two squares (square 64 counts as a1).
extern int32_t squareDistance[65][65];

// Source tables by piece type and square, seen from White.
extern const int32_t pstMiddlegame[7][65];
extern const int32_t pstEndgame[7][65];

// Piece-square value of a piece code on a square, blended for each game phase 0..32.
extern int32_t pstByPhase[33][13][65];
// The same values packed as (middlegame, endgame).
extern PackedScore packedPst[13][65];

void initSquareDistance();
// The piece-square half of initZobristAndPst.
void initPieceSquareTables();
