#include <algorithm>

#include "board/Board.h"
#include "search/SearchContext.h"

namespace {

// A history entry stops growing here, so that neither the entry nor the quiet-move score built
// from it can overflow in an endless analysis; a search of normal length never comes near it.
constexpr int32_t HISTORY_CEILING = 1 << 30;

// Captures and promotions are ordered by their own gain, so only quiet moves teach the killers and the history.
bool teachesOrdering(const Board& board, const Move& move) {
    return !move.isNone() && move.promotion == NO_PIECE && !board.isCapture(move);
}

}  // namespace

void SearchContext::updateKillers(const Board& board, Move move, int32_t ply) {
    Move* const slots = killers[ply];
    if (!teachesOrdering(board, move) || move.sameSquares(slots[0])) return;
    slots[1] = slots[0];
    slots[0] = move;
    slots[0].type = MOVE_KILLER_1;
    slots[1].type = MOVE_KILLER_2;
}

void SearchContext::updateHistory(const Board& board, const Move& move, int32_t depth) {
    if (!teachesOrdering(board, move)) return;
    int32_t& entry = history[board.mailbox[move.from]][move.to];
    entry = std::min(entry + depth * depth, HISTORY_CEILING);
}

void SearchContext::clearHistoryAndKillers() {
    for (auto& row : history)
        for (int32_t& entry : row) entry = 0;
    // An all-zero killer (a1 to a1) is never a valid move, so it acts as an empty slot;
    // the pair of the last ply is never read by a move loop and keeps its value.
    for (int32_t ply = 0; ply < KILLER_PLIES - 1; ++ply)
        for (Move& killer : killers[ply]) killer = Move(0, 0, 0, MOVE_PLAIN);
}
