/*
 * Pins the exact text the engine prints for UCI commands and for command-line arguments. The
 * Protocol tests talk to an engine in UCI mode through the session fixture, while the CommandLine
 * tests start their own process with arguments and read its output to the end. Answers are
 * compared as whole lists of lines, so an extra line fails as surely as a missing one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringUtil.h"
#include "e2e/EngineProcess.h"
#include "e2e/UciSession.h"
#include "uci/Uci.h"

namespace {

using Protocol = UciSession;

// The lines of a command-line run after its banner, up to the end of its output.
std::vector<std::string> bannerAndLinesAfterIt(EngineProcess& engine) {
    std::string banner;
    // EXPECT is used because the ASSERT macros return without a value and so cannot stand in a
    // function that returns one.
    EXPECT_TRUE(engine.readLine(banner, 20000));
    EXPECT_EQ(banner.rfind("Marlquin. ", 0), 0u) << banner;
    std::vector<std::string> lines;
    // Normally ends when the engine exits and its output closes; 20 seconds without a line end it
    // too.
    for (std::string line; engine.readLine(line, 20000);) lines.push_back(line);
    return lines;
}

TEST_F(Protocol, UciIsAnsweredWithIdentityOptionsAndUciok) {
    // The default thread count is computed rather than written out, so the expected line follows
    // the value of defaultThreadCount in this process.
    const std::string threads = StringUtil::intToString(defaultThreadCount());
    const std::vector<std::string> expected = {
        "id name Marlquin 0.9 QV",
        "id author the Marlquin developers",
        "option name Hash type spin default 128 min 1 max 4096",
        "option name Threads type spin default " + threads + " min 1 max 8",
        "option name Ponder type check default true",
        "option name Clear Hash type button",
        "uciok"};
    engine.send("uci");
    EXPECT_EQ(engine.readUntil("uciok"), expected);
    // Extra words after uci are ignored, and the option list must come out the same a second time.
    engine.send("uci    again");
    EXPECT_EQ(engine.readUntil("uciok"), expected);
}

// Commands are matched from the first character and by case, so a leading space or a trailing
// carriage return makes them unknown. The echo shows the line after runs of spaces are squeezed,
// as "xyzzy plugh" does. A line starting with the word none gets no answer at all.
TEST_F(Protocol, UnknownAndEmptyCommands) {
    const struct {
        std::string line;
        std::vector<std::string> answer;
    } cases[] = {
        {"", {"Unknown command(). "}},
        {" uci", {"Unknown command( uci). "}},
        {"UCI", {"Unknown command(UCI). "}},
        {"isready\r", {"Unknown command(isready\r). "}},
        {"unknow", {"Unknown command(unknow). "}},
        {"xyzzy  plugh", {"Unknown command(xyzzy plugh). "}},
        {"none", {}},
        {"none of this", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(reply(c.line), c.answer) << '"' << c.line << '"';
}

TEST_F(Protocol, QuitEndsWithStatusZero) {
    engine.send("quit now please");
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST_F(Protocol, EndOfInputEndsWithStatusZero) {
    engine.send("isready");
    std::string line;
    // The answer is read before the input is closed, so the exit that follows is caused by the end
    // of input alone.
    ASSERT_TRUE(engine.readLine(line));
    EXPECT_EQ(line, "readyok");
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST(CommandLine, AnyOtherArgumentPrintsTheUsageText) {
    // The first argument decides: a bench behind --help does not start a benchmark.
    EngineProcess engine({"--help", "bench"});
    EXPECT_EQ(bannerAndLinesAfterIt(engine), (std::vector<std::string>{" Usage: ",
                                                                       ">marlquin<enter> --> Enter in UCI mode ",
                                                                       ">marlquin bench<enter> --> Runs a benchmark"}));
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST(CommandLine, ArgumentWithBenchThatNamesNoTestPrintsNothing) {
    // The argument contains "bench", which is enough to suppress the usage text, but it matches no
    // test, so only the banner appears.
    EngineProcess engine({"xbenchx"});
    EXPECT_TRUE(bannerAndLinesAfterIt(engine).empty());
    EXPECT_EQ(engine.waitForExit(), 0);
}

}  // namespace
