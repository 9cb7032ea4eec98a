#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "e2e/EngineProcess.h"
#include "e2e/UciSession.h"

namespace {

volatile bool keepSpinning = true;

// A process that keeps one processor busy until it is killed.
pid_t startBusyProcess() {
    const pid_t pid = fork();
    if (pid == 0) {
        while (keepSpinning) {
        }
        _exit(0);
    }
    return pid;
}

// A GUI's clock runs in wall time, so an engine that shares its processor must still answer in time.
TEST(SharedProcessor, MoveTimeIsKeptInWallTime) {
    cpu_set_t own;
    ASSERT_EQ(sched_getaffinity(0, sizeof own, &own), 0);
    int processor = 0;
    while (processor < CPU_SETSIZE && !CPU_ISSET(processor, &own)) ++processor;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(processor, &one);
    if (sched_setaffinity(0, sizeof one, &one) != 0) GTEST_SKIP() << "this machine does not let a test pin processes";
    // Both inherit the one processor: the engine gets about half of it.
    EngineProcess engine;
    const pid_t busy = startBusyProcess();
    sched_setaffinity(0, sizeof own, &own);
    ASSERT_GT(busy, 0);

    std::string banner;
    ASSERT_TRUE(engine.readLine(banner, 60000));
    engine.send("isready");
    ASSERT_FALSE(engine.readUntil("readyok", 60000).empty());
    engine.send("position startpos");
    const int64_t started = nowMs();
    engine.send("go movetime 1000");
    const std::vector<std::string> lines = engine.readUntil("bestmove", 10000);
    const int64_t took = nowMs() - started;
    kill(busy, SIGKILL);
    waitpid(busy, nullptr, 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_LT(took, 1000 + 500);
}

}  // namespace
