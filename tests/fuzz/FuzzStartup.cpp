/*
 * Runs the start-up steps and returns true, so a static initialiser can run them once, tables
 * before engine.
 */
#include "common/Startup.h"
#include "fuzz/FuzzStartup.h"

#include <vector>

#include "search/Engine.h"
#include "search/Reductions.h"
#include "uci/Uci.h"

bool buildStartupTables() {
    initStartupTables();
    initReductionTables();
    return true;
}

bool startFrontEnd() {
    Engine::instance();
    UciFrontEnd::instance().setOptions(createUciOptions());
    return true;
}
