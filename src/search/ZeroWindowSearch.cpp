#include <algorithm>

#include "board/Board.h"
#include "search/Engine.h"
#include "search/MoveTraits.h"
#include "search/Reductions.h"
#include "search/SearchContext.h"

namespace {

constexpr int32_t RAZOR_MAX_DEPTH = 4;
constexpr int32_t RAZOR_DEPTH_MARGIN = 175;
constexpr int32_t RAZOR_BASE_MARGIN = 150;
constexpr int32_t STATIC_NULL_MAX_DEPTH = 4;
constexpr int32_t STATIC_NULL_MARGIN = 150;
constexpr int32_t NULL_MOVE_MIN_DEPTH = 2;
constexpr int32_t NULL_MOVE_DEEP = 4;
constexpr int32_t NULL_MOVE_DEEP_MARGIN = 512;
constexpr int32_t NULL_VERIFY_MIN_DEPTH = 7;
constexpr int32_t IID_MIN_DEPTH = 9;
constexpr int32_t IID_MARGIN = 260;
constexpr int32_t SINGULAR_MIN_DEPTH = 10;
constexpr int32_t SINGULAR_ENTRY_DEPTH_SLACK = 3;
constexpr int32_t SINGULAR_SCORE_LIMIT = 2000;
constexpr int32_t SINGULAR_MARGIN = 35;
constexpr int32_t PRUNING_MAX_DEPTH = 5;
constexpr int32_t FUTILITY_MARGIN = 150;
constexpr int32_t LMR_MIN_DEPTH = 3;

// Knights, bishops, rooks or queens of either side: without them zugzwang makes the null move unsound.
bool hasPieces(const Board& board) {
    const Bitboard pawnsAndKings = board.pieceBB[WHITE_PAWN] | board.pieceBB[BLACK_PAWN] |
                                   board.pieceBB[WHITE_KING] | board.pieceBB[BLACK_KING];
    return ((board.byColour[WHITE] | board.byColour[BLACK]) & ~pawnsAndKings) != 0;
}

}  // namespace

bool SearchContext::hashMoveIsSingular(Board& board, const HashEntry& entry, const Move& hashMove, int32_t depth,
                                       int32_t ply) {
    if (entry.depth() < depth - SINGULAR_ENTRY_DEPTH_SLACK || !(entry.flags() & HASH_LOWER) ||
        entry.score() <= -SINGULAR_SCORE_LIMIT || entry.score() >= SINGULAR_SCORE_LIMIT || !board.isValidMove(hashMove))
        return false;
    // The excluded-move search asks whether any other move reaches a little below the hash move's bound.
    const int32_t bound = entry.score() - SINGULAR_MARGIN;
    SearchNode singularNode{false, hashMove, true};
    return searchNonPv(board, singularNode, bound, depth / 2, ply) < bound;
}

