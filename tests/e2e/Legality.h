#pragma once

#include <string>
#include <vector>

class Board;

// The coordinate texts of every legal move of the position.
std::vector<std::string> legalMoveTexts(Board& board);
bool isLegalMoveText(Board& board, const std::string& text);
// The move and, when there is one, the ponder move of a "bestmove" line.
struct BestMove {
    std::string move;
    std::string ponder;
};
BestMove parseBestMove(const std::string& line);
