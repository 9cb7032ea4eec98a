#pragma once

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "board/Board.h"
#include "search/SearchContext.h"
#include "search/TranspositionTable.h"

enum GoMode : int32_t {
    GO_CLOCK = 0,
    GO_DEPTH = 1,
    GO_MOVESTOGO = 2,
    GO_MOVETIME = 3,
    GO_SEARCHMOVES = 4,
    GO_INFINITE = 5
};

constexpr int64_t DEFAULT_HASH_MB = 128;
constexpr int32_t DEFAULT_DEPTH = 5;

// The game position, the limits of the last "go", the table, and the one worker
// thread on which every search runs. The main thread drives it; searches never overlap.
class Engine {
public:
    static Engine& instance();

    Board board;
    GoMode goMode = GO_CLOCK;
    // From a start request until that search's bestmove is out.
    std::atomic<bool> searching{false};
    std::atomic<bool> stop{false};
    std::atomic<bool> quit{false};
    int64_t hashSizeMb = DEFAULT_HASH_MB;
    int32_t threadCount = 1;
    int64_t whiteTime = 0;
    int64_t whiteIncrement = 0;
    int64_t blackTime = 0;
    int64_t blackIncrement = 0;
    int32_t depth = DEFAULT_DEPTH;
    int32_t movesToGo = 0;
    int64_t moveTime = 0;
    bool ponder = false;
    TranspositionTable* hashTable = nullptr;
    // The position handed to the running or last search; board may change meanwhile.
    Board searchPosition;

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Hands a copy of the board and the limits to the worker, after the search still running has finished.
    void startSearch();
    // Ends a running or requested search and returns once its bestmove is out; does nothing when idle.
    void stopSearchAndWait();
    // Returns once no search runs: one with a limit of its own (depth, move time, clock) is awaited,
    // one without (infinite, pondering) is stopped first, so that nothing waits forever.
    void finishSearch();
    // Returns once the search started last has finished.
    void waitForSearchDone();
    // "stop" and "quit": raises the stop flag of a search and releases a bestmove held back for it.
    void handleStopCommand();
    // A finished infinite or pondering search keeps its bestmove back until "stop" or "ponderhit".
    void holdBestMoveWhileInfinite();
    // Returns once the start-up work of the worker is done, so that "readyok" means ready.
    void waitUntilReady() const { tableReady.wait(false); }
    // Stops a search, ends the worker and frees the table.
    void shutdown();
    // "ucinewgame": the start position, an empty table, the default limits and fresh move-ordering memory.
    void newGame();
    // Turns a pondering search into one on its clock, charging it the time already spent; a pondering depth or
    // move-time search keeps its limit as the go set it instead.
    void ponderHit();
    // The time for the coming move of searchPosition, never closer to the clock left than a safety reserve.
    int64_t timeBudgetMs() const;

    void setStop(bool value) { stop.store(value); }
    void setSearching(bool value) { searching.store(value); }
    void setQuit() { quit.store(true); }

    void clearHashTable();
    void hashNewSearch() { hashTable->newSearch(); }
    // Replaces the table by one of the requested size, or of the largest size that can be had; returns the size in use.
    int64_t resizeHashTable(int64_t requestedMb);

private:
    Engine();

    // False, with the message written and no table, when the block could not be had.
    bool createHashTable(TranspositionTable::Contents contents = TranspositionTable::Contents::CLEARED);
    void deleteHashTable();
    void startWorkerThread();
    void workerLoop();
    void setSearchLimits();
    // A search started by "go ponder depth N", "go ponder movetime T" (or "go movestogo" with ponder) that no
    // "ponderhit" has reached yet.
    bool isPonderingOnItsOwnLimit() const;
    // Returns once no search runs; a search without a limit, or any when asked, is stopped first.
    void endSearch(bool stopAnySearch);
    static void* workerThreadEntry(void* engine);

    std::mutex workerMutex;
    std::condition_variable goCondition;
    std::condition_variable searchDoneCondition;
    std::condition_variable releaseCondition;
    bool searchRequested = false;
    // Set once the worker holds the mutex at its start, before it clears the first table.
    std::atomic<bool> workerStarted{false};
    // Set once that first table is cleared.
    std::atomic<bool> tableReady{false};
    pthread_t workerThread{};
};

// The stop test of every search node, defined here beside the stop flag it reads so that the searches inline it.
inline bool SearchContext::shouldStop() const {
    if (!interruptible) return false;
    // Depth-limited, infinite and pondering searches end only by their depth or a "stop".
    if (depthLimited.load(std::memory_order_relaxed) || infinite.load(std::memory_order_relaxed))
        return engine->stop.load(std::memory_order_relaxed);
    if ((static_cast<uint64_t>(nodes) & nodeCheckMask) == 0 && wallClockUnits() >= deadline.load(std::memory_order_relaxed))
        return true;
    return engine->stop.load(std::memory_order_relaxed);
}