int32_t SearchContext::searchNonPv(Board& board, SearchNode& node, int32_t beta, int32_t depth, int32_t ply) {
    // 1. Stop: the caller discards what a stopped search returns.
    if (shouldStop()) return 0;

    // 2. Horizon.
    if (depth <= 0) return quiescence(board, node, beta - 1, beta, 0, ply, false);

    // 3. Draw.
    if (board.isDraw()) return 0;

    // 4. Ply limit: the killers and the key history end here.
    if (ply >= PLY_LIMIT) return evaluator.evaluate(board, beta - 1, beta);

    // 5. Mate distance: no result can beat a mate given sooner or suffered later than at this ply.
    if (ply - MATE_SCORE >= beta) return beta;
    if (MATE_SCORE - 1 - ply < beta) return beta - 1;

    const bool inCheck = board.inCheck;
    // An excluded-move search answers a different question, so it keeps its results under a key of its own.
    const Key key = node.excluded ? board.exclusionKey() : board.key;
    TranspositionTable& table = *engine->hashTable;

    // 6. Hash probe: a deep enough bound on the right side of beta answers the node.
    HashEntry entry;
    bool cutoff = false;
    bool hit = table.probeCutoff(key, cutoff, entry, ply, depth, node.nullAllowed, beta - 1, beta);
    if (hit && cutoff) return entry.score();
    Move hashMove = hit ? entry.move() : NO_MOVE;

    // 7. Static evaluation, none in check, reused from the table when it carries one.
    int32_t evaluation;
    if (inCheck)
        evaluation = -MATE_SCORE;
    else if (hit && (entry.flags() & HASH_EVAL))
        evaluation = entry.eval();
    else
        evaluation = evaluator.evaluate(board, beta - 1, beta);
    const int32_t evaluationFlag = evaluation == -MATE_SCORE ? 0 : HASH_EVAL;
    const bool followsMove = node.move.from != NO_SQUARE;
    const bool piecesOnBoard = hasPieces(board);

    // 8. Razoring: far below beta near the horizon, only captures could save the node, so ask the quiescence search.
    if (depth < RAZOR_MAX_DEPTH && hashMove.isNone() && node.nullAllowed && !inCheck && !isMateScore(beta) &&
        !board.hasPawnOnSeventh() && followsMove) {
        const int32_t bound = beta - RAZOR_DEPTH_MARGIN * depth - RAZOR_BASE_MARGIN;
        if (evaluation < bound) {
            const int32_t value = quiescence(board, node, bound - 1, bound, 0, ply, false);
            if (value < bound) return value;
        }
    }

    // 9. Static null-move pruning: so far above beta near the horizon that the opponent cannot catch up.
    if (depth < STATIC_NULL_MAX_DEPTH && node.nullAllowed && !inCheck && piecesOnBoard && !isMateScore(beta) &&
        followsMove && evaluation - STATIC_NULL_MARGIN * depth >= beta)
        return evaluation - STATIC_NULL_MARGIN * depth;

    // 10. Null move: if passing still holds beta, a real move will too.
    if (depth >= NULL_MOVE_MIN_DEPTH && !inCheck && node.nullAllowed && piecesOnBoard && !isMateScore(beta) &&
        evaluation >= (depth >= NULL_MOVE_DEEP ? beta - NULL_MOVE_DEEP_MARGIN : beta)) {
        const int32_t reduction = 3 + depth / 6;
        SearchNode nullNode{false, NO_MOVE, false};
        UndoRecord undo;
        board.doNullMove(undo);
        int32_t value = -searchNonPv(board, nullNode, 1 - beta, depth - reduction, ply + 1);
        board.undoNullMove(undo);
        if (shouldStop()) return 0;
        if (value >= beta) {
            // A mate found by passing is no mate: claim only beta.
            if (value >= MATE_BOUND) value = beta;
            bool accepted = true;
            // Deep cut-offs are verified without the null move, which catches zugzwang.
            if (depth >= NULL_VERIFY_MIN_DEPTH) {
                SearchNode verifyNode{false, NO_MOVE, false};
                accepted = searchNonPv(board, verifyNode, beta, depth - reduction, ply) >= beta;
                if (shouldStop()) return 0;
            }
            if (accepted) {
                table.store(key, value, evaluation, depth, ply, HASH_LOWER | HASH_NULL | evaluationFlag, NO_MOVE);
                return value;
            }
        }
    }

    // 11. Internal iterative deepening: a half-depth search finds a first move to try.
    if (depth >= IID_MIN_DEPTH && hashMove.isNone() && !inCheck && evaluation >= beta - IID_MARGIN) {
        SearchNode iterativeNode{false, NO_MOVE, false};
        searchNonPv(board, iterativeNode, beta, depth / 2, ply);
        hit = table.probe(key, entry, ply);
        if (hit) hashMove = entry.move();
    }

    // 12. Singular extension: the hash move is extended when no other move comes close to its score.
    const bool singular = depth >= SINGULAR_MIN_DEPTH && hit && !hashMove.isNone() && !node.excluded &&
                          hashMoveIsSingular(board, entry, hashMove, depth, ply);

    int32_t best = -MATE_SCORE;
    int32_t movesMade = 0;
    MoveIterator moves;
    for (;;) {
        // M1. Next move, legal, best expected first.
        const Move move = moves.next(*this, board, hashMove, ply);
        if (move.isNone()) break;

        // M2. The excluded move is the one whose rivals are being measured.
        if (node.excluded && move.sameSquares(node.move)) continue;

        // M3. Make it.
        UndoRecord undo;
        board.doMove(move, undo);
        ++nodes;
        ++movesMade;
        const bool givesCheck = board.computeInCheck(board.sideToMove);
        const bool passedPawnPush = isPassedPawnPush(board, move.to);

        // M4. Late-move and futility pruning of quiet moves that change nothing forcing near the horizon.
        if (move.type == MOVE_QUIET && depth < PRUNING_MAX_DEPTH && !inCheck && !givesCheck && !isPromotion(move) &&
            !passedPawnPush) {
            if (movesMade > 4 * depth + 6 && !isMateScore(best)) {
                board.undoMove(undo);
                continue;
            }
            if (evaluation + FUTILITY_MARGIN * depth < beta) {
                best = std::max(best, evaluation + FUTILITY_MARGIN * depth);
                board.undoMove(undo);
                continue;
            }
        }

        // M5. Evasions, promotions and a singular hash move are searched a ply deeper; late quiet moves less deep.
        const int32_t extension = inCheck || isPromotion(move) || (singular && move.sameSquares(hashMove)) ? 1 : 0;
        int32_t reduction = 0;
        if (extension == 0 && depth >= LMR_MIN_DEPTH && !givesCheck && !passedPawnPush && move.type == MOVE_QUIET)
            reduction = nonPvReductions[reductionIndexDepth(depth)][reductionIndexMoves(movesMade)];
        const int32_t newDepth = depth - 1 + extension;
        SearchNode child{true, move, false};

        // M6. Search, reduced for a late quiet move.
        int32_t value = -searchNonPv(board, child, 1 - beta, newDepth - reduction, ply + 1);

        // M7. A reduced move that held beta must hold it at (nearly) full depth too.
        if (value >= beta && reduction >= 1) {
            if (reduction >= 3) {
                value = -searchNonPv(board, child, 1 - beta, newDepth - 1, ply + 1);
                if (value >= beta) value = -searchNonPv(board, child, 1 - beta, newDepth, ply + 1);
            } else {
                value = -searchNonPv(board, child, 1 - beta, newDepth, ply + 1);
            }
        }

        // M8. Take it back.
        board.undoMove(undo);
        if (shouldStop()) return 0;

        // M9, M10. Best so far; a cut-off teaches the move ordering and the table.
        if (value > best) {
            best = value;
            if (value >= beta) {
                updateKillers(board, move, ply);
                updateHistory(board, move, depth);
                table.store(key, value, evaluation, depth, ply, HASH_LOWER | evaluationFlag, move);
                return value;
            }
        }
    }

    // E1. No move reached beta: an upper bound, keeping whatever move the entry knew.
    if (movesMade > 0) {
        table.store(key, best, evaluation, depth, ply, HASH_UPPER | evaluationFlag, NO_MOVE);
        return best;
    }

    // E2. Nothing to play: the excluded move was the only one, or mate, or stalemate.
    if (node.excluded) return beta - 1;
    return inCheck ? ply - MATE_SCORE : 0;
}
