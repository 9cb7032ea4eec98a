/*
 * Drives a running engine through its command line protocol and checks both what it answers and
 * how soon. A typical test sends a position, starts a search, collects the output up to the
 * "bestmove" line and replays the same moves on a local Board to judge that line's move. The
 * engine keeps its position, depth and hash table from one command to the next, so the order of
 * the lines sent matters, and some tests rely on what an earlier line left behind. Upper time
 * bounds leave slack for the pipe and a busy machine.
 */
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

using SearchCommands = UciSession;

// The best move is legal in the position, and the ponder move legal after it.
void expectLegalBestMove(const std::string& moves, const std::string& line) {
    // The move list is separated by blanks, and an empty one means the start position. A failed
    // ASSERT leaves only this helper, so the calling test carries on with its next statement.
    Board board;
    ASSERT_TRUE(board.setStartPositionWithMoves(moves));
    const BestMove best = parseBestMove(line);
    ASSERT_TRUE(isLegalMoveText(board, best.move)) << line << " after [" << moves << "]";
    // The ponder move belongs to the other side, so it can be judged only after the best move has
    // been played on the board.
    if (!best.ponder.empty()) {
        ASSERT_TRUE(board.playMoves(best.move));
        EXPECT_TRUE(isLegalMoveText(board, best.ponder)) << line << " after [" << moves << "]";
    }
}

TEST_F(SearchCommands, WholeGameOnTheClockPlaysLegalMovesInTime) {
    // Has to equal the winc and binc written into the go line below, or the test's clock drifts
    // from the one the engine is told about.
    const int64_t increment = 30;
    // Index 0 is White's clock and index 1 Black's, matching ply % 2 because the game begins at
    // the start position.
    int64_t clock[2] = {3000, 3000};
    std::string moves;
    Board board;
    reply("ucinewgame");
    for (int32_t ply = 0; ply < 80; ++ply) {
        // Rebuilding the board from the whole list at each ply keeps it in step with the position
        // sent to the engine. Mate, stalemate or a draw ends the game before ply 80.
        ASSERT_TRUE(board.setStartPositionWithMoves(moves));
        if (legalMoveTexts(board).empty() || board.isDraw()) break;
        engine.send("position startpos moves " + moves);
        const int32_t side = ply % 2;
        const int64_t started = nowMs();
        const std::vector<std::string> lines =
            searchOutput("go wtime " + StringUtil::intToString(clock[0]) + " btime " +
                         StringUtil::intToString(clock[1]) + " winc 30 binc 30", 10000);
        ASSERT_FALSE(lines.empty()) << "no bestmove at ply " << ply;
        // The increment is credited only after the check, so a move must fit in the time left
        // before it. With 3000 ms left and 120 ms used, the clock passes at 2880 and goes on at
        // 2910.
        clock[side] -= nowMs() - started;
        ASSERT_GT(clock[side], 0) << "lost on time at ply " << ply;
        clock[side] += increment;
        // Must come before the move is appended, since the move is judged in the position it was
        // chosen for. The blank added afterwards separates it from the next one.
        expectLegalBestMove(moves, lines.back());
        moves += parseBestMove(lines.back()).move + " ";
    }
}

TEST_F(SearchCommands, GoDepthReportsEveryIterationAndALegalMove) {
    engine.send("position startpos moves e2e4 c7c5");
    const std::vector<std::string> lines = searchOutput("go depth 5");
    ASSERT_FALSE(lines.empty());
    for (int32_t depth = 1; depth <= 5; ++depth)
        EXPECT_TRUE(anyStartsWith(lines, "info depth " + StringUtil::intToString(depth) + " seldepth ")) << depth;
    // The blank after the number keeps the prefix to depth 6 itself, so no two-digit depth could
    // match it.
    EXPECT_FALSE(anyStartsWith(lines, "info depth 6 "));
    EXPECT_TRUE(anyStartsWith(lines, "info nodes "));
    expectLegalBestMove("e2e4 c7c5", lines.back());
}

