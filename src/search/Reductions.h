#pragma once

#include <cstdint>

constexpr int32_t REDUCTION_DEPTHS = 81;
constexpr int32_t REDUCTION_MOVES = 64;

// Late-move reductions in plies, by remaining depth and moves made at the node.
extern int32_t pvReductions[REDUCTION_DEPTHS][REDUCTION_MOVES];
extern int32_t nonPvReductions[REDUCTION_DEPTHS][REDUCTION_MOVES];

void initReductionTables();

// Nodes deeper than the table or with more moves than it has columns use its last row and column.
inline int32_t reductionIndexDepth(int32_t depth) { return depth < REDUCTION_DEPTHS ? depth : REDUCTION_DEPTHS - 1; }
inline int32_t reductionIndexMoves(int32_t movesMade) { return movesMade < REDUCTION_MOVES ? movesMade : REDUCTION_MOVES - 1; }
