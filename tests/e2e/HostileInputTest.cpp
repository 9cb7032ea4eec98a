/*
 * Sends the running engine malformed lines, floods of commands and sudden ends of input. After
 * input that should be survived, a shared check asks for readyok and for a legal move in a known
 * position. The last two tests instead interrupt a search and expect a prompt exit with status 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "e2e/Legality.h"
#include "e2e/UciSession.h"

namespace {

using HostileInput = UciSession;

// After any input the engine still answers "isready" and plays a legal move.
void expectStillPlaying(EngineProcess& engine, const std::string& what) {
    // Ends a search that the tested input may have started. Waiting for readyok then also discards
    // the output printed before it.
    engine.send("stop");
    engine.send("isready");
    ASSERT_FALSE(engine.readUntil("readyok", 20000).empty()) << "no readyok after " << what;
    engine.send("position startpos moves e2e4");
    engine.send("go depth 3");
    // A bestmove from an earlier search may still arrive, so one counts only after a depth 3 line
    // has been seen.
    bool sawDepthThree = false;
    std::string line;
    while (engine.readLine(line, 20000)) {
        if (startsWith(line, "info depth 3 ")) sawDepthThree = true;
        if (sawDepthThree && startsWith(line, "bestmove ")) {
            Board board;
            ASSERT_TRUE(board.setStartPositionWithMoves("e2e4"));
            EXPECT_TRUE(isLegalMoveText(board, parseBestMove(line).move)) << line << " after " << what;
            return;
        }
    }
    FAIL() << "no bestmove after " << what;
}

TEST_F(HostileInput, MalformedCommandsLeaveTheEngineWorking) {
    // Both overlong lines carry 1048576 repeated characters. The string with a zero byte inside is
    // given its length of 10, because construction from the literal alone would stop after "go".
    const std::vector<std::string> cases = {
        std::string(1 << 20, 'x'),
        "position startpos moves " + std::string(1 << 20, 'e'),
        std::string("go\0depth 3", 10),
        "\xff\xfe\x80 position \x01",
        "go wtime -5",
        "go movetime",
        "go depth -3",
        "go depth 999999999999",
        "go wtime 99999999999999999999 btime 5",
        "go movestogo -7 wtime 1000",
        "position fen garbage",
        "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/8 w KQkq - 0 1",
        "position fen 8/8/8/8/8/8/8/8 w - - 0 1",
        "position fen 4k3/8/8/8/8/8/8/4K2R b K - 0 1 moves",
        "position fen 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - z9 0 1",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 0 99999999",
        "position fen 4k3/8/8/8/8/8/8/4K3 w - - 5000 1",
        "position startpos moves e2e5",
        "position startpos moves e2",
        "position startpos moves e2e4e5e6e7e8e9",
        "position startpos moves z9z9",
        "setoption name Hash value -1",
        "setoption name Hash value 99999999999",
        "setoption name Hash value abc",
        "setoption name",
        "setoption",
        "perft -1",
        "perft 100",
        "ponderhit",
        "stop",
        "test",
        "test nothing",
    };
    // One engine takes all the cases in turn, so whatever state a line leaves behind is carried
    // into the next. The label is cut to 60 characters to keep the huge lines out of failure
    // messages.
    for (const std::string& line : cases) {
        engine.send(line);
        expectStillPlaying(engine, line.substr(0, 60));
    }
}

TEST_F(HostileInput, CarriageReturnLineEnds) {
    // The number has to be read up to the carriage return, or the search would not get its depth.
    engine.sendRaw("position startpos moves e2e4\r\ngo depth 2\r\n");
    ASSERT_FALSE(engine.readUntil("bestmove", 20000).empty());
    expectStillPlaying(engine, "CR LF lines");
}

// Each go must produce exactly one bestmove, even when the stop arrives before the search has got
// going. Answers are collected after each burst of 1700 bytes, since sendRaw does not read and
// unread output could fill the pipe and block both processes.
TEST_F(HostileInput, ManyInfiniteSearchesStoppedAtOnce) {
    const int chunks = 100;
    const int pairsPerChunk = 100;
    for (int chunk = 0; chunk < chunks; ++chunk) {
        std::string burst;
        for (int pair = 0; pair < pairsPerChunk; ++pair) burst += "go infinite\nstop\n";
        engine.sendRaw(burst);
        int bestMoves = 0;
        std::string line;
        // The count is tested first; another read after the hundredth answer would wait out the
        // full timeout.
        while (bestMoves < pairsPerChunk && engine.readLine(line, 20000))
            if (startsWith(line, "bestmove ")) ++bestMoves;
        ASSERT_EQ(bestMoves, pairsPerChunk) << "chunk " << chunk;
    }
    expectStillPlaying(engine, "go infinite / stop pairs");
}

TEST_F(HostileInput, QuitDuringASearchEndsAtOnce) {
    engine.send("go infinite");
    // Gives the search time to get under way and drains its output until 200 ms pass without a
    // line.
    engine.readAvailable(200);
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(1000), 0);
}

TEST_F(HostileInput, EndOfInputDuringASearchEndsAtOnce) {
    engine.send("position startpos");
    engine.send("go wtime 100000 btime 100000");
    engine.readAvailable(200);
    // No quit is sent here: the end of input alone must stop a search that still has 100 seconds
    // on its clock.
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(1000), 0);
}

}  // namespace