// A depth below 1 would leave no searched move to play: it is searched as depth 1, pondering or not.
TEST_F(SearchCommands, DepthBelowOneSearchesDepthOne) {
    const std::string position = "position startpos moves e2e4 c7c5";
    // This run gives the reference line for the rows below. Each of them also starts with
    // "ucinewgame", so that results left by an earlier search can't change the move.
    reply("ucinewgame");
    engine.send(position);
    const std::vector<std::string> depthOne = searchOutput("go depth 1");
    ASSERT_FALSE(depthOne.empty());
    // "go movestogo" without a clock searches to the depth set last, so its row first sets a depth of 0.
    struct Row {
        std::string depthSetter;
        std::string go;
    };
    // The rows cover zero, a negative depth, a missing number, and the word ponder on either side
    // of the limit.
    const std::vector<Row> rows = {{"", "go depth 0"},        {"", "go depth -3"},       {"", "go depth"},
                                   {"", "go ponder depth 0"}, {"", "go depth 0 ponder"}, {"go depth 0", "go movestogo 5"}};
    for (const Row& row : rows) {
        reply("ucinewgame");
        engine.send(position);
        if (!row.depthSetter.empty()) {
            ASSERT_FALSE(searchOutput(row.depthSetter).empty()) << row.depthSetter;
            // The checked search starts from an empty table, as in the other rows.
            reply("setoption name Clear Hash");
        }
        // Sent without waiting for the answer, because a pondering row holds its bestmove until
        // the ponderhit on the next line.
        engine.send(row.go);
        if (row.go.find(" ponder") != std::string::npos) engine.send("ponderhit");
        const std::vector<std::string> lines = engine.readUntil("bestmove", 10000);
        ASSERT_FALSE(lines.empty()) << row.go;
        EXPECT_TRUE(anyStartsWith(lines, "info depth 1 score ")) << row.go;
        EXPECT_EQ(deepestIteration(lines), 1) << row.go;
        // Compares the whole line, so the ponder move has to agree with the reference as well as
        // the best move.
        EXPECT_EQ(lines.back(), depthOne.back()) << row.go;
    }
}

TEST_F(SearchCommands, MoveTimeIsKept) {
    engine.send("position startpos");
    const int64_t started = nowMs();
    const std::vector<std::string> lines = searchOutput("go movetime 400", 5000);
    ASSERT_FALSE(lines.empty());
    // Only lateness is checked: 400 ms are asked for and 500 ms allowed on top. An earlier answer
    // passes.
    EXPECT_LT(nowMs() - started, 400 + 500);
    expectLegalBestMove("", lines.back());
    // The speed is per millisecond of the search, not per whole second.
    bool sawSpeed = false;
    for (const std::string& line : lines) {
        if (!startsWith(line, "info nodes ")) continue;
        std::istringstream words(line);
        std::string word;
        int64_t nodes = 0;
        int64_t time = 0;
        int64_t speed = 0;
        // Reads the line by position: two words, the node count, a label, the time in
        // milliseconds, a label, the speed.
        words >> word >> word >> nodes >> word >> time >> word >> speed;
        // For example, 50000 nodes in 125 ms must read 400000. A search of 0 ms counts as 1 ms,
        // which avoids a division by zero.
        EXPECT_EQ(speed, nodes * 1000 / std::max<int64_t>(1, time)) << line;
        sawSpeed = true;
    }
    // Without this the test would pass when no "info nodes" line was printed at all.
    EXPECT_TRUE(sawSpeed);
}

// However little time is left, the move played comes from a completed first iteration.
TEST_F(SearchCommands, TinyTimeLimitsStillPlayASearchedMove) {
    for (const char* go : {"go movetime 1", "go movetime 10", "go wtime 150 btime 150", "go wtime 30 btime 30"}) {
        // Black's queen on d5 is undefended and White's queen can take it, so even a one-ply
        // search has a clear answer. Any other move suggests that no iteration was completed.
        engine.send("position fen 4k3/8/8/3q4/8/8/3Q4/4K3 w - - 0 1");
        const std::vector<std::string> lines = searchOutput(go, 5000);
        ASSERT_FALSE(lines.empty()) << go;
        EXPECT_EQ(parseBestMove(lines.back()).move, "d2d5") << go;
    }
}

