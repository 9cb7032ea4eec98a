#include "board/Board.h"
#include "board/MoveIterator.h"
#include "common/Output.h"
#include "common/StringUtil.h"
#include "search/SearchContext.h"

int64_t SearchContext::perft(Board& board, int32_t depth, int32_t ply) {
    // A negative depth counts as 0, and no node may lie deeper than the plies that have killers.
    if (depth <= 0) return 1;
    if (depth > KILLER_PLIES - ply) depth = KILLER_PLIES - ply;
    const int64_t start = ply == 1 ? cpuTimeMs() : 0;

    MoveIterator list;
    board.computeInCheck(board.sideToMove);
    int64_t count = 0;
    while (true) {
        const Move move = list.next(*this, board, noMove, ply);
        if (list.isDone()) break;
        UndoRecord undo;
        board.doMove(move, undo);
        // A leaf is counted here: making and taking back its move is all the work it needs.
        count += depth == 1 ? 1 : perft(board, depth - 1, ply + 1);
        board.undoMove(undo);
    }

    if (ply == 1 && outputEnabled) {
        writeLine("Node count: " + StringUtil::intToString(count));
        writeLine("Time: " + StringUtil::intToString(cpuTimeMs() - start));
    }
    return count;
}
