#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "search/SearchTestSupport.h"

namespace {

using searchtest::countLinesStartingWith;
using searchtest::fromFen;
using searchtest::legalMoveFromText;

const char* const OPENING = "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
const char* const CHECKMATED = "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1";

// Runs the engine as the front end does, with every line the worker writes collected.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.newGame();
        searchContext.outputEnabled = true;
        setOutputCapture(&output);
    }
    void TearDown() override {
        engine.stopSearchAndWait();
        setOutputCapture(nullptr);
        engine.newGame();
    }

    // As the "go" handler does: nothing a search reads is written while one runs.
    void go(const char* fen, GoMode mode, int32_t depth = DEFAULT_DEPTH, bool ponder = false) {
        engine.stopSearchAndWait();
        engine.board = fromFen(fen);
        engine.goMode = mode;
        engine.depth = depth;
        engine.ponder = ponder;
        engine.startSearch();
    }

    Engine& engine = searchtest::testEngine();
    std::string output;
};

bool bestMoveIsLegal(const std::string& output, const char* fen) {
    Board board = fromFen(fen);
    return !legalMoveFromText(board, searchtest::resultOf(output).bestMove).isNone();
}

TEST_F(EngineTest, WaitReturnsAfterASearchThatEndsAtOnce) {
    go(CHECKMATED, GO_DEPTH, 1);
    engine.waitForSearchDone();
    EXPECT_FALSE(engine.searching);
    EXPECT_EQ(output, "bestmove (none)\n");
}

TEST_F(EngineTest, StopRightAfterGoEndsThatSearch) {
    for (int32_t round = 0; round < 20; ++round) {
        go(OPENING, GO_INFINITE);
        engine.handleStopCommand();
        engine.waitForSearchDone();
    }
    EXPECT_EQ(countLinesStartingWith(output, "bestmove "), 20);
    EXPECT_TRUE(bestMoveIsLegal(output, OPENING)) << output;
}

TEST_F(EngineTest, StartDuringAnInfiniteSearchStopsItFirst) {
    go(OPENING, GO_INFINITE);
    engine.startSearch();
    engine.stopSearchAndWait();
    EXPECT_EQ(countLinesStartingWith(output, "bestmove "), 2);
    EXPECT_TRUE(bestMoveIsLegal(output, OPENING)) << output;
}

TEST_F(EngineTest, StartDuringALimitedSearchWaitsForItsEnd) {
    go(OPENING, GO_DEPTH, 8);
    // As a second piped "go" does: the first search is not cut short.
    engine.startSearch();
    engine.waitForSearchDone();
    const std::vector<std::string> lines = searchtest::linesOf(output);
    int32_t completed = 0;
    bool reachedDepth = false;
    for (const std::string& line : lines) {
        if (line.rfind("info depth 8 score ", 0) == 0) reachedDepth = true;
        if (line.rfind("bestmove ", 0) != 0) continue;
        if (reachedDepth) ++completed;
        reachedDepth = false;
    }
    EXPECT_EQ(completed, 2) << output;
}

// The GUI may send "ponderhit" before the worker has even woken for the pondering search.
TEST_F(EngineTest, PonderhitRightAfterGoPutsThatSearchOnItsClock) {
    engine.whiteTime = engine.blackTime = 45000;
    // An earlier search, started well before the pondering one.
    go(OPENING, GO_DEPTH, 1);
    engine.waitForSearchDone();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (int32_t round = 0; round < 20; ++round) {
        go(OPENING, GO_CLOCK, DEFAULT_DEPTH, true);
        engine.ponderHit();
        EXPECT_FALSE(searchContext.infinite);
        EXPECT_FALSE(searchContext.depthLimited);
        // 45000 / 30 ms, charged from this search's own start.
        EXPECT_LE(searchContext.budgetMs, 1500 - 10);
        EXPECT_GT(searchContext.budgetMs, 1500 - 200);
        engine.handleStopCommand();
        engine.waitForSearchDone();
    }
    EXPECT_EQ(countLinesStartingWith(output, "bestmove "), 21);
}

// "position" may change the board while a search runs; the ponderhit budget is still that of the searched side.
TEST_F(EngineTest, PonderhitBudgetComesFromTheSearchedPosition) {
    engine.whiteTime = 45000;
    engine.blackTime = 3000;
    go(OPENING, GO_CLOCK, DEFAULT_DEPTH, true);
    engine.board = fromFen(CHECKMATED);
    engine.ponderHit();
    // White's 45000 / 30 ms, charged from the search's start; Black's clock would give about 150.
    EXPECT_LE(searchContext.budgetMs, 1500 - 10);
    EXPECT_GT(searchContext.budgetMs, 1500 - 200);
    engine.waitForSearchDone();
    EXPECT_TRUE(bestMoveIsLegal(output, OPENING)) << output;
}

