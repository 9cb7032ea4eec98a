#include "search/Engine.h"

#include <algorithm>
#include <cstdlib>

#include "common/Output.h"
#include "common/StringUtil.h"
#include "search/SearchContext.h"

namespace {

Engine* engineInstance = nullptr;

// The deepest iteration of a search that has no depth limit of its own.
constexpr int32_t UNLIMITED_DEPTH = 80;

// Moves still to come, estimated from the remaining time: {base, upper (exclusive), lower (inclusive)}.
struct MovesLeftRow {
    int32_t base;
    int64_t upper;
    int64_t lower;
};
constexpr MovesLeftRow movesLeftByTime[] = {
    {25, 900000, 180000}, {23, 180000, 60000}, {21, 30000, 10000},
    {19, 10000, 5000},    {17, 5000, 1000},    {15, 1000, 0},
};
// Times that no row covers (30 to 60 seconds, 15 minutes and more, negative) divide by this.
constexpr int64_t DEFAULT_MOVES_LEFT = 30;
// Clock values beyond a thousand years mean nothing; bounding them keeps every product and sum
// of the budget and the deadline inside 64 bits, whatever number the GUI sent.
constexpr int64_t CLOCK_LIMIT_MS = int64_t{1} << 45;

int64_t boundedClock(int64_t ms) { return std::clamp(ms, -CLOCK_LIMIT_MS, CLOCK_LIMIT_MS); }
constexpr int64_t MINIMUM_PONDER_CHARGE_MS = 10;
// The increment is credited only after the move, so a budget is never allowed to reach this close to the
// clock left: with an increment about as large as the clock, the share formula alone loses on time.
constexpr int64_t CLOCK_RESERVE_MS = 50;

// The increment plus a share of the remaining time, by the moves to go or by the moves expected to be left.
int64_t shareOfClock(int64_t remaining, int64_t increment, int32_t movesToGo, int32_t phase) {
    if (movesToGo >= 2) return increment + remaining / movesToGo;
    if (movesToGo == 1) return increment + (remaining * 95) / 100;
    int64_t movesLeft = DEFAULT_MOVES_LEFT;
    for (const MovesLeftRow& row : movesLeftByTime) {
        if (row.lower <= remaining && remaining < row.upper) {
            // Fewer pieces, fewer moves left to play: the divisor shrinks with the phase.
            movesLeft = row.base + (MAX_PHASE - phase) / 2;
            break;
        }
    }
    return increment + remaining / movesLeft;
}

}  // namespace

Engine& Engine::instance() {
    if (engineInstance == nullptr) engineInstance = new Engine();
    return *engineInstance;
}

Engine::Engine() {
    // Clearing 128 MB would hold up the first "uciok", so the worker does it while the front end answers.
    if (!createHashTable(TranspositionTable::Contents::UNCLEARED)) std::exit(1);
    searchContext.engine = this;
    startWorkerThread();
    // Every later use of the table takes the worker's mutex first, and so waits for that clearing.
    workerStarted.wait(false);
}

void* Engine::workerThreadEntry(void* engine) {
    static_cast<Engine*>(engine)->workerLoop();
    return nullptr;
}

void Engine::startWorkerThread() {
    const int result = pthread_create(&workerThread, nullptr, workerThreadEntry, this);
    if (result != 0) {
        writeErrorLine("Failed to created new thread. pthread_create return code:  " + StringUtil::intToString(result));
        std::exit(1);
    }
}

void Engine::workerLoop() {
    std::unique_lock<std::mutex> lock(workerMutex);
    workerStarted.store(true);
    workerStarted.notify_one();
    hashTable->clear();
    tableReady.store(true);
    tableReady.notify_all();
    for (;;) {
        // The request is a flag under the mutex, so one made before the worker first waits is not lost.
        goCondition.wait(lock, [this] { return quit.load() || searchRequested; });
        if (quit.load()) return;
        searchRequested = false;
        hashNewSearch();
        // The moves are made on a copy of the copy: "ponderhit" reads searchPosition while the search runs.
        Board position(searchPosition);
        lock.unlock();
        searchContext.think(position);
        lock.lock();
        setSearching(false);
        searchDoneCondition.notify_all();
    }
}

void Engine::setSearchLimits() {
    SearchContext& context = searchContext;
    switch (goMode) {
    case GO_DEPTH:
    case GO_MOVESTOGO:
        // Moves to go without clock times give no time to divide: the depth limits the search instead.
        context.depthLimited = true;
        context.infinite = ponder;
        // A depth below 1 would run no iteration and play a move that was never searched.
        context.maxDepth = std::max(depth, 1);
        break;
    case GO_CLOCK:
    case GO_MOVETIME:
        context.depthLimited = false;
        context.infinite = ponder;
        context.budgetMs = timeBudgetMs();
        context.maxDepth = UNLIMITED_DEPTH;
        break;
    case GO_INFINITE:
    case GO_SEARCHMOVES:
        context.depthLimited = false;
        context.infinite = true;
        context.maxDepth = UNLIMITED_DEPTH;
        break;
    }
}

