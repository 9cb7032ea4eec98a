#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "uci/UciOption.h"

constexpr int32_t UCI_COMMAND_COUNT = 13;
extern const char* const uciCommandWords[UCI_COMMAND_COUNT];

enum UciCommand : int32_t {
    COMMAND_NONE = 0,
    COMMAND_QUIT = 1,
    COMMAND_UCI = 2,
    COMMAND_NEW_GAME = 3,
    COMMAND_IS_READY = 4,
    COMMAND_POSITION = 5,
    COMMAND_SET_OPTION = 6,
    COMMAND_GO = 7,
    COMMAND_STOP = 8,
    COMMAND_PERFT = 9,
    COMMAND_PONDER_HIT = 10,
    COMMAND_TEST = 11,
    COMMAND_UNKNOWN = 12
};

// The protocol front end: reads command lines and hands them to their handlers.
class UciFrontEnd {
public:
    static UciFrontEnd& instance();

    void setOptions(const std::vector<UciOption*>& list) { options = list; }
    void setLine(const std::string& line) { currentLine = line; }
    void deleteOptions();

    // Reads and handles lines until "quit" or the end of input.
    void runCommandLoop();
    // Handles one collapsed line; returns false when it was "quit".
    bool handleLine(const std::string& rawLine);
    void runCommandLineArgument(const std::string& argument);

    void handleUci();
    void handleGo();
    void handlePosition();
    void handleSetOption();
    void handleStop();
    void handlePonderHit();
    void handleNewGame();
    void handlePerft();
    void handleTest();

    int32_t findOption(const std::string& name) const;
    UciOption optionByName(const std::string& name) const;

private:
    UciFrontEnd() = default;

    int32_t commandId = COMMAND_UNKNOWN;
    std::string currentLine;
    std::vector<UciOption*> options;
};

// The four options, in the order of their lines in the "uci" reply.
std::vector<UciOption*> createUciOptions();

// The "Threads" default: the online processors, at most 8.
int32_t defaultThreadCount();
