/*
 * Fills the global lookup tables; seeding and key drawing share the generator's state.
 */
#include "common/Startup.h"

#include "common/Magic.h"
#include "common/PieceSquare.h"
#include "common/Random.h"

void initStartupTables() {
    initMagicTables();
    seedRandom();
    initSquareDistance();
    initZobristAndPst();
}
