/*
 * Lists the legal moves of a position as coordinate text, so that tests can judge an engine's
 * answer by string comparison. Generated moves may leave the king attacked, so each is played on
 * the board, tested and taken back. The board is therefore changed during the call but restored
 * before it returns.
 */
#include "e2e/Legality.h"

#include <algorithm>
#include <sstream>

#include "board/Board.h"
#include "board/MoveIterator.h"

std::vector<std::string> legalMoveTexts(Board& board) {
    MoveIterator list;
    // Castling is generated only when the flag says the side to move is not in check.
    board.computeInCheck(board.sideToMove);
    board.generateAll(list, board.sideToMove);
    std::vector<std::string> texts;
    for (uint64_t index = 0; index < list.count; ++index) {
        const Move& move = list.at(index);
        UndoRecord undo;
        board.doMove(move, undo);
        // After doMove the opponent is to move, so sideToMove ^ 1 is the side that has just moved.
        const bool ownKingSafe = !board.isAttacked(board.sideToMove ^ 1, board.kingSquare[board.sideToMove ^ 1]);
        board.undoMove(undo);
        if (!ownKingSafe) continue;
        std::string text = std::string(squareNames[move.from]) + squareNames[move.to];
        // The letter is lower case for both colours, as UCI wants it: e7e8q.
        if (move.promotion != NO_PIECE) text += "pnbrqk"[typeOf[move.promotion]];
        texts.push_back(text);
    }
    return texts;
}

bool isLegalMoveText(Board& board, const std::string& text) {
    const std::vector<std::string> legal = legalMoveTexts(board);
    return std::find(legal.begin(), legal.end(), text) != legal.end();
}

BestMove parseBestMove(const std::string& line) {
    std::istringstream words(line);
    std::string word;
    BestMove best;
    // The first word is skipped unchecked. On a line without a ponder move that field stays empty.
    words >> word >> best.move;
    if (words >> word && word == "ponder") words >> best.ponder;
    return best;
}