// Scripts pipe their commands without waiting for each bestmove.
TEST_F(SearchCommands, CommandsAfterALimitedSearchWaitForItsBestMove) {
    for (const char* next : {"position startpos moves e2e4", "go depth 2", "ucinewgame", "setoption name Clear Hash",
                             "setoption name Hash value 32", "perft 2", "test eval"}) {
        // Everything goes out in one block, so the next command is already waiting while the depth
        // 8 search runs.
        engine.sendRaw(std::string("position startpos\ngo depth 8\n") + next + "\n");
        const std::vector<std::string> lines = engine.readUntil("bestmove", 60000);
        ASSERT_FALSE(lines.empty()) << next;
        EXPECT_EQ(deepestIteration(lines), 8) << "cut short by " << next;
        EXPECT_TRUE(anyStartsWith(lines, "info depth 8 score ")) << "cut short by " << next;
        // A second go produces its own bestmove. It has to be consumed here, or the next round
        // would take it for the answer to its depth 8 search.
        if (startsWith(next, "go ")) {
            ASSERT_FALSE(engine.readUntil("bestmove", 60000).empty()) << next;
        }
        // The readyok marks the end of whatever the queued command printed, so the next round
        // begins with no leftover output.
        engine.send("isready");
        ASSERT_FALSE(engine.readUntil("readyok", 60000).empty()) << next;
    }
    engine.sendRaw(
        "position startpos\ngo depth 9\nposition startpos moves e2e4\ngo depth 9\nposition startpos moves d2d4\n"
        "go depth 9\n");
    // The answers must come in the order of the searches. White is to move in the first position
    // and Black in the other two, so a first answer swapped with a later one would be illegal.
    for (const char* moves : {"", "e2e4", "d2d4"}) {
        const std::vector<std::string> lines = engine.readUntil("bestmove", 60000);
        ASSERT_FALSE(lines.empty()) << moves;
        EXPECT_TRUE(anyStartsWith(lines, "info depth 9 score ")) << moves;
        expectLegalBestMove(moves, lines.back());
    }
}

// Searches that would never end by themselves are stopped by the next command, as before.
TEST_F(SearchCommands, CommandsAfterAnUnlimitedSearchStopItAtOnce) {
    // The pondering rows count as unlimited even with a clock or a depth, because no ponderhit is
    // sent to release their answer.
    for (const char* search : {"go infinite", "go ponder", "go wtime 100000 btime 100000 ponder", "go searchmoves e2e4",
                               "go depth 20 ponder"}) {
        engine.sendRaw(std::string("position startpos\n") + search + "\nposition startpos moves e2e4\ngo depth 1\n");
        const int64_t started = nowMs();
        int32_t bestMoves = 0;
        std::string line;
        // Two answers are due, one from the stopped search and one from the depth 1 search. The
        // 5000 ms limit applies to each line, while the check below bounds the whole wait.
        while (bestMoves < 2 && engine.readLine(line, 5000))
            if (startsWith(line, "bestmove ")) ++bestMoves;
        EXPECT_EQ(bestMoves, 2) << search;
        EXPECT_LT(nowMs() - started, 2000) << search;
    }
}

// A search keeps the position it was handed: a "position" behind it takes effect at once for the next "go",
// and the commands behind that act at once too.
TEST_F(SearchCommands, PositionDuringASearchHoldsUpNothingBehindIt) {
    // The depth and the ten minutes of move time are far beyond what the test waits for, so a
    // bestmove before "stop" means something cut the search short.
    for (const char* search : {"go depth 30", "go movetime 600000", "go infinite"}) {
        engine.send("position startpos");
        engine.send(search);
        // Gives the search time to get under way, so that the position arrives in the middle of
        // it.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        engine.send("position startpos moves e2e4");
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        const int64_t asked = nowMs();
        engine.send("isready");
        const std::vector<std::string> ready = engine.readUntil("readyok", 5000);
        ASSERT_FALSE(ready.empty()) << search;
        EXPECT_LT(nowMs() - asked, 1000) << search;
        EXPECT_FALSE(anyStartsWith(ready, "bestmove")) << search << " was ended by the position";
        const int64_t stopped = nowMs();
        engine.send("stop");
        const std::vector<std::string> rest = engine.readUntil("bestmove", 5000);
        ASSERT_FALSE(rest.empty()) << search;
        EXPECT_LT(nowMs() - stopped, 1000) << search;
        // The stopped search must answer for the start position, where White moves. Had it picked
        // up the new position, it would offer a Black move and fail here.
        expectLegalBestMove("", rest.back());
        const std::vector<std::string> next = searchOutput("go depth 3");
        ASSERT_FALSE(next.empty()) << search;
        // No position is sent again before this go, so a legal Black reply shows that the one
        // received during the search was kept.
        expectLegalBestMove("e2e4", next.back());
    }
    engine.send("position startpos");
    engine.send("go depth 30");
    engine.send("position startpos moves e2e4");
    // Quitting in the middle of a deep search, with a new position already taken, must still end
    // the process promptly with status 0.
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(3000), 0);
}

