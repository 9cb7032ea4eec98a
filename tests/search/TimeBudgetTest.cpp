#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "search/SearchTestSupport.h"

namespace {

// A side with all its pieces, and one with bare kings, so the phase term runs from 16 to 0.
const char* const FULL_BOARD = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
const char* const BARE_KINGS = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";

class TimeBudgetTest : public ::testing::Test {
protected:
    void SetUp() override { searchtest::testEngine().newGame(); }
    void TearDown() override { searchtest::testEngine().newGame(); }

    int64_t budgetFor(const char* fen, int64_t whiteTime, int64_t whiteIncrement, int32_t movesToGo) {
        Engine& engine = searchtest::testEngine();
        engine.searchPosition = searchtest::fromFen(fen);
        engine.goMode = GO_CLOCK;
        engine.whiteTime = whiteTime;
        engine.whiteIncrement = whiteIncrement;
        engine.movesToGo = movesToGo;
        return engine.timeBudgetMs();
    }
};

TEST_F(TimeBudgetTest, DividesTheClockByTheMovesLeft) {
    const struct {
        const char* fen;
        int64_t time;
        int64_t increment;
        int32_t movesToGo;
        int64_t budget;
    } cases[] = {
        {FULL_BOARD, 180000, 0, 0, 180000 / 41},
        {BARE_KINGS, 180000, 0, 0, 180000 / 25},
        {FULL_BOARD, 45000, 0, 0, 45000 / 30},
        {FULL_BOARD, 30000, 0, 0, 30000 / 30},
        {FULL_BOARD, 29999, 0, 0, 29999 / 37},
        {FULL_BOARD, 59999, 0, 0, 59999 / 30},
        {FULL_BOARD, 60000, 0, 0, 60000 / 39},
        {BARE_KINGS, 10000, 0, 0, 10000 / 21},
        {FULL_BOARD, 999, 0, 0, 999 / 31},
        {FULL_BOARD, 899999, 0, 0, 899999 / 41},
        {FULL_BOARD, 900000, 0, 0, 900000 / 30},
        {FULL_BOARD, 45000, 700, 0, 700 + 45000 / 30},
        {FULL_BOARD, 10000, 100, 1, 9600},
        {FULL_BOARD, 100000, 0, 40, 2500},
        {FULL_BOARD, 100000, 50, 2, 50050},
    };
    for (const auto& clock : cases)
        EXPECT_EQ(budgetFor(clock.fen, clock.time, clock.increment, clock.movesToGo), clock.budget)
            << clock.time << " ms, moves to go " << clock.movesToGo;
}

// The increment comes only after the move: whatever the formula gives, 50 ms of the clock stay unspent.
TEST_F(TimeBudgetTest, NeverReachesTheClockLeft) {
    const struct {
        int64_t time;
        int64_t increment;
        int32_t movesToGo;
        int64_t budget;
    } cases[] = {
        {500, 1000, 0, 450},  {1000, 1000, 0, 950}, {50, 1000, 0, 0},   {101, 100, 0, 51},
        {200, 1000, 0, 150},  {1000, 0, 1, 950},    {100, 0, 1, 50},    {300, 500, 2, 250},
        {30, 0, 0, -20},      {0, 0, 0, -50},       {-500, 0, 0, -550}, {10000, 100, 0, 100 + 10000 / 37},
    };
    for (const auto& clock : cases)
        EXPECT_EQ(budgetFor(FULL_BOARD, clock.time, clock.increment, clock.movesToGo), clock.budget)
            << clock.time << " + " << clock.increment << " ms, moves to go " << clock.movesToGo;
}

TEST_F(TimeBudgetTest, ClockValuesBeyondAnyGameStayInsideSixtyFourBits) {
    const int64_t limit = int64_t{1} << 45;
    EXPECT_EQ(budgetFor(FULL_BOARD, INT64_MAX, INT64_MAX, 1), limit - 50);
    EXPECT_EQ(budgetFor(FULL_BOARD, INT64_MIN, INT64_MIN, 0), -limit - limit / 30);
    Engine& engine = searchtest::testEngine();
    engine.goMode = GO_MOVETIME;
    engine.moveTime = INT64_MAX;
    EXPECT_EQ(engine.timeBudgetMs(), limit);
    // The deadline arithmetic of such a budget stays in range too.
    searchContext.budgetMs = engine.timeBudgetMs();
    searchContext.setDeadline();
    EXPECT_GT(searchContext.deadline.load(), wallClockUnits());
}

TEST_F(TimeBudgetTest, UsesTheClockOfTheSideToMove) {
    Engine& engine = searchtest::testEngine();
    engine.searchPosition = searchtest::fromFen("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    engine.goMode = GO_CLOCK;
    engine.whiteTime = 100000;
    engine.whiteIncrement = 1000;
    engine.blackTime = 45000;
    engine.blackIncrement = 300;
    EXPECT_EQ(engine.timeBudgetMs(), 300 + 45000 / 30);
    engine.blackTime = 400;
    engine.blackIncrement = 1000;
    EXPECT_EQ(engine.timeBudgetMs(), 350);
}

TEST_F(TimeBudgetTest, MoveTimeIsTakenAsItIs) {
    Engine& engine = searchtest::testEngine();
    engine.goMode = GO_MOVETIME;
    engine.moveTime = 777;
    engine.whiteTime = 100000;
    engine.whiteIncrement = 5000;
    EXPECT_EQ(engine.timeBudgetMs(), 777);
}

TEST_F(TimeBudgetTest, PonderHitChargesThePonderingTime) {
    Engine& engine = searchtest::testEngine();
    // Two moves to go on 12 seconds: a budget of 6000 ms.
    engine.goMode = GO_CLOCK;
    engine.searchPosition = Board();
    engine.whiteTime = 12000;
    engine.movesToGo = 2;
    searchContext.depthLimited = true;
    searchContext.infinite = true;

    // A search that began in the future has spent less than 10 ms: 10 are charged.
    searchContext.startMs = wallTimeMs() + 100000;
    engine.ponderHit();
    EXPECT_FALSE(searchContext.depthLimited);
    EXPECT_FALSE(searchContext.infinite);
    EXPECT_EQ(searchContext.budgetMs, 5990);

    // Pondering for 4 seconds leaves 2 of the 6; the deadline falls 10 ms inside what is left.
    searchContext.startMs = wallTimeMs() - 4000;
    engine.ponderHit();
    const int64_t budget = searchContext.budgetMs;
    EXPECT_LE(budget, 2000);
    EXPECT_GT(budget, 1900);
    const int64_t deadlineFromNow = searchContext.deadline - wallClockUnits();
    EXPECT_LE(deadlineFromNow, (budget - 10) * 1000);
    EXPECT_GT(deadlineFromNow, (budget - 110) * 1000);

    // A clock nearly spent bounds what is left after the ponderhit too: 200 ms on it, 100 of them pondered.
    engine.movesToGo = 0;
    engine.whiteTime = 200;
    engine.whiteIncrement = 1000;
    searchContext.startMs = wallTimeMs() - 100;
    engine.ponderHit();
    EXPECT_LE(searchContext.budgetMs, 50);
    EXPECT_GT(searchContext.budgetMs, 0);

    // "go ponder" without clock times: the budget is negative and the deadline has passed.
    engine.goMode = GO_INFINITE;
    engine.whiteTime = engine.whiteIncrement = 0;
    searchContext.startMs = wallTimeMs();
    engine.ponderHit();
    EXPECT_LE(searchContext.budgetMs, -10);
    EXPECT_LT(searchContext.deadline, wallClockUnits());
}

TEST(SearchClock, StopTestReadsTheClockOnlyOnCheckedNodesOfTimedSearches) {
    Engine& engine = searchtest::testEngine();
    engine.stopSearchAndWait();
    engine.setStop(false);
    searchContext.deadline = wallClockUnits() - 1;
    searchContext.nodeCheckMask = 4095;
    searchContext.interruptible = true;
    const struct {
        bool depthLimited;
        bool infinite;
        int64_t nodes;
        bool stops;
    } cases[] = {
        {false, false, 4096, true}, {false, false, 4097, false}, {true, false, 4096, false}, {false, true, 0, false},
    };
    for (const auto& limits : cases) {
        searchContext.depthLimited = limits.depthLimited;
        searchContext.infinite = limits.infinite;
        searchContext.nodes = limits.nodes;
        EXPECT_EQ(searchContext.shouldStop(), limits.stops) << limits.nodes;
    }
    searchContext.nodeCheckMask = 255;
    searchContext.depthLimited = false;
    searchContext.infinite = false;
    searchContext.nodes = 256;
    EXPECT_TRUE(searchContext.shouldStop());
    // The stop flag ends every kind of search, on every node.
    engine.setStop(true);
    searchContext.depthLimited = true;
    searchContext.nodes = 1;
    EXPECT_TRUE(searchContext.shouldStop());
    // Until the first iteration is complete neither the stop flag nor the passed deadline counts.
    searchContext.interruptible = false;
    EXPECT_FALSE(searchContext.shouldStop());
    searchContext.depthLimited = false;
    searchContext.nodes = 4096;
    EXPECT_FALSE(searchContext.shouldStop());
    engine.setStop(false);
    searchContext.nodes = 0;
}

TEST(SearchClock, MillisecondsAndClockUnits) {
    EXPECT_EQ(msToClockUnits(1), 1000);
    EXPECT_EQ(msToClockUnits(5990), 5990000);
    EXPECT_EQ(msToClockUnits(-20), -20000);
    const int64_t units = wallClockUnits();
    const int64_t ms = wallTimeMs();
    EXPECT_GE(ms, units / 1000);
    EXPECT_GT(units, 0);
}

// A GUI's clock runs while the engine waits for the processor; the CPU clock does not.
TEST(SearchClock, SearchLimitsRunOnWallTime) {
    const int64_t wallBefore = wallTimeMs();
    const int64_t cpuBefore = cpuTimeMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_GE(wallTimeMs() - wallBefore, 60);
    EXPECT_LT(cpuTimeMs() - cpuBefore, 30);

    // So a deadline set now passes after its budget of waiting alone.
    searchtest::testEngine().stopSearchAndWait();
    searchContext.budgetMs = 40;
    searchContext.startClock();
    EXPECT_LT(wallClockUnits(), searchContext.deadline.load());
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
    EXPECT_GE(wallClockUnits(), searchContext.deadline.load());
}

}  // namespace