void Engine::startSearch() {
    finishSearch();
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        // The flags are set here, not by the worker, so a "stop" right after this call ends the search.
        setStop(false);
        setSearching(true);
        // So are the search's own position, its limits and its start time: a "position" sent during the
        // search changes only the next one, and a "ponderhit" that comes before the worker wakes finds the
        // search it belongs to and measures its budget from this search's start.
        searchPosition = board;
        setSearchLimits();
        searchContext.startClock();
        searchRequested = true;
    }
    goCondition.notify_one();
}

void Engine::stopSearchAndWait() { endSearch(true); }

void Engine::finishSearch() { endSearch(false); }

void Engine::endSearch(bool stopAnySearch) {
    std::unique_lock<std::mutex> lock(workerMutex);
    if (!searching.load()) return;
    // A search without a limit of its own would never end by itself.
    if (stopAnySearch || searchContext.infinite.load()) {
        setStop(true);
        releaseCondition.notify_all();
    }
    searchDoneCondition.wait(lock, [this] { return !searching.load(); });
}

void Engine::waitForSearchDone() {
    std::unique_lock<std::mutex> lock(workerMutex);
    searchDoneCondition.wait(lock, [this] { return !searching.load(); });
}

void Engine::handleStopCommand() {
    std::lock_guard<std::mutex> lock(workerMutex);
    if (!searching.load()) return;
    setStop(true);
    releaseCondition.notify_all();
}

void Engine::holdBestMoveWhileInfinite() {
    std::unique_lock<std::mutex> lock(workerMutex);
    releaseCondition.wait(lock, [this] { return stop.load() || !searchContext.infinite.load(); });
}

void Engine::shutdown() {
    stopSearchAndWait();
    {
        std::lock_guard<std::mutex> lock(workerMutex);
        setQuit();
    }
    goCondition.notify_one();
    // Joined before the table goes, so no search can touch it afterwards.
    pthread_join(workerThread, nullptr);
    deleteHashTable();
}

void Engine::newGame() {
    finishSearch();
    board.setStartPosition();
    clearHashTable();
    depth = DEFAULT_DEPTH;
    goMode = GO_CLOCK;
    whiteTime = whiteIncrement = blackTime = blackIncrement = 0;
    movesToGo = 0;
    moveTime = 0;
    ponder = false;
    searchContext.newGame();
}

int64_t Engine::timeBudgetMs() const {
    if (goMode == GO_MOVETIME) return boundedClock(moveTime);
    const bool white = searchPosition.sideToMove == WHITE;
    const int64_t remaining = boundedClock(white ? whiteTime : blackTime);
    const int64_t increment = boundedClock(white ? whiteIncrement : blackIncrement);
    return std::min(shareOfClock(remaining, increment, movesToGo, searchPosition.phase), remaining - CLOCK_RESERVE_MS);
}

void Engine::ponderHit() {
    SearchContext& context = searchContext;
    if (isPonderingOnItsOwnLimit()) {
        // The predicted move was played, so the limit of the go line stands as the go set it: a depth is searched
        // to its end, a move time runs from the go with its whole budget for the stop rules. Only the wait for the
        // ponderhit ends.
        context.infinite = false;
    } else {
        const int64_t elapsed = context.searchTimeMs();
        context.depthLimited = false;
        context.infinite = false;
        // The time spent pondering counts against the move.
        context.budgetMs = timeBudgetMs() - std::max(MINIMUM_PONDER_CHARGE_MS, elapsed);
        context.setDeadline();
    }
    std::lock_guard<std::mutex> lock(workerMutex);
    releaseCondition.notify_all();
}

// Only a pondering search has both: a depth or a move time of its own, and no end before its ponderhit.
bool Engine::isPonderingOnItsOwnLimit() const {
    return searching.load() && searchContext.infinite.load() &&
           (searchContext.depthLimited.load() || goMode == GO_MOVETIME);
}

bool Engine::createHashTable(TranspositionTable::Contents contents) {
    hashTable = new TranspositionTable(defaultHashTableName, static_cast<uint64_t>(hashSizeMb), contents);
    if (hashTable->isAllocated()) return true;
    deleteHashTable();
    return false;
}

void Engine::deleteHashTable() {
    delete hashTable;
    hashTable = nullptr;
}

void Engine::clearHashTable() {
    finishSearch();
    hashTable->clear();
}

int64_t Engine::resizeHashTable(int64_t requestedMb) {
    finishSearch();
    const int64_t previousMb = hashSizeMb;
    deleteHashTable();
    hashSizeMb = requestedMb;
    if (createHashTable()) return hashSizeMb;
    // The old size was held a moment ago, so it or a half of it can be had again.
    for (int64_t size = requestedMb > previousMb ? previousMb : requestedMb / 2; size >= 1; size /= 2) {
        hashSizeMb = size;
        if (createHashTable()) return hashSizeMb;
    }
    std::exit(1);
}
