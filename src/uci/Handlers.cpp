#include <exception>
#include <sstream>

#include "common/Limits.h"
#include "common/Output.h"
#include "common/StringUtil.h"
#include "search/Engine.h"
#include "uci/Uci.h"

using StringUtil::contains;
using StringUtil::textAfter;
using StringUtil::textBetween;
using StringUtil::toInt;
using StringUtil::toLong;

namespace {

// The clock values are read from "keyword " up to the first blank of the line,
// which comes right after "go", so each read runs to the end of the line and
// only the number at its start counts.
void readClockLimits(Engine& engine, const std::string& line) {
    engine.goMode = GO_CLOCK;
    engine.whiteTime = toLong(textBetween(line, "wtime ", " "));
    engine.whiteIncrement = toLong(textBetween(line, "winc ", " "));
    engine.blackTime = toLong(textBetween(line, "btime ", " "));
    engine.blackIncrement = toLong(textAfter(line, "binc "));
    engine.movesToGo = toInt(textAfter(line, "movestogo "));
}

// The line without the word "ponder", so that "go ponder depth 9" reads as the depth search "go depth 9"
// that it ponders, wherever the client put the word.
std::string withoutPonderWord(const std::string& line) {
    std::istringstream words(line);
    std::string kept;
    std::string word;
    bool first = true;
    while (std::getline(words, word, ' ')) {
        if (word == "ponder") continue;
        if (!first) kept += ' ';
        kept += word;
        first = false;
    }
    return kept;
}

// A "Hash" value the table can be sized from: a number within the option's range.
int64_t hashSizeFrom(const std::string& value) {
    const int64_t requested = toLong(value);
    const int64_t size = requested < MIN_HASH_MB ? MIN_HASH_MB : (requested > MAX_HASH_MB ? MAX_HASH_MB : requested);
    if (size != requested)
        writeLine("info string Hash value \"" + value + "\" is outside 1 to " + StringUtil::intToString(MAX_HASH_MB) + ", using " +
                  StringUtil::intToString(size));
    return size;
}

void resizeHashTable(Engine& engine, const std::string& value) {
    const int64_t size = hashSizeFrom(value);
    const int64_t inUse = engine.resizeHashTable(size);
    if (inUse != size) writeLine("info string Hash table of " + StringUtil::intToString(inUse) + " MB in use");
}

}  // namespace

void UciFrontEnd::handleGo() {
    Engine& engine = Engine::instance();
    engine.finishSearch();
    const std::string& line = currentLine;
    const std::string limits = withoutPonderWord(line);
    // A client may send only the clock of the side to move; the other counts as 0.
    if (contains(line, "wtime") || contains(line, "btime")) {
        readClockLimits(engine, line);
    } else if (contains(limits, "go depth")) {
        engine.goMode = GO_DEPTH;
        engine.depth = toInt(textAfter(limits, "go depth "));
    } else if (contains(limits, "go movestogo")) {
        engine.goMode = GO_MOVESTOGO;
        engine.movesToGo = toInt(textAfter(limits, "go movestogo "));
    } else if (contains(limits, "go movetime")) {
        engine.goMode = GO_MOVETIME;
        engine.moveTime = toLong(textAfter(limits, "go movetime "));
    } else if (contains(limits, "go infinite")) {
        engine.goMode = GO_INFINITE;
    } else if (contains(limits, "go searchmoves")) {
        engine.goMode = GO_SEARCHMOVES;
    } else if (contains(line, "go ponder")) {
        engine.goMode = GO_INFINITE;
    } else {
        engine.goMode = GO_DEPTH;
        engine.depth = 1;
    }
    engine.ponder = contains(line, " ponder");
    engine.startSearch();
}

// A running search has its own copy of the position, so a new one is taken at once and serves the next "go".
void UciFrontEnd::handlePosition() {
    Engine& engine = Engine::instance();
    const std::string& line = currentLine;
    std::string reason;
    if (contains(line, "position startpos moves ")) {
        if (!engine.board.setStartPositionWithMoves(textAfter(line, "position startpos moves "), &reason))
            writeLine("info string move list cut short: " + reason);
    } else if (contains(line, "position startpos")) {
        engine.board.setStartPosition();
    } else if (contains(line, "position fen ")) {
        if (!engine.board.setFen(textBetween(line, "position fen ", " moves "), &reason))
            writeLine("info string FEN refused: " + reason);
        else if (contains(line, " moves ") && !engine.board.playMoves(textAfter(line, " moves "), &reason))
            writeLine("info string move list cut short: " + reason);
    }
}

void UciFrontEnd::handleSetOption() {
    Engine& engine = Engine::instance();
    engine.finishSearch();
    std::string name;
    std::string value;
    try {
        name = textBetween(currentLine, "setoption name ", " value");
        value = textAfter(currentLine, "value ");
        for (UciOption* option : options)
            if (option->name() == name) option->setValue(value);
    } catch (const std::exception& error) {
        writeLine(std::string("Exception(Uci): ") + error.what());
    }
    if (name == "Clear Hash") engine.clearHashTable();
    else if (name == "Threads") engine.threadCount = toInt(optionByName("Threads").value());
    else if (name == "Hash") resizeHashTable(engine, optionByName("Hash").value());
}

void UciFrontEnd::handleStop() { Engine::instance().handleStopCommand(); }

void UciFrontEnd::handlePonderHit() { Engine::instance().ponderHit(); }

void UciFrontEnd::handleNewGame() { Engine::instance().newGame(); }
