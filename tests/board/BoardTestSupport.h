#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Board.h"
#include "board/MoveIterator.h"
#include "search/SearchContext.h"

// Test helpers shared by the board tests: positions from FEN, legal move lists and move text.
namespace boardtest {

inline Board fromFen(const std::string& fen) {
    Board board;
    std::string reason;
    EXPECT_TRUE(board.setFen(fen, &reason)) << fen << ": " << reason;
    return board;
}

inline std::string moveText(const Move& move) {
    std::string text = std::string(squareNames[move.from]) + squareNames[move.to];
    if (move.promotion != NO_PIECE) text += static_cast<char>(pieceLetters[typeOf[move.promotion] + 6]);
    return text;
}

inline std::vector<std::string> moveTexts(const MoveIterator& list) {
    std::vector<std::string> texts;
    for (uint64_t index = 0; index < list.count; ++index) texts.push_back(moveText(list.at(index)));
    return texts;
}

// The legal subset of generateAll, in generation order; stores the side to move's check flag first.
inline std::vector<Move> legalMoves(Board& board) {
    board.computeInCheck(board.sideToMove);
    MoveIterator list;
    board.generateAll(list, board.sideToMove);
    std::vector<Move> legal;
    for (uint64_t index = 0; index < list.count; ++index)
        if (board.isLegal(list.at(index))) legal.push_back(list.at(index));
    return legal;
}

inline Move legalMove(Board& board, const std::string& text) {
    for (const Move& move : legalMoves(board))
        if (moveText(move) == text) return move;
    ADD_FAILURE() << "no legal move " << text;
    return NO_MOVE;
}

// The killers a fresh search starts with, so that no earlier test's killers hide a move.
inline SearchContext& freshSearchContext() {
    searchContext.outputEnabled = false;
    searchContext.clearHistoryAndKillers();
    return searchContext;
}

}  // namespace boardtest
