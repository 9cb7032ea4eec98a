#include "fuzz/FuzzStartup.h"

#include <vector>

#include "common/Magic.h"
#include "common/PieceSquare.h"
#include "common/Random.h"
#include "search/Engine.h"
#include "search/Reductions.h"
#include "uci/Uci.h"

bool buildStartupTables() {
    initMagicTables();
    seedRandom();
    initSquareDistance();
    initZobristAndPst();
    initReductionTables();
    return true;
}

bool startFrontEnd() {
    Engine::instance();
    UciFrontEnd::instance().setOptions(createUciOptions());
    return true;
}