TEST_F(EngineTest, FinishedPonderSearchHoldsItsBestMoveUntilPonderhit) {
    engine.moveTime = 1000;
    go(CHECKMATED, GO_MOVETIME, DEFAULT_DEPTH, true);
    // Without a legal move all 80 iterations are long over by now; only the held bestmove keeps it searching.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(engine.searching);
    engine.ponderHit();
    engine.waitForSearchDone();
    EXPECT_EQ(output, "bestmove (none)\n");
}

// The deepest iteration that reported a score.
int32_t deepestScoredDepth(const std::string& output) {
    int32_t deepest = 0;
    for (const std::string& line : searchtest::linesOf(output))
        if (line.rfind("info depth ", 0) == 0 && line.find(" score ") != std::string::npos)
            deepest = std::max(deepest, std::atoi(line.c_str() + 11));
    return deepest;
}

// A depth the client asked for outlives the ponderhit; a depth search that was not pondering goes on the
// clock as any search does on a ponderhit, here a spent one.
TEST_F(EngineTest, PonderhitKeepsTheDepthOfAPonderingDepthSearchOnly) {
    const struct {
        GoMode mode;
        int32_t depth;
        bool ponder;
        bool depthKept;
    } cases[] = {{GO_DEPTH, 6, true, true}, {GO_MOVESTOGO, 6, true, true}, {GO_DEPTH, 30, false, false}};
    for (const auto& c : cases) {
        output.clear();
        go(OPENING, c.mode, c.depth, c.ponder);
        engine.ponderHit();
        engine.waitForSearchDone();
        const int32_t reached = deepestScoredDepth(output);
        if (c.depthKept)
            EXPECT_EQ(reached, c.depth) << c.mode;
        else
            EXPECT_LT(reached, c.depth) << c.mode;
        EXPECT_GE(reached, 1) << c.mode;
        EXPECT_TRUE(bestMoveIsLegal(output, OPENING)) << output;
    }
}

// A move time counts from the go whenever the ponderhit comes: the budget the stop rules read and the deadline
// stay those the search was started with, which are those of the same search unpondered.
TEST_F(EngineTest, PonderhitKeepsTheMoveTimeOfAPonderingMoveTimeSearch) {
    const int64_t moveTime = 300;
    engine.moveTime = moveTime;
    go(OPENING, GO_MOVETIME);
    const int64_t unponderedDeadlineAfterStart = searchContext.deadline - searchContext.startMs * 1000;
    EXPECT_EQ(searchContext.budgetMs, moveTime);
    engine.waitForSearchDone();
    // In the go's write, early, past half of the move time, after it.
    for (const int64_t hitAfterMs : {int64_t{-1}, int64_t{20}, int64_t{160}, int64_t{400}}) {
        output.clear();
        go(OPENING, GO_MOVETIME, DEFAULT_DEPTH, true);
        if (hitAfterMs >= 0) std::this_thread::sleep_for(std::chrono::milliseconds(hitAfterMs));
        EXPECT_TRUE(engine.searching) << hitAfterMs;
        const int64_t deadline = searchContext.deadline;
        const int64_t deadlineAfterStart = deadline - searchContext.startMs * 1000;
        engine.ponderHit();
        EXPECT_EQ(searchContext.budgetMs, moveTime) << hitAfterMs;
        EXPECT_EQ(searchContext.deadline, deadline) << hitAfterMs;
        // Apart from the truncation of the start time to milliseconds and the moment between two clock readings.
        EXPECT_NEAR(deadlineAfterStart, unponderedDeadlineAfterStart, 5000) << hitAfterMs;
        engine.waitForSearchDone();
        // No stop rule acts before half of the move time, nor the deadline before its end.
        EXPECT_GT(searchContext.searchTimeMs(), moveTime / 2) << hitAfterMs;
        EXPECT_TRUE(bestMoveIsLegal(output, OPENING)) << output;
    }
}

// Pondering to a depth that is already complete: the bestmove waits for the ponderhit and then comes at once.
TEST_F(EngineTest, FinishedPonderingDepthSearchAnswersItsPonderhit) {
    go(OPENING, GO_DEPTH, 3, true);
    // Depth 3 is long complete by now; only the held bestmove keeps the search running.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(engine.searching);
    engine.ponderHit();
    engine.waitForSearchDone();
    EXPECT_GT(countLinesStartingWith(output, "info depth 3 score "), 0) << output;
    EXPECT_EQ(countLinesStartingWith(output, "info depth 4"), 0);
    EXPECT_TRUE(bestMoveIsLegal(output, OPENING)) << output;
}

TEST_F(EngineTest, FinishedInfiniteSearchHoldsItsBestMoveUntilStop) {
    go(CHECKMATED, GO_INFINITE);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(engine.searching);
    engine.handleStopCommand();
    engine.waitForSearchDone();
    EXPECT_EQ(output, "bestmove (none)\n");
}

