#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "board/Board.h"
#include "common/StringUtil.h"
#include "e2e/Legality.h"
#include "e2e/UciSession.h"

namespace {

using TimedSearch = UciSession;
using StringUtil::intToString;

// A quiet middlegame, as the GUI sends it with either side to move.
std::string middlegame(char side) {
    return std::string("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 ") + side + " - - 0 8";
}

void expectLegalInFen(const std::string& fen, const std::string& bestMoveLine) {
    Board board;
    ASSERT_TRUE(board.setFen(fen)) << fen;
    EXPECT_TRUE(isLegalMoveText(board, parseBestMove(bestMoveLine).move)) << bestMoveLine << " in " << fen;
}

// The increment is credited after the move, so a clock nearly spent must be kept even when the increment is large.
TEST_F(TimedSearch, NoSearchTakesLongerThanTheClockLeft) {
    const struct {
        int64_t time;
        int64_t increment;
    } clocks[] = {{500, 1000}, {1000, 1000}, {50, 1000}, {200, 1000}, {101, 100}, {300, 300}};
    for (const char side : {'w', 'b'}) {
        for (const auto& clock : clocks) {
            const std::string time = intToString(clock.time);
            const std::string increment = intToString(clock.increment);
            engine.send("position fen " + middlegame(side));
            const int64_t started = nowMs();
            const std::vector<std::string> lines = searchOutput(
                "go wtime " + time + " btime " + time + " winc " + increment + " binc " + increment, 5000);
            const int64_t used = nowMs() - started;
            ASSERT_FALSE(lines.empty()) << side << " " << time << "+" << increment;
            EXPECT_LT(used, clock.time) << side << " to move, " << time << " ms + " << increment;
            expectLegalInFen(middlegame(side), lines.back());
        }
    }
}

// The GUI's clock runs from the ponderhit, with what the "go ponder" line gave.
TEST_F(TimedSearch, PonderhitKeepsTheClockItWasGiven) {
    for (const char side : {'w', 'b'}) {
        engine.send("position fen " + middlegame(side));
        engine.send("go ponder wtime 200 btime 200 winc 1000 binc 1000");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        engine.send("ponderhit");
        const int64_t hit = nowMs();
        const std::vector<std::string> lines = engine.readUntil("bestmove", 5000);
        ASSERT_FALSE(lines.empty()) << side;
        EXPECT_LT(nowMs() - hit, 200) << side;
        expectLegalInFen(middlegame(side), lines.back());
    }
}

// Clients that fix the depth or the time per move send that limit beside the word ponder, in either order;
// a ponderhit right behind the go must leave the limit as the go line gave it.
TEST_F(TimedSearch, EarlyPonderhitKeepsTheLimitOfTheGoLine) {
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
        engine.send("position fen " + middlegame('w'));
        const int64_t started = nowMs();
        engine.send(c.go);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        engine.send("ponderhit");
        const std::vector<std::string> lines = engine.readUntil("bestmove", 60000);
        const int64_t answered = nowMs() - started;
        ASSERT_FALSE(lines.empty()) << c.go;
        expectLegalInFen(middlegame('w'), lines.back());
        if (c.depth > 0) {
            EXPECT_TRUE(anyStartsWith(lines, "info depth " + intToString(c.depth) + " score ")) << c.go;
            EXPECT_EQ(deepestIteration(lines), c.depth) << c.go;
        } else {
            // The stop rules may end it somewhat earlier, never within the first few iterations.
            EXPECT_GT(answered, c.moveTime / 2) << c.go;
            EXPECT_LT(answered, c.moveTime + 500) << c.go;
        }
    }
}

// The milliseconds from sending the go line to the bestmove, with a ponderhit after hitAfterMs when it is not negative.
int64_t answerTime(EngineProcess& engine, const std::string& go, int64_t hitAfterMs) {
    const int64_t started = nowMs();
    engine.send(go);
    if (hitAfterMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(hitAfterMs));
        engine.send("ponderhit");
    }
    EXPECT_FALSE(engine.readUntil("bestmove", 30000).empty()) << go;
    return nowMs() - started;
}

// No stop rule acts before half of the move time has passed since the go. With two and a half times the time of
// depth 13 as the move time, and the ponderhit at 30 % of it, iteration 13 ends after the ponderhit and well
// before half of the move time: where the pondering time was counted twice, its stop rules ended the search there.
TEST_F(TimedSearch, PonderedMoveTimeEndsNoEarlierThanUnpondered) {
    // Each search from an empty table, so that all three run alike.
    const auto searchTime = [this](const std::string& go, int64_t hitAfterMs) {
        reply("ucinewgame");
        engine.send("position fen N2k3r/pp3ppp/2n5/8/3Pp2b/1P2Pb2/PBP2RqP/R1Q1K3 w Q - 3 19");
        return answerTime(engine, go, hitAfterMs);
    };
    const int64_t moveTime = searchTime("go depth 13", -1) * 5 / 2;
    const std::string limit = "movetime " + intToString(moveTime);
    const int64_t unpondered = searchTime("go " + limit, -1);
    const int64_t pondered = searchTime("go ponder " + limit, moveTime * 3 / 10);
    EXPECT_GE(pondered * 3, unpondered) << limit;
    EXPECT_GT(pondered, moveTime / 2) << limit;
    EXPECT_LT(pondered, moveTime + 500) << limit;
}

