#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

// The engine started as a GUI starts it: a child process with its standard
// input and output on pipes, talked to one line at a time.
class EngineProcess {
public:
    explicit EngineProcess(const std::vector<std::string>& arguments = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    void send(const std::string& line);
    void sendRaw(const std::string& bytes);
    void closeInput();
    // The next line, or false when none arrives within the timeout or the output ended.
    bool readLine(std::string& line, int timeoutMs = 10000);
    // Lines up to and including the first that starts with the prefix; empty when it never came.
    std::vector<std::string> readUntil(const std::string& prefix, int timeoutMs = 10000);
    // Every line that arrives within the quiet period after the last one.
    std::vector<std::string> readAvailable(int quietMs = 300);
    // Every line that arrives within the period, however busy the output.
    std::vector<std::string> readFor(int periodMs);
    // The exit status, or -1 when the process has not ended within the timeout.
    int waitForExit(int timeoutMs = 5000);

private:
    pid_t pid = -1;
    int toEngine = -1;
    int fromEngine = -1;
    std::string pending;
    bool exited = false;
    int exitStatus = -1;
};

// The engine under test, chosen at build time (marlquin or marlquin32).
const char* enginePath();

// Milliseconds of a monotonic wall clock, as a GUI times the engine's answers.
int64_t nowMs();
