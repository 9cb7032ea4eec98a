#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MoveIterator.h"
#include "common/Output.h"
#include "search/Engine.h"
#include "search/SearchContext.h"
#include "search/SearchOutput.h"

// Helpers of the search tests: positions, legal move texts, and searches run on the test's own thread.
namespace searchtest {

// The tests clear the table often; a small one keeps that quick, under the sanitizers too.
constexpr int64_t TEST_TABLE_MB = 16;

inline Engine& testEngine() {
    static const bool resized = Engine::instance().resizeHashTable(TEST_TABLE_MB) == TEST_TABLE_MB;
    EXPECT_TRUE(resized);
    return Engine::instance();
}

inline Board fromFen(const std::string& fen) {
    Board board;
    std::string reason;
    EXPECT_TRUE(board.setFen(fen, &reason)) << fen << ": " << reason;
    return board;
}

// Stores the side to move's check flag first, which the castling generator reads.
inline std::vector<Move> legalMoves(Board& board) {
    board.computeInCheck(board.sideToMove);
    MoveIterator list;
    board.generateAll(list, board.sideToMove);
    std::vector<Move> legal;
    const int32_t mover = board.sideToMove;
    for (uint64_t index = 0; index < list.count; ++index) {
        const Move move = list.at(index);
        UndoRecord undo;
        board.doMove(move, undo);
        if (!board.isAttacked(mover, board.kingSquare[mover])) legal.push_back(move);
        board.undoMove(undo);
    }
    return legal;
}

// The legal move with that coordinate text, or NO_MOVE.
inline Move legalMoveFromText(Board& board, const std::string& text) {
    for (const Move& move : legalMoves(board))
        if (moveToText(move) == text) return move;
    return NO_MOVE;
}

inline std::vector<std::string> linesOf(const std::string& output) {
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

inline int32_t countLinesStartingWith(const std::string& output, const std::string& prefix) {
    int32_t count = 0;
    for (const std::string& line : linesOf(output))
        if (line.rfind(prefix, 0) == 0) ++count;
    return count;
}

struct SearchResult {
    std::string output;
    std::string bestMove;
    std::string ponderMove;
    int64_t nodes = 0;
};

inline SearchResult resultOf(const std::string& output) {
    SearchResult result;
    result.output = output;
    for (const std::string& line : linesOf(output)) {
        if (line.rfind("bestmove ", 0) != 0) continue;
        std::istringstream words(line);
        std::string word;
        words >> word >> result.bestMove;
        if (words >> word && word == "ponder") words >> result.ponderMove;
    }
    result.nodes = searchContext.nodes;
    return result;
}

// A depth-limited search of the position on this thread, as the worker would run it, with its output captured.
inline SearchResult searchToDepth(const Board& position, int32_t depth) {
    Engine& engine = testEngine();
    engine.stopSearchAndWait();
    engine.setStop(false);
    searchContext.outputEnabled = true;
    searchContext.depthLimited = true;
    searchContext.infinite = false;
    searchContext.maxDepth = depth;
    engine.hashNewSearch();
    Board board(position);
    std::string output;
    setOutputCapture(&output);
    searchContext.startClock();
    searchContext.think(board);
    setOutputCapture(nullptr);
    return resultOf(output);
}

inline SearchResult searchToDepth(const std::string& fen, int32_t depth) { return searchToDepth(fromFen(fen), depth); }

// The text of the score in the last "info ... score" line, such as "mate 2" or "cp 15".
inline std::string lastScoreText(const std::string& output) {
    std::string score;
    for (const std::string& line : linesOf(output)) {
        const size_t at = line.find(" score ");
        if (at == std::string::npos) continue;
        const size_t end = line.find(" time ", at);
        score = line.substr(at + 7, end - at - 7);
    }
    return score;
}

}  // namespace searchtest