TEST_F(SearchCommands, InfiniteSearchAnswersIsreadyAndWaitsForStop) {
    engine.send("position startpos moves d2d4");
    engine.send("go infinite");
    // Returns only after 500 ms without a line, so the wait grows while the search keeps
    // reporting.
    const std::vector<std::string> early = engine.readAvailable(500);
    EXPECT_FALSE(anyStartsWith(early, "bestmove"));
    engine.send("isready");
    const std::vector<std::string> ready = engine.readUntil("readyok", 1000);
    ASSERT_FALSE(ready.empty()) << "isready not answered during the search";
    EXPECT_FALSE(anyStartsWith(ready, "bestmove"));
    engine.send("stop");
    const std::vector<std::string> rest = engine.readUntil("bestmove", 2000);
    ASSERT_FALSE(rest.empty()) << "no bestmove after stop";
    expectLegalBestMove("d2d4", rest.back());
}

TEST_F(SearchCommands, InfiniteSearchThatReachesItsEndHoldsItsBestMove) {
    // White mates in one, for example with f7g7, so the search may run out of useful work early.
    // The answer must still wait for "stop".
    engine.send("position fen 7k/5Q2/6K1/8/8/8/8/8 w - - 0 1");
    engine.send("go infinite");
    EXPECT_FALSE(anyStartsWith(engine.readAvailable(800), "bestmove"));
    engine.send("stop");
    const std::vector<std::string> rest = engine.readUntil("bestmove", 2000);
    ASSERT_FALSE(rest.empty());
}

// An opponent who premoves makes the GUI send "ponderhit" right behind its "go ponder".
TEST_F(SearchCommands, PonderhitRightBehindGoPonderIsNeverLost) {
    const std::string go = "go ponder wtime 3000 btime 3000";
    // The outcome depends on timing, so the exchange is repeated. Even rounds deliver both lines
    // in one write and odd rounds in two.
    for (int32_t round = 0; round < 20; ++round) {
        engine.send("position startpos moves e2e4");
        if (round % 2 == 0) {
            engine.sendRaw(go + "\nponderhit\n");
        } else {
            engine.send(go);
            engine.send("ponderhit");
        }
        // If the ponderhit were lost, the search would go on pondering without an answer, and this
        // read would time out and return nothing.
        const std::vector<std::string> lines = engine.readUntil("bestmove", 3000);
        ASSERT_FALSE(lines.empty()) << "ponderhit lost in round " << round;
        expectLegalBestMove("e2e4", lines.back());
    }
}

TEST_F(SearchCommands, PonderThenPonderhitOrStop) {
    engine.send("position startpos moves e2e4 e7e5");
    engine.send("go ponder wtime 2000 btime 2000 winc 0 binc 0");
    EXPECT_FALSE(anyStartsWith(engine.readAvailable(300), "bestmove"));
    engine.send("ponderhit");
    const std::vector<std::string> afterHit = engine.readUntil("bestmove", 3000);
    ASSERT_FALSE(afterHit.empty()) << "no bestmove after ponderhit";
    expectLegalBestMove("e2e4 e7e5", afterHit.back());

    // The position from the start of the test still holds, so this second search is judged against
    // the same move list.
    engine.send("go ponder wtime 2000 btime 2000");
    EXPECT_FALSE(anyStartsWith(engine.readAvailable(300), "bestmove"));
    engine.send("stop");
    const std::vector<std::string> afterStop = engine.readUntil("bestmove", 2000);
    ASSERT_FALSE(afterStop.empty()) << "no bestmove after stop";
    expectLegalBestMove("e2e4 e7e5", afterStop.back());
}

TEST_F(SearchCommands, NewGameResetsTheSearchLimits) {
    engine.send("position startpos");
    // Leaves 3 as the engine's depth. The go handler sets only the mode and the move count for "go
    // movestogo", so the next search inherits that depth.
    ASSERT_FALSE(searchOutput("go depth 3").empty());
    // Without clock times "go movestogo" searches to the engine's depth.
    EXPECT_EQ(deepestIteration(searchOutput("go movestogo 10")), 3);
    // Starting a new game replaces the inherited 3 with the engine's initial depth, which the next
    // check expects to be 5.
    reply("ucinewgame");
    EXPECT_EQ(deepestIteration(searchOutput("go movestogo 10")), 5);
}

