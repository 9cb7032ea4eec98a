#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "common/Identity.h"
#include "common/Magic.h"
#include "common/Output.h"
#include "common/PieceSquare.h"
#include "common/Random.h"
#include "common/StringUtil.h"
#include "search/Reductions.h"
#include "uci/Uci.h"

namespace {

std::vector<UciOption*> createOptions() {
    const std::string threads = StringUtil::intToString(defaultThreadCount());
    return {new UciOption("Hash", "128", "128", 4096, ""), new UciOption("Threads", threads, threads, 8, ""),
            new UciOption("Ponder", OPTION_CHECK, "true", "true"), new UciOption("Clear Hash", OPTION_BUTTON, "", "")};
}

}  // namespace

int main(int argumentCount, char** arguments) {
    // Unbuffered, so that a GUI sees every reply the moment it is written.
    std::setbuf(stdin, nullptr);
    std::setbuf(stdout, nullptr);
    std::cout.rdbuf()->pubsetbuf(nullptr, 0);
    std::cin.rdbuf()->pubsetbuf(nullptr, 0);

    initMagicTables();
    seedRandom();
    initSquareDistance();
    initZobristAndPst();
    initReductionTables();

    UciFrontEnd& frontEnd = UciFrontEnd::instance();
    frontEnd.setOptions(createOptions());
    writeLine(startupBanner);

    if (argumentCount > 1) frontEnd.runCommandLineArgument(arguments[1]);
    else frontEnd.runCommandLoop();

    frontEnd.deleteOptions();
    return 0;
}
