/*
 * Sets up the tables and the engine, runs either one command-line argument or the interactive
 * loop, then shuts down.
 */
#include <cstdio>
#include <iostream>

#include "common/Identity.h"
#include "common/Output.h"
#include "common/Startup.h"
#include "search/Engine.h"
#include "search/Reductions.h"
#include "uci/Uci.h"

int main(int argumentCount, char** arguments) {
    // Unbuffered, so that a GUI sees every reply the moment it is written.
    std::setbuf(stdin, nullptr);
    std::setbuf(stdout, nullptr);
    // The C++ streams have buffers of their own, apart from those of stdio.
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);

    initStartupTables();
    Engine& engine = Engine::instance();
    initReductionTables();

    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    frontEnd.setOptions(createUciOptions());
    writeLine(startupBanner);

    // Only the first argument is passed on; further ones are ignored.
    if (argumentCount > 1) frontEnd.runCommandLineArgument(arguments[1]);
    else frontEnd.runCommandLoop();

    frontEnd.deleteOptions();
    engine.shutdown();
    return 0;
}
