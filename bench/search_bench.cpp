// Search speed: nodes per second over the twelve benchmark positions, each searched to a fixed depth
// after a new game on the worker thread, as "test bench" does, with a 16 MB and a 128 MB table.
// Usage: search_bench [depth [table MB]]: depth 12 and both sizes by default.
// Times are CPU time, as the benchmark counts them.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "common/Identity.h"
#include "common/Startup.h"
#include "search/Engine.h"
#include "search/Reductions.h"
#include "search/SearchContext.h"

namespace {

constexpr int32_t DEFAULT_DEPTH_OF_BENCH = 12;
constexpr int64_t TABLE_SIZES_MB[] = {16, 128};

void runAtTableSize(Engine& engine, int64_t tableMb, int32_t depth) {
    engine.resizeHashTable(tableMb);
    int64_t nodes = 0;
    int64_t timeMs = 0;
    for (const char* fen : benchPositions) {
        engine.newGame();
        engine.board.setFen(fen);
        engine.goMode = GO_DEPTH;
        engine.depth = depth;
        engine.startSearch();
        engine.waitForSearchDone();
        nodes += searchContext.nodes;
        timeMs += searchContext.elapsedMs;
    }
    const int64_t nodesPerSecond = timeMs > 0 ? nodes * 1000 / timeMs : 0;
    std::printf("table %4" PRId64 " MB  depth %2d  nodes %12" PRId64 "  cpu ms %8" PRId64 "  nps %10" PRId64 "\n", tableMb,
                depth, nodes, timeMs, nodesPerSecond);
}

}  // namespace

int main(int argumentCount, char** arguments) {
    const int32_t depth = argumentCount > 1 ? std::atoi(arguments[1]) : DEFAULT_DEPTH_OF_BENCH;
    initStartupTables();
    Engine& engine = Engine::instance();
    initReductionTables();
    searchContext.outputEnabled = false;
    if (argumentCount > 2)
        runAtTableSize(engine, std::atoll(arguments[2]), depth);
    else
        for (const int64_t tableMb : TABLE_SIZES_MB) runAtTableSize(engine, tableMb, depth);
    engine.shutdown();
    return 0;
}