TEST_F(SearchCommands, HashOptionsKeepTheEngineWorking) {
    // No output means the table got exactly the size asked for, since the handler reports a size
    // that differs.
    EXPECT_TRUE(reply("setoption name Hash value 64").empty());
    EXPECT_TRUE(reply("setoption name Clear Hash").empty());
    // Option names are compared exactly, so the lower case "hash" matches no option and is passed
    // over in silence.
    EXPECT_TRUE(reply("setoption name hash value 8").empty());
    // Text that isn't a number is brought into the allowed range with a single notice. A second
    // line would mean the table ended up with yet another size.
    const std::vector<std::string> clamped = reply("setoption name Hash value abc");
    ASSERT_EQ(clamped.size(), 1u);
    EXPECT_TRUE(startsWith(clamped[0], "info string ")) << clamped[0];
    // The reply announces the default and not the current value, so it still says 128 after the
    // changes above.
    engine.send("uci");
    EXPECT_TRUE(anyStartsWith(engine.readUntil("uciok"), "option name Hash type spin default 128 min 1 max 4096"));
    engine.send("position startpos");
    const std::vector<std::string> lines = searchOutput("go depth 4");
    ASSERT_FALSE(lines.empty());
    expectLegalBestMove("", lines.back());
}

TEST_F(SearchCommands, RefusedPositionsAreReportedAndChangeNothing) {
    // Gives the engine a known position before the refused ones. The first FEN below lacks a white
    // king, and the move list breaks at e1e3, which also drops the legal-looking g1f3 behind it.
    engine.send("position startpos moves e2e4");
    const struct {
        std::string command;
        std::string report;
    } cases[] = {
        {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQ1BNR w kq - 0 1", "info string FEN refused: "},
        {"position fen garbage", "info string FEN refused: "},
        {"position startpos moves e2e4 e7e5 e1e3 g1f3", "info string move list cut short: "},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> lines = reply(c.command);
        ASSERT_EQ(lines.size(), 1u) << c.command;
        EXPECT_TRUE(startsWith(lines[0], c.report)) << lines[0];
    }
    // The cut list kept the moves before the bad token.
    const std::vector<std::string> lines = searchOutput("go depth 2");
    ASSERT_FALSE(lines.empty());
    expectLegalBestMove("e2e4 e7e5", lines.back());
}

TEST_F(SearchCommands, PerftCountsThroughTheCommand) {
    const struct {
        std::string position;
        int32_t depth;
        std::string count;
    } cases[] = {
        {"position startpos", 4, "197281"},
        {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, "97862"},
        {"position fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, "43238"},
        {"position fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, "9467"},
        {"position fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, "62379"},
        {"position fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, "89890"},
    };
    for (const auto& c : cases) {
        engine.send(c.position);
        // The position isn't sent again for the second run, so an equal count also shows that
        // counting left the board as it was.
        for (int repeat = 0; repeat < 2; ++repeat) {
            const std::vector<std::string> lines = reply("perft " + StringUtil::intToString(c.depth));
            ASSERT_EQ(lines.size(), 4u) << c.position;
            EXPECT_EQ(lines[0], "info Executing perft...");
            EXPECT_EQ(lines[1], "Node count: " + c.count) << c.position;
            EXPECT_TRUE(startsWith(lines[2], "Time: "));
            EXPECT_EQ(lines[3], "info Finished perft: " + c.count) << c.position;
        }
    }
    // With no depth or a negative one, the position itself is the single leaf, and the node count
    // and time lines are left out.
    EXPECT_EQ(reply("perft"), (std::vector<std::string>{"info Executing perft...", "info Finished perft: 1"}));
    EXPECT_EQ(reply("perft -1"), (std::vector<std::string>{"info Executing perft...", "info Finished perft: 1"}));
}

TEST_F(SearchCommands, MatedAndStalematedPositionsHaveNoBestMove) {
    // White is checkmated in the first position and Black is stalemated in the second. Both must
    // still get a bestmove line, or a client would wait for it in vain.
    for (const char* fen : {"rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3", "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1"}) {
        engine.send(std::string("position fen ") + fen);
        const std::vector<std::string> lines = searchOutput("go depth 3");
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "bestmove (none)") << fen;
    }
}

}  // namespace