// A pondering search plays nothing before its ponderhit, even when its own limit is long met; after the
// ponderhit a met limit, or a clock whose budget is spent, answers at once.
TEST_F(TimedSearch, LatePonderhitIsAnsweredAtOnce) {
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
        engine.send("position fen " + middlegame('w'));
        engine.send(c.go);
        const std::vector<std::string> pondering = engine.readFor(400);
        EXPECT_FALSE(anyStartsWith(pondering, "bestmove")) << c.go << " answered before its ponderhit";
        const int64_t hit = nowMs();
        engine.send("ponderhit");
        std::vector<std::string> lines = engine.readUntil("bestmove", 5000);
        ASSERT_FALSE(lines.empty()) << c.go;
        EXPECT_LT(nowMs() - hit, 1000) << c.go;
        expectLegalInFen(middlegame('w'), lines.back());
        lines.insert(lines.begin(), pondering.begin(), pondering.end());
        if (c.depth > 0) {
            EXPECT_EQ(deepestIteration(lines), c.depth) << c.go;
        }
    }
}

// A bare "go ponder" sets no limit of its own, so its ponderhit budgets it on the clock of the last "go" that gave
// one, until "ucinewgame" clears that clock.
TEST_F(TimedSearch, BarePonderPlaysOnTheLastClockUntilANewGame) {
    engine.send("position startpos");
    engine.send("go wtime 80000 btime 80000 movestogo 40");
    engine.send("stop");
    ASSERT_FALSE(engine.readUntil("bestmove", 10000).empty());
    for (const bool newGame : {false, true}) {
        if (newGame) reply("ucinewgame");
        engine.send("position startpos moves e2e4");
        const int64_t answered = answerTime(engine, "go ponder", 100);
        if (newGame) {
            EXPECT_LT(answered, 1100);
        } else {
            // 2000 ms for the move, the pondering charged to it: no stop rule acts in the first 950 ms after the go.
            EXPECT_GT(answered, 600);
        }
    }
}

// A client that keeps the clock sends only that of the side to move; the other counts as 0.
TEST_F(TimedSearch, OneClockGivenIsAClockSearch) {
    const struct {
        const char* position;
        const char* go;
        const char* moves;
    } cases[] = {
        {"position startpos", "go wtime 10000", ""},
        {"position startpos moves e2e4", "go btime 10000", "e2e4"},
    };
    for (const auto& c : cases) {
        engine.send(c.position);
        const std::vector<std::string> lines = searchOutput(c.go, 5000);
        ASSERT_FALSE(lines.empty()) << c.go;
        // A bare go would stop after depth 1; a third of a second on the clock goes far deeper.
        EXPECT_GT(deepestIteration(lines), 4) << c.go;
        Board board;
        ASSERT_TRUE(board.setStartPositionWithMoves(c.moves));
        EXPECT_TRUE(isLegalMoveText(board, parseBestMove(lines.back()).move)) << lines.back();
    }
}

struct ScoreLine {
    int32_t depth = 0;
    std::string score;  // "cp N" or "mate N", with its bound word
    std::string firstMove;
};

// The "info depth D score ..." lines of a search, in order.
std::vector<ScoreLine> scoreLines(const std::vector<std::string>& lines) {
    std::vector<ScoreLine> scores;
    for (const std::string& line : lines) {
        const size_t scoreAt = line.find(" score ");
        if (!startsWith(line, "info depth ") || scoreAt == std::string::npos) continue;
        ScoreLine score;
        score.depth = StringUtil::toInt(line.substr(11));
        score.score = line.substr(scoreAt + 7, line.find(" time ") - scoreAt - 7);
        const size_t moveAt = line.find(" pv ") + 4;
        score.firstMove = line.substr(moveAt, line.find(' ', moveAt) - moveAt);
        scores.push_back(score);
    }
    return scores;
}