TEST_F(EngineTest, EachGoModeSetsFreshLimits) {
    go(CHECKMATED, GO_DEPTH, 3);
    engine.waitForSearchDone();
    EXPECT_TRUE(searchContext.depthLimited);
    EXPECT_EQ(searchContext.maxDepth, 3);

    engine.whiteTime = engine.blackTime = 45000;
    go(CHECKMATED, GO_CLOCK);
    engine.waitForSearchDone();
    EXPECT_FALSE(searchContext.depthLimited);
    EXPECT_FALSE(searchContext.infinite);
    EXPECT_EQ(searchContext.maxDepth, 80);
    EXPECT_EQ(searchContext.budgetMs, 1500);

    // Moves to go without a clock: a depth-limited search to the engine's depth.
    go(CHECKMATED, GO_MOVESTOGO, 4);
    engine.waitForSearchDone();
    EXPECT_TRUE(searchContext.depthLimited);
    EXPECT_EQ(searchContext.maxDepth, 4);

    // "go searchmoves" is analysis: it runs until stopped.
    go(CHECKMATED, GO_SEARCHMOVES, 4);
    engine.handleStopCommand();
    engine.waitForSearchDone();
    EXPECT_FALSE(searchContext.depthLimited);
    EXPECT_TRUE(searchContext.infinite);
    EXPECT_EQ(searchContext.maxDepth, 80);
}

TEST_F(EngineTest, NewGameResetsTheLimitsAndKeepsTheOptions) {
    engine.goMode = GO_MOVETIME;
    engine.depth = 12;
    engine.whiteTime = engine.whiteIncrement = engine.blackTime = engine.blackIncrement = 5;
    engine.movesToGo = 7;
    engine.moveTime = 9;
    engine.ponder = true;
    engine.threadCount = 3;
    engine.board = fromFen(OPENING);
    engine.newGame();
    EXPECT_EQ(engine.goMode, GO_CLOCK);
    EXPECT_EQ(engine.depth, 5);
    EXPECT_EQ(engine.whiteTime + engine.whiteIncrement + engine.blackTime + engine.blackIncrement, 0);
    EXPECT_EQ(engine.movesToGo, 0);
    EXPECT_EQ(engine.moveTime, 0);
    EXPECT_FALSE(engine.ponder);
    EXPECT_EQ(engine.threadCount, 3);
    EXPECT_EQ(engine.board.key, Board().key);
    engine.threadCount = 1;
}

TEST_F(EngineTest, ResizedTableServesTheNextSearch) {
    EXPECT_EQ(engine.resizeHashTable(8), 8);
    EXPECT_EQ(engine.hashSizeMb, 8);
    EXPECT_EQ(engine.hashTable->bucketCount(), uint64_t{1} << 17);
    go(OPENING, GO_DEPTH, 3);
    engine.waitForSearchDone();
    EXPECT_TRUE(bestMoveIsLegal(output, OPENING));
    EXPECT_EQ(engine.resizeHashTable(searchtest::TEST_TABLE_MB), searchtest::TEST_TABLE_MB);
}

TEST_F(EngineTest, ResizeBeyondMemoryFallsBackToTheOldSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator ends the process on such a request instead of refusing it";
#endif
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(engine.resizeHashTable(int64_t{1} << 43), searchtest::TEST_TABLE_MB);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.rfind("Failed to allocate memory for transposition table: ", 0), 0u) << errors;
    EXPECT_EQ(engine.hashSizeMb, searchtest::TEST_TABLE_MB);
    go(OPENING, GO_DEPTH, 2);
    engine.waitForSearchDone();
    EXPECT_TRUE(bestMoveIsLegal(output, OPENING));
}

// The start-up and the shutdown need an engine of their own, so each runs in a fresh process.
class EngineLifetimeTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(EngineLifetimeTest, GoRightAfterStartUpIsSearched) {
    EXPECT_EXIT(
        {
            std::string captured;
            setOutputCapture(&captured);
            Engine& engine = Engine::instance();
            engine.goMode = GO_DEPTH;
            engine.depth = 1;
            engine.startSearch();
            engine.waitForSearchDone();
            setOutputCapture(nullptr);
            std::exit(countLinesStartingWith(captured, "bestmove ") == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(EngineLifetimeTest, ShutdownDuringAnInfiniteSearchEndsCleanly) {
    EXPECT_EXIT(
        {
            std::string captured;
            setOutputCapture(&captured);
            Engine& engine = Engine::instance();
            engine.goMode = GO_INFINITE;
            engine.startSearch();
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            engine.handleStopCommand();
            engine.shutdown();
            setOutputCapture(nullptr);
            std::exit(engine.hashTable == nullptr && countLinesStartingWith(captured, "bestmove ") == 1 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
