#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/StringUtil.h"
#include "e2e/EngineProcess.h"
#include "e2e/UciSession.h"
#include "uci/Uci.h"

namespace {

using Protocol = UciSession;

TEST_F(Protocol, UciIsAnsweredWithIdentityOptionsAndUciok) {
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
    engine.send("uci    again");
    EXPECT_EQ(engine.readUntil("uciok"), expected);
}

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
    ASSERT_TRUE(engine.readLine(line));
    EXPECT_EQ(line, "readyok");
    engine.closeInput();
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST(CommandLine, AnyOtherArgumentPrintsTheUsageText) {
    EngineProcess engine({"--help", "bench"});
    const std::vector<std::string> lines = engine.readAvailable(2000);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("Marlquin. ", 0), 0u);
    EXPECT_EQ(lines[1], " Usage: ");
    EXPECT_EQ(lines[2], ">marlquin<enter> --> Enter in UCI mode ");
    EXPECT_EQ(lines[3], ">marlquin bench<enter> --> Runs a benchmark");
    EXPECT_EQ(engine.waitForExit(), 0);
}

TEST(CommandLine, ArgumentWithBenchThatNamesNoTestPrintsNothing) {
    EngineProcess engine({"xbenchx"});
    const std::vector<std::string> lines = engine.readAvailable(2000);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(engine.waitForExit(), 0);
}

}  // namespace
