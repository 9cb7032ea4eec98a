#pragma once

#include <atomic>
#include <cstdint>
#include <optional>

#include "board/Move.h"
#include "board/MoveIterator.h"
#include "common/Limits.h"
#include "eval/Evaluator.h"
#include "search/TranspositionTable.h"

class Board;
class Engine;
struct PvLine;

constexpr int32_t MAX_PLY = 100;
constexpr int32_t KILLER_PLIES = MAX_PLY + 1;
// Nodes at this ply or deeper return their static evaluation.
constexpr int32_t PLY_LIMIT = 99;
constexpr int32_t ITERATION_RECORDS = 100;

// The record handed down the search for one node.
struct SearchNode {
    bool nullAllowed = false;
    Move move;
    bool excluded = false;
};

// The process's CPU time in milliseconds: the clock of the benchmark's total and of perft.
int64_t cpuTimeMs();
// The CPU clock in microseconds.
int64_t cpuClockUnits();
// Wall time in milliseconds, as GUIs and tournament managers count a clock: every limit of a
// search and the time of its info lines. A CPU clock would let a search that shares its
// processor overrun its time.
int64_t wallTimeMs();
// The wall clock in microseconds, the unit in which deadlines are held.
int64_t wallClockUnits();
int64_t msToClockUnits(int64_t ms);

// The state of the one search: limits, clocks, counters and move-ordering memory.
class SearchContext {
public:
    int32_t maxDepth = 80;
    bool outputEnabled = true;
    // The atomic fields are those that "ponderhit" reads or rewrites on the main thread during a search.
    std::atomic<int64_t> budgetMs{0};
    // Wall time at which the running or last search was started.
    std::atomic<int64_t> startMs{0};
    // CPU time the last search took, which the benchmark adds up.
    int64_t elapsedMs = 0;
    std::atomic<bool> depthLimited{false};
    std::atomic<bool> infinite{false};
    int64_t nodes = 0;
    std::atomic<int64_t> deadline{0};
    MoveIterator rootMoves;
    Move killers[KILLER_PLIES][2];
    int64_t rootMoveNodes[MAX_MOVES] = {};
    int32_t history[13][65] = {};
    Evaluator evaluator;
    Engine* engine = nullptr;
    Move noMove;
    int32_t selDepth = 0;
    int32_t aspirationDelta = 0;
    uint64_t nodeCheckMask = 4095;
    // False until the first iteration is complete: neither the clock nor "stop" may end a search
    // before it has a searched move to play.
    bool interruptible = false;

    SearchContext() = default;

    // Defined inline in search/Engine.h, beside the stop flag it reads.
    bool shouldStop() const;
    // The start time, the deadline and the clock-reading rate of a search under the limits just set.
    void startClock();
    // Wall milliseconds since the running search was started.
    int64_t searchTimeMs() const { return wallTimeMs() - startMs; }
    void setDeadline();
    Evaluator* evaluatorPointer() { return &evaluator; }
    static bool isMateScore(int32_t score) { return score < -MATE_BOUND || score > MATE_BOUND; }

    void clearHistoryAndKillers();
    void clearRootMoveNodes();
    void newGame();

    void updateKillers(const Board& board, Move move, int32_t ply);
    void updateHistory(const Board& board, const Move& move, int32_t depth);

    void think(Board& board);
    void iterativeDeepening(Board& board);
    int32_t searchRoot(Board& board, int32_t& alpha, int32_t& beta, int32_t depth, PvLine& pv);
    int32_t searchPv(Board& board, SearchNode& node, int32_t alpha, int32_t beta, int32_t depth, int32_t ply);
    int32_t searchNonPv(Board& board, SearchNode& node, int32_t beta, int32_t depth, int32_t ply);
    // Whether no move but the hash move reaches near the entry's lower bound: then the hash move is extended.
    bool hashMoveIsSingular(Board& board, const HashEntry& entry, const Move& hashMove, int32_t depth, int32_t ply);
    int32_t quiescence(Board& board, SearchNode& node, int32_t alpha, int32_t beta, int32_t qdepth, int32_t ply,
                       bool pv);

    void keepLegalRootMoves(Board& board, MoveIterator& list);
    void scoreRootMoves(Board& board, MoveIterator& list);
    // The stop rules of a timed search after a completed iteration; may forget the easy move.
    bool iterationEndsSearch(int32_t depth, const int32_t* scoreAt, const int64_t* timeAt, Move& easyMove,
                             const Move& bestMove) const;
    // Empty when the prediction is no finite 64-bit number (a zero time or budget, or far beyond the budget).
    static std::optional<int64_t> predictNextIterationMs(const int64_t* timeAt, int64_t budget, int32_t n);

    void extendPvFromHash(Board& board, PvLine& pv);
    void printInfo(const PvLine& pv, int32_t score, int64_t timeMs, int32_t hashfull, int32_t depth, int32_t selectiveDepth,
                   int32_t alpha, int32_t beta);
    void printBestMove(const Move& best, const Move& ponder);
    // The score lines of a new best or failing-high root move, unless the search has been stopped.
    void reportRootScore(const PvLine& pv, int32_t score, int32_t depth, int32_t alpha, int32_t beta);

    int64_t perft(Board& board, int32_t depth, int32_t ply);
};

extern SearchContext searchContext;
