#include <algorithm>

#include "board/Board.h"
#include "search/Engine.h"
#include "search/MoveTraits.h"
#include "search/Reductions.h"
#include "search/SearchContext.h"

namespace {

constexpr int32_t IID_MIN_DEPTH = 7;
constexpr int32_t IID_DEPTH_CUT = 2;
constexpr int32_t SINGULAR_MIN_DEPTH = 8;
constexpr int32_t LMR_MIN_DEPTH = 3;

}  // namespace

int32_t SearchContext::searchPv(Board& board, SearchNode& node, int32_t alpha, int32_t beta, int32_t depth,
                                int32_t ply) {
    // 1. Stop: the caller discards what a stopped search returns.
    if (shouldStop()) return 0;

    // 2. Selective depth counts every principal-variation node, the ones at the horizon too.
    selDepth = std::max(selDepth, ply);

    // 3. Horizon.
    if (depth <= 0) return quiescence(board, node, alpha, beta, 0, ply, true);

    // 4. Draw.
    if (board.isDraw()) return 0;

    // 5. Ply limit: the killers and the key history end here.
    if (ply >= PLY_LIMIT) return evaluator.evaluate(board, alpha, beta);

    // 6. Mate distance: no result can beat a mate given sooner or suffered later than at this ply.
    const int32_t alphaAsCalled = alpha;
    alpha = std::max(alpha, ply - MATE_SCORE);
    beta = std::min(beta, MATE_SCORE - 1 - ply);
    if (alpha >= beta) return alpha;

    const bool inCheck = board.inCheck;
    const Key key = board.key;
    TranspositionTable& table = *engine->hashTable;

    // 7. Hash probe: on the principal variation the table only suggests a move, it never ends the node.
    HashEntry entry;
    bool hit = table.probe(key, entry, ply);
    Move hashMove = hit ? entry.move() : NO_MOVE;

    // 8. Internal iterative deepening: a shallower search finds a first move to try.
    if (depth >= IID_MIN_DEPTH && hashMove.isNone() && !inCheck) {
        SearchNode iterativeNode{false, NO_MOVE, false};
        searchPv(board, iterativeNode, alpha, beta, depth - IID_DEPTH_CUT, ply);
        hit = table.probe(key, entry, ply);
        if (hit) hashMove = entry.move();
    }

    // 9. Singular extension: the hash move is extended when no other move comes close to its score.
    const bool singular = depth >= SINGULAR_MIN_DEPTH && hit && !hashMove.isNone() &&
                          hashMoveIsSingular(board, entry, hashMove, depth, ply);

    int32_t best = -MATE_SCORE;
    Move bestMove = NO_MOVE;
    int32_t movesMade = 0;
    MoveIterator moves;
    for (;;) {
        const Move move = moves.next(*this, board, hashMove, ply);
        if (move.isNone()) break;

        UndoRecord undo;
        board.doMove(move, undo);
        ++nodes;
        ++movesMade;
        const bool givesCheck = board.computeInCheck(board.sideToMove);
        const bool passedPawnPush = isPassedPawnPush(board, move.to);

        // Evasions, promotions and a singular hash move are searched a ply deeper; later quiet moves less deep.
        const int32_t extension = inCheck || isPromotion(move) || (singular && move.sameSquares(hashMove)) ? 1 : 0;
        int32_t reduction = 0;
        if (movesMade > 1 && extension == 0 && depth >= LMR_MIN_DEPTH && !givesCheck && !passedPawnPush &&
            move.type == MOVE_QUIET)
            reduction = pvReductions[reductionIndexDepth(depth)][reductionIndexMoves(movesMade)];
        const int32_t newDepth = depth - 1 + extension;
        SearchNode child{true, move, false};

        int32_t value;
        if (movesMade == 1) {
            // The first move, the likeliest best, gets the full window at once.
            value = -searchPv(board, child, -beta, -alpha, newDepth, ply + 1);
        } else {
            // A later move first has to prove, cheaply and at reduced depth, that it beats alpha.
            value = -searchNonPv(board, child, -alpha, newDepth - reduction, ply + 1);
            if (value > alpha && value < beta && reduction >= 1) {
                // The reduced search saw promise: test it against beta at (nearly) full depth before trusting it.
                if (reduction >= 3) {
                    value = -searchNonPv(board, child, 1 - beta, newDepth - 1, ply + 1);
                    if (value >= beta) value = -searchNonPv(board, child, 1 - beta, newDepth, ply + 1);
                } else {
                    value = -searchNonPv(board, child, 1 - beta, newDepth, ply + 1);
                }
            }
            if (value > alpha && value < beta) value = -searchPv(board, child, -beta, -alpha, newDepth, ply + 1);
        }

        board.undoMove(undo);
        if (shouldStop()) return 0;

        // A cut-off teaches the move ordering and the table.
        if (value >= beta) {
            updateKillers(board, move, ply);
            updateHistory(board, move, depth);
            table.store(key, value, 0, depth, ply, HASH_LOWER, move);
            return value;
        }
        if (value > best) {
            best = value;
            if (value > alpha) {
                alpha = value;
                bestMove = move;
            }
        }
    }

    // No legal move: mated, or stalemate.
    if (movesMade == 0) return inCheck ? ply - MATE_SCORE : 0;

    // Exact when the node beat the alpha it was called with; the move is the one that last raised the running alpha.
    if (best > alphaAsCalled)
        table.store(key, best, 0, depth, ply, HASH_EXACT, bestMove);
    else
        table.store(key, best, 0, depth, ply, HASH_UPPER, NO_MOVE);
    return best;
}