// A stopped iteration's children return 0: none of that may reach the GUI, and the last line is the result played.
// The sign is that of every real score of the position for the side to move.
void expectOnlyResultsOfCompletedWork(const std::vector<std::string>& lines, int32_t sign, const std::string& what) {
    const std::vector<ScoreLine> scores = scoreLines(lines);
    ASSERT_GE(scores.size(), 2u) << what;
    for (const ScoreLine& line : scores) {
        ASSERT_TRUE(startsWith(line.score, "cp ")) << what << ": " << line.score;
        // Some hundreds of centipawns, where a score of a stopped child would be near 0.
        EXPECT_GT(sign * StringUtil::toInt(line.score.substr(3)), 300)
            << what << ", depth " << line.depth << ": " << line.score;
    }
    const ScoreLine& final = scores.back();
    const auto result = std::find_if(scores.rbegin() + 1, scores.rend(), [&](const ScoreLine& line) {
        return line.depth == final.depth && line.score.find("bound") == std::string::npos;
    });
    ASSERT_NE(result, scores.rend()) << what << ": no exact line at depth " << final.depth;
    EXPECT_EQ(result->score, final.score) << what;
    EXPECT_EQ(result->firstMove, final.firstMove) << what;
    EXPECT_EQ(final.firstMove, parseBestMove(lines.back()).move) << what;
    // The iteration reported last is the last one completed: at most the stopped one after it was begun.
    for (const ScoreLine& line : scores) EXPECT_LE(line.depth, final.depth + 1) << what;
}

// Winning, a stopped child's 0 falls below the window and is dropped; losing, it lies above the window and
// fails high: both report paths must hold it back.
TEST_F(TimedSearch, StoppedSearchesReportOnlyCompletedIterations) {
    const struct {
        const char* fen;
        int32_t sign;
    } lopsided[] = {
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 1},   // White a queen up, to move
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/1NBQKBNR b Kkq - 0 1", 1},    // Black a rook up, to move
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR w KQkq - 0 1", -1},  // White a queen down, to move
        {"rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", -1},  // Black a queen down, to move
    };
    for (const auto& [fen, sign] : lopsided) {
        reply("ucinewgame");
        for (const int32_t moveTime : {60, 150, 300, 500}) {
            engine.send(std::string("position fen ") + fen);
            const std::string go = "go movetime " + intToString(moveTime);
            const std::vector<std::string> lines = searchOutput(go, 5000);
            ASSERT_FALSE(lines.empty()) << go;
            expectOnlyResultsOfCompletedWork(lines, sign, std::string(fen) + ", " + go);
        }
        for (const int32_t stopAfter : {80, 250, 450}) {
            engine.send(std::string("position fen ") + fen);
            engine.send("go infinite");
            std::this_thread::sleep_for(std::chrono::milliseconds(stopAfter));
            engine.send("stop");
            const std::vector<std::string> lines = engine.readUntil("bestmove", 5000);
            ASSERT_FALSE(lines.empty()) << fen;
            expectOnlyResultsOfCompletedWork(lines, sign, std::string(fen) + ", stop after " + intToString(stopAfter));
        }
    }
}

bool isEndOfPassLine(const std::string& line) {
    return startsWith(line, "info depth ") && line.find(" nodes ") != std::string::npos &&
           line.find(" score ") == std::string::npos;
}

int32_t currentMoveNumber(const std::string& line) {
    const size_t at = line.find(" currmovenumber ");
    return at == std::string::npos ? 0 : StringUtil::toInt(line.substr(at + 16));
}

// After 1.5 s the root reports each move it takes up and each pass it ends. Once stopped it only unwinds, and a
// line of that would announce an iteration the bestmove does not come from.
TEST_F(TimedSearch, StoppedRootReportsNothingOfTheIterationItCut) {
    Board board;
    ASSERT_TRUE(board.setFen(middlegame('w')));
    const int32_t rootMoves = static_cast<int32_t>(legalMoveTexts(board).size());
    engine.send("position fen " + middlegame('w'));
    engine.send("go infinite");
    const int64_t started = nowMs();
    std::string line;
    // Stopped right behind a current-move line with three more moves to go in the pass: the line of a move or two
    // searched quickly may be on its way, the end of the pass cannot be.
    while (engine.readLine(line, 10000) && !(nowMs() - started >= 2000 && startsWith(line, "info currmove ") &&
                                             currentMoveNumber(line) <= rootMoves - 3)) {
    }
    ASSERT_TRUE(startsWith(line, "info currmove ")) << line;
    engine.send("stop");
    const std::vector<std::string> afterStop = engine.readUntil("bestmove", 5000);
    ASSERT_GE(afterStop.size(), 4u);
    int32_t currentMoveLines = 0;
    for (const std::string& later : afterStop) {
        if (startsWith(later, "info currmove ")) ++currentMoveLines;
        EXPECT_FALSE(isEndOfPassLine(later)) << later;
    }
    EXPECT_LE(currentMoveLines, 2);

    // Stopped by its clock: the final lines do not follow the end of a pass deeper than they report.
    engine.send("position fen " + middlegame('b'));
    const std::vector<std::string> timed = searchOutput("go movetime 2300", 10000);
    ASSERT_GE(timed.size(), 5u);
    const std::string& finalLine = timed[timed.size() - 4];
    const std::string& beforeFinal = timed[timed.size() - 5];
    ASSERT_TRUE(startsWith(finalLine, "info depth ")) << finalLine;
    if (isEndOfPassLine(beforeFinal)) {
        EXPECT_LE(StringUtil::toInt(beforeFinal.substr(11)), StringUtil::toInt(finalLine.substr(11))) << beforeFinal;
    }
}

}  // namespace
