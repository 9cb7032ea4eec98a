/*
 * Fills the two reduction tables from the whole part of ln(depth) * ln(moves): a third of it for
 * PV nodes, half for the others.
 */
#include "search/Reductions.h"

#include <cmath>

int32_t pvReductions[REDUCTION_DEPTHS][REDUCTION_MOVES];
int32_t nonPvReductions[REDUCTION_DEPTHS][REDUCTION_MOVES];

void initReductionTables() {
    // Row 0 and column 0 are filled separately because log(0) is minus infinity.
    for (int32_t moves = 0; moves < REDUCTION_MOVES; ++moves) pvReductions[0][moves] = nonPvReductions[0][moves] = 0;
    for (int32_t depth = 1; depth < REDUCTION_DEPTHS; ++depth) {
        pvReductions[depth][0] = nonPvReductions[depth][0] = 0;
        const float logDepth = std::log(static_cast<float>(depth));
        for (int32_t moves = 1; moves < REDUCTION_MOVES; ++moves) {
            const float product = logDepth * std::log(static_cast<float>(moves));
            // Depth 10, move 20: 2.30 * 3.00 = 6.9, cut to 6, gives 2 and 3 plies.
            const int32_t plies = static_cast<int32_t>(std::floor(product));
            pvReductions[depth][moves] = plies / 3;
            nonPvReductions[depth][moves] = plies / 2;
        }
    }
}
