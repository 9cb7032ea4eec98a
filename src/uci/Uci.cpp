/*
 * Reads commands from standard input and dispatches each to its handler until "quit" or a failed
 * read ends the loop. A line is stored in currentLine with its spaces collapsed, and its first
 * word becomes commandId; the handlers take no arguments and parse currentLine themselves, so it
 * must be set before one is called. The option list and a one-shot benchmark from the command line
 * are also provided here.
 */
#include "uci/Uci.h"

#include <unistd.h>

#include <iostream>

#include "common/Identity.h"
#include "common/Output.h"
#include "common/StringUtil.h"
#include "search/Engine.h"

// A word's index is its command id, so the order must agree with the COMMAND_ constants used in
// handleLine.
const char* const uciCommandWords[UCI_COMMAND_COUNT] = {
    "none", "quit", "uci", "ucinewgame", "isready", "position", "setoption",
    "go", "stop", "perft", "ponderhit", "test", "unknow"};

namespace {

UciFrontEnd* uciFrontEndInstance = nullptr;

// The command id of a collapsed line: the word before its first space, matched exactly.
int32_t commandIdOf(const std::string& line, int32_t fallback) {
    // Without a space, find gives npos and substr takes the whole line. "go depth 9" yields "go",
    // id 7; an empty line matches no word and keeps the fallback.
    const std::string word = line.substr(0, line.find(' '));
    int32_t id = fallback;
    for (int32_t index = 0; index < UCI_COMMAND_COUNT; ++index)
        if (word == uciCommandWords[index]) id = index;
    return id;
}

}  // namespace

UciFrontEnd& UciFrontEnd::instance() {
    if (uciFrontEndInstance == nullptr) uciFrontEndInstance = new UciFrontEnd();
    return *uciFrontEndInstance;
}

void UciFrontEnd::deleteOptions() {
    for (UciOption* option : options) delete option;
    options.clear();
}

void UciFrontEnd::runCommandLoop() {
    std::string line;
    bool running = true;
    while (running) {
        if (std::getline(std::cin, line)) {
            running = handleLine(line);
        } else {
            // A failed read (end of input or an error) counts as "quit".
            currentLine.clear();
            commandId = COMMAND_QUIT;
            handleStop();
            running = false;
        }
    }
}

// Returns false only for "quit", which stops the loop after handleStop.
bool UciFrontEnd::handleLine(const std::string& rawLine) {
    currentLine = rawLine;
    StringUtil::collapseSpaces(currentLine);
    commandId = commandIdOf(currentLine, COMMAND_UNKNOWN);
    switch (commandId) {
        case COMMAND_NONE: break;
        case COMMAND_QUIT: handleStop(); return false;
        case COMMAND_UCI: handleUci(); break;
        case COMMAND_NEW_GAME: handleNewGame(); break;
        case COMMAND_IS_READY:
            Engine::instance().waitUntilReady();
            writeLine("readyok");
            break;
        case COMMAND_POSITION: handlePosition(); break;
        case COMMAND_SET_OPTION: handleSetOption(); break;
        case COMMAND_GO: handleGo(); break;
        case COMMAND_STOP: handleStop(); break;
        case COMMAND_PERFT: handlePerft(); break;
        case COMMAND_PONDER_HIT: handlePonderHit(); break;
        case COMMAND_TEST: handleTest(); break;
        default: writeLine("Unknown command(" + currentLine + "). "); break;
    }
    return true;
}

void UciFrontEnd::runCommandLineArgument(const std::string& argument) {
    if (StringUtil::contains(argument, "bench")) {
        // The prefix turns "bench" into "test bench", the text handleTest looks for.
        currentLine = "test " + argument;
        handleTest();
        return;
    }
    writeLine(" Usage: ");
    writeLine(">marlquin<enter> --> Enter in UCI mode ");
    writeLine(">marlquin bench<enter> --> Runs a benchmark");
}

void UciFrontEnd::handleUci() {
    writeLine(std::string("id name ") + engineName + " " + engineVersion);
    writeLine(std::string("id author ") + engineAuthor);
    for (const UciOption* option : options) writeLine(option->uciLine());
    writeLine("uciok");
}

int32_t UciFrontEnd::findOption(const std::string& name) const {
    for (size_t index = 0; index < options.size(); ++index)
        if (options[index]->name() == name) return static_cast<int32_t>(index);
    return -1;
}

// The name must be in the list, because findOption's -1 is no valid index. The result is a copy,
// so changing it leaves the listed option as it was.
UciOption UciFrontEnd::optionByName(const std::string& name) const { return *options[findOption(name)]; }

// Clamped to 1 through 8, the upper end matching the limit given to "Threads" below: 16 processors
// give 8, and a failed sysconf call, which returns -1, gives 1.
int32_t defaultThreadCount() {
    const long online = sysconf(_SC_NPROCESSORS_ONLN);
    if (online < 1) return 1;
    return online > 8 ? 8 : static_cast<int32_t>(online);
}

// The options are allocated with new, and deleteOptions frees those held in the list.
// handleSetOption compares these names literally, so a renamed option needs the same change there.
std::vector<UciOption*> createUciOptions() {
    const std::string threads = StringUtil::intToString(defaultThreadCount());
    return {new UciOption("Hash", "128", "128", 4096, ""), new UciOption("Threads", threads, threads, 8, ""),
            new UciOption("Ponder", OPTION_CHECK, "true", "true"), new UciOption("Clear Hash", OPTION_BUTTON, "", "")};
}
