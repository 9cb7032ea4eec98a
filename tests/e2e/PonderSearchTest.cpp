#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "e2e/Legality.h"
#include "e2e/UciSession.h"

namespace {

using PonderSearch = UciSession;

const std::string MIDDLEGAME = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";

void expectLegalInMiddlegame(const std::string& bestMoveLine) {
    Board board;
    ASSERT_TRUE(board.setFen(MIDDLEGAME));
    EXPECT_TRUE(isLegalMoveText(board, parseBestMove(bestMoveLine).move)) << bestMoveLine;
}

bool anyStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
    for (const std::string& line : lines)
        if (startsWith(line, prefix)) return true;
    return false;
}

// Clients that fix the depth or the time per move send that limit beside the word ponder, in either order;
// a ponderhit right behind the go must leave the limit as the go line gave it.
TEST_F(PonderSearch, EarlyPonderhitKeepsTheLimitOfTheGoLine) {
    const struct {
        const char* go;
        int32_t depth;     // the depth the search must complete and not pass, or 0
        int64_t moveTime;  // the move time counted from the go, or 0
    } cases[] = {
        {"go ponder depth 9", 9, 0},
        {"go depth 9 ponder", 9, 0},
        {"go ponder movetime 500", 0, 500},
        {"go movetime 500 ponder", 0, 500},
    };
    for (const auto& c : cases) {
        engine.send("position fen " + MIDDLEGAME);
        const int64_t started = nowMs();
        engine.send(c.go);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.send("ponderhit");
        const std::vector<std::string> lines = engine.readUntil("bestmove", 60000);
        const int64_t answered = nowMs() - started;
        ASSERT_FALSE(lines.empty()) << c.go;
        expectLegalInMiddlegame(lines.back());
        if (c.depth > 0) {
            EXPECT_TRUE(anyStartsWith(lines, "info depth " + StringUtil::intToString(c.depth) + " score ")) << c.go;
            EXPECT_EQ(deepestIteration(lines), c.depth) << c.go;
        } else {
            // The stop rules may end it somewhat earlier, never within the first few iterations.
            EXPECT_GT(answered, c.moveTime / 2) << c.go;
            EXPECT_LT(answered, c.moveTime + 500) << c.go;
        }
    }
}

// A pondering search plays nothing before its ponderhit, even when its own limit is long met; after the
// ponderhit a met limit, or a clock whose budget is spent, answers at once.
TEST_F(PonderSearch, LatePonderhitIsAnsweredAtOnce) {
    const struct {
        const char* go;
        int32_t depth;  // the depth the search ends with, or 0 for any
    } cases[] = {
        {"go ponder depth 5", 5},
        {"go depth 5 ponder", 5},
        {"go ponder movetime 200", 0},
        {"go ponder", 0},
        {"go ponder wtime 1000 btime 1000", 0},
    };
    for (const auto& c : cases) {
        engine.send("position fen " + MIDDLEGAME);
        engine.send(c.go);
        const std::vector<std::string> pondering = engine.readFor(400);
        EXPECT_FALSE(anyStartsWith(pondering, "bestmove")) << c.go << " answered before its ponderhit";
        const int64_t hit = nowMs();
        engine.send("ponderhit");
        std::vector<std::string> lines = engine.readUntil("bestmove", 5000);
        ASSERT_FALSE(lines.empty()) << c.go;
        EXPECT_LT(nowMs() - hit, 1000) << c.go;
        expectLegalInMiddlegame(lines.back());
        lines.insert(lines.begin(), pondering.begin(), pondering.end());
        if (c.depth > 0) {
            EXPECT_EQ(deepestIteration(lines), c.depth) << c.go;
        }
    }
}

}  // namespace
