#pragma once

#include "common/Types.h"

// MT19937 and the Zobrist keys drawn from it with a fixed seed, so every run
// hashes positions identically and searches reproduce node for node.

void mtInitGenrand(uint32_t seed);
void mtInitByArray(const uint32_t* key, int32_t length);
uint32_t mtNext32();
uint64_t random64();

// Seeds the generator with the engine's fixed key; called once at start-up.
void seedRandom();

extern Key zobristPieceSquare[13][65];
extern Key zobristSide[3];
extern Key zobristEnPassant[8];
extern Key zobristCastling[16];
extern Key zobristExclusion;

// Draws the key tables in their fixed order, then builds the piece-square tables.
void initZobristAndPst();
