#include "search/SearchContext.h"

SearchContext searchContext;

namespace {

// The deadline falls this far inside the budget, to leave time for the answer.
constexpr int64_t DEADLINE_MARGIN_MS = 10;

}  // namespace

void SearchContext::startClock() {
    startMs = wallTimeMs();
    setDeadline();
    // A short budget reads the clock more often, so that it is not overrun by much.
    nodeCheckMask = budgetMs <= 1000 ? 255 : 4095;
}

void SearchContext::setDeadline() { deadline = wallClockUnits() + msToClockUnits(budgetMs - DEADLINE_MARGIN_MS); }

void SearchContext::clearRootMoveNodes() {
    for (int64_t& count : rootMoveNodes) count = 0;
}

void SearchContext::newGame() {
    evaluator.clearPawnHash();
    clearHistoryAndKillers();
}
