/*
 * Runs the engine as a child process with its standard input and output on two pipes. Commands are
 * written straight to one pipe, while bytes from the other collect in a buffer that readLine cuts
 * into lines; the other reading methods are loops around it with different time limits. The exit
 * status is collected once and remembered. The destructor closes the input first, so that the
 * engine can end by itself, and kills it only after a wait.
 */
#include "e2e/EngineProcess.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace {

// A test that closes the engine's input must not die of SIGPIPE.
const bool pipeSignalIgnored = [] {
    // With the signal ignored, a write to a closed pipe returns an error, which ends the loop in
    // sendRaw. An ignored signal stays ignored across execv, so the engine inherits this.
    std::signal(SIGPIPE, SIG_IGN);
    return true;
}();

}  // namespace

int64_t nowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

const char* enginePath() { return MARLQUIN_ENGINE_PATH; }

EngineProcess::EngineProcess(const std::vector<std::string>& arguments) {
    (void)pipeSignalIgnored;
    int input[2];
    int output[2];
    if (pipe(input) != 0 || pipe(output) != 0) throw std::runtime_error("pipe failed");
    pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        dup2(input[0], STDIN_FILENO);
        dup2(output[1], STDOUT_FILENO);
        // The originals are closed once copied. If the child kept input[1], its own standard input
        // would never reach the end after closeInput.
        close(input[0]);
        close(input[1]);
        close(output[0]);
        close(output[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(enginePath()));
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(enginePath(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stream buffers copied
        // from the test process, and 127 then shows up in waitForExit.
        _exit(127);
    }
    close(input[0]);
    // While the parent held this write end, reading would never report the end of output after the
    // engine exits.
    close(output[1]);
    toEngine = input[1];
    fromEngine = output[0];
}

EngineProcess::~EngineProcess() {
    closeInput();
    if (waitForExit(3000) < 0 && !exited) {
        // The blocking wait after the kill collects the child, so no zombie is left behind.
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (fromEngine >= 0) close(fromEngine);
}

void EngineProcess::send(const std::string& line) { sendRaw(line + "\n"); }

// A write may take only part of the bytes, hence the loop. Errors are dropped silently, so a test
// notices a dead engine by its missing answer.
void EngineProcess::sendRaw(const std::string& bytes) {
    size_t written = 0;
    while (toEngine >= 0 && written < bytes.size()) {
        const ssize_t count = write(toEngine, bytes.data() + written, bytes.size() - written);
        if (count <= 0) break;
        written += static_cast<size_t>(count);
    }
}

void EngineProcess::closeInput() {
    if (toEngine >= 0) close(toEngine);
    // Marks the descriptor as closed, so the destructor's second call cannot close a number that
    // has been reused since.
    toEngine = -1;
}

bool EngineProcess::readLine(std::string& line, int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    for (;;) {
        // The buffer is searched before the deadline is checked, so a line already received is
        // returned even with a timeout of 0. One read may bring several lines or part of one; the
        // rest waits in the buffer, and a final piece without a newline is never returned.
        const size_t newline = pending.find('\n');
        if (newline != std::string::npos) {
            line = pending.substr(0, newline);
            pending.erase(0, newline + 1);
            return true;
        }
        const int64_t left = deadline - nowMs();
        if (left <= 0) return false;
        pollfd request{fromEngine, POLLIN, 0};
        if (poll(&request, 1, static_cast<int>(left)) <= 0) return false;
        char buffer[65536];
        const ssize_t count = read(fromEngine, buffer, sizeof buffer);
        if (count <= 0) return false;
        pending.append(buffer, static_cast<size_t>(count));
    }
}

std::vector<std::string> EngineProcess::readUntil(const std::string& prefix, int timeoutMs) {
    // One deadline covers the whole wait, however many lines arrive. If the prefix does not come,
    // the lines read so far are lost.
    const int64_t deadline = nowMs() + timeoutMs;
    std::vector<std::string> lines;
    std::string line;
    while (readLine(line, static_cast<int>(std::max<int64_t>(0, deadline - nowMs())))) {
        lines.push_back(line);
        if (line.compare(0, prefix.size(), prefix) == 0) return lines;
    }
    return {};
}

// The timeout starts anew with each line, so this does not return while the engine keeps printing
// at shorter intervals; readFor has a fixed end for that case.
std::vector<std::string> EngineProcess::readAvailable(int quietMs) {
    std::vector<std::string> lines;
    std::string line;
    while (readLine(line, quietMs)) lines.push_back(line);
    return lines;
}

std::vector<std::string> EngineProcess::readFor(int periodMs) {
    const int64_t deadline = nowMs() + periodMs;
    std::vector<std::string> lines;
    std::string line;
    while (readLine(line, static_cast<int>(std::max<int64_t>(0, deadline - nowMs())))) lines.push_back(line);
    return lines;
}

int EngineProcess::waitForExit(int timeoutMs) {
    const int64_t deadline = nowMs() + timeoutMs;
    while (!exited) {
        int status = 0;
        const pid_t result = waitpid(pid, &status, WNOHANG);
        if (result == pid) {
            exited = true;
            // Death by a signal is reported as 128 plus its number, for example 137 for SIGKILL,
            // which keeps it apart from the -1 of a timeout.
            exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (nowMs() >= deadline) return -1;
        usleep(2000);
    }
    return exitStatus;
}
