/*
 * Answers the perft and test commands by driving the shared engine and searchContext and writing
 * the results as text. Both handlers call finishSearch first, because what follows reuses the
 * context of an ordinary search. Perft and the evaluation trace run directly in the calling
 * thread, while the benchmark starts real searches and waits for each one.
 */
#include <algorithm>

#include "common/Identity.h"
#include "common/Limits.h"
#include "common/Output.h"
#include "common/StringUtil.h"
#include "search/Engine.h"
#include "search/SearchContext.h"
#include "uci/Uci.h"

using StringUtil::intToString;

namespace {

void runPerft(Engine& engine) {
    writeLine("info Executing perft...");
    const int64_t leaves = searchContext.perft(engine.board, engine.depth, 1);
    writeLine("info Finished perft: " + intToString(leaves));
}

void runBenchmark(Engine& engine) {
    writeLine("Executing benchmark...");
    searchContext.outputEnabled = false;
    int64_t time = 0;
    int64_t nodes = 0;
    for (int32_t index = 0; index < BENCH_POSITION_COUNT; ++index) {
        writeLine("Position[" + intToString(index + 1) + "]: " + benchPositions[index]);
        engine.newGame();
        engine.board.setFen(benchPositions[index]);
        engine.goMode = GO_DEPTH;
        engine.depth = 14;
        engine.startSearch();
        // The wait has to precede the two sums below, which read the finished search's time and
        // nodes.
        engine.waitForSearchDone();
        time += searchContext.elapsedMs;
        nodes += searchContext.nodes;
    }
    searchContext.outputEnabled = true;
    writeLine("");
    writeLine("Finished benchmark:  ");
    writeLine("Total time(seconds): " + intToString(time / 1000));
    writeLine("Total nodes:         " + intToString(nodes));
    // The divisor is whole seconds, at least 1: 2900 ms count as 2, and a run under one second
    // reports its node count as the rate.
    writeLine("Nodes/Seconds:       " + intToString(nodes / std::max<int64_t>(1, time / 1000)));
}

void testEval(const Board& board) {
    Evaluator& evaluator = *searchContext.evaluatorPointer();
    // The score is dropped, as only the trace is wanted; the flag is reset because this evaluator
    // belongs to the search context.
    evaluator.trace = true;
    evaluator.evaluate(board, -MATE_SCORE, MATE_SCORE);
    evaluator.trace = false;
}

}  // namespace

void UciFrontEnd::handlePerft() {
    Engine& engine = Engine::instance();
    engine.finishSearch();
    const int32_t depth = StringUtil::toInt(StringUtil::textAfter(currentLine, "perft "));
    if (depth > MAX_PERFT_DEPTH) {
        writeLine("info string perft depth " + intToString(depth) + " refused, the deepest is " + intToString(MAX_PERFT_DEPTH));
        return;
    }
    engine.goMode = GO_DEPTH;
    engine.depth = std::max(depth, 0);
    runPerft(engine);
}

void UciFrontEnd::handleTest() {
    Engine& engine = Engine::instance();
    engine.finishSearch();
    if (StringUtil::contains(currentLine, "test bench")) runBenchmark(engine);
    else if (StringUtil::contains(currentLine, "test eval")) testEval(engine.board);
}
