#include <algorithm>

#include "board/Board.h"
#include "common/Tables.h"
#include "search/Engine.h"
#include "search/SearchContext.h"

namespace {

constexpr int32_t FUTILITY_MARGIN = 950;
// A pawn about to promote can swing the score by a queen, so the margin doubles.
constexpr int32_t PROMOTION_FUTILITY_MARGIN = 1900;
constexpr int32_t FUTILITY_MAX_PHASE = 26;
// Deeper than this a node in check looks only at captures and promotions.
constexpr int32_t EVASION_MIN_QDEPTH = -1;
constexpr int32_t EVAL_ONLY_DEPTH = -100;

// The quiescence node's own plan over the iterator's stages: evasions in check, otherwise captures, quiet
// promotions and (at the first level only) quiet checks, losing captures last within the capture stage.
Move nextQuiescenceMove(SearchContext& context, MoveIterator& moves, const Board& board, const Move& hashMove,
                        bool inCheck, int32_t qdepth) {
    const Color side = static_cast<Color>(board.sideToMove);
    for (;;) {
        switch (moves.stage) {
        case STAGE_START:
            moves.stage = inCheck && qdepth >= EVASION_MIN_QDEPTH ? STAGE_GEN_EVASIONS : STAGE_GEN_CAPTURES;
            if (!hashMove.isNone() && board.isValidMove(hashMove)) return hashMove;
            break;
        case STAGE_GEN_EVASIONS:
            board.generateEvasions(moves, side);
            moves.scoreEvasions(context, board);
            moves.stage = STAGE_EVASIONS;
            [[fallthrough]];
        case STAGE_EVASIONS:
            while (moves.hasNext()) {
                const Move& move = moves.pickBest();
                if (!move.sameSquares(hashMove) && board.isLegal(move)) return move;
            }
            moves.stage = STAGE_DONE;
            return context.noMove;
        case STAGE_GEN_CAPTURES:
            board.generateCaptures(moves, side);
            board.generateQuietPromotions(moves, side, board.emptySquares());
            if (qdepth == 0) board.generateQuietChecks(moves, side);
            moves.scoreMoves(context, board);
            moves.stage = STAGE_CAPTURES;
            [[fallthrough]];
        case STAGE_CAPTURES:
            while (moves.hasNext()) {
                Move& move = moves.pickBest();
                if (move.sameSquares(hashMove)) continue;
                // Castling comes only as a quiet check and is generated legal.
                if (move.type == MOVE_CASTLING) return move;
                if (!board.isLegal(move)) continue;
                // A losing capture goes back into the list, to come up again after every better move.
                if (move.type == MOVE_CAPTURE_SEE && !moves.settleByExchange(move, board)) continue;
                return move;
            }
            moves.stage = STAGE_DONE;
            return context.noMove;
        default:
            return context.noMove;
        }
    }
}

}  // namespace

int32_t SearchContext::quiescence(Board& board, SearchNode&, int32_t alpha, int32_t beta, int32_t qdepth, int32_t ply,
                                  bool pv) {
    // 1. Stop: the caller discards what a stopped search returns.
    if (shouldStop()) return 0;

    // 2. Draw.
    if (board.isDraw()) return 0;

    // 3. Ply limit: the key history ends here.
    if (ply >= PLY_LIMIT) return evaluator.evaluate(board, alpha, beta);

    // 4. The window as called decides the bound stored at the end.
    const int32_t alphaAsCalled = alpha;
    const Key key = board.key;
    TranspositionTable& table = *engine->hashTable;

    // 5. Hash probe: the quiescence search knows no null move, so the null-move rule never applies.
    HashEntry entry;
    bool cutoff = false;
    const bool hit = table.probeCutoff(key, cutoff, entry, ply, qdepth, true, alpha, beta);
    if (hit && cutoff && !pv) return entry.score();
    const Move hashMove = hit ? entry.move() : NO_MOVE;

    // 6. In check there is no standing pat: every evasion must be tried.
    const bool inCheck = board.inCheck;
    int32_t standPat = -MATE_SCORE;
    if (!inCheck) {
        // 7. Stand pat, reused from the table when it carries one.
        standPat = hit && (entry.flags() & HASH_EVAL) ? entry.eval() : evaluator.evaluate(board, alpha, beta);

        // 8. Standing pat already holds beta.
        if (standPat >= beta) {
            if (!hit) table.store(key, standPat, standPat, EVAL_ONLY_DEPTH, ply, HASH_EVAL, NO_MOVE);
            return standPat;
        }

        // 9. Node futility: even winning a queen would not bring the score up to alpha.
        const int32_t margin = board.hasPawnOnSeventh() ? PROMOTION_FUTILITY_MARGIN : FUTILITY_MARGIN;
        if (standPat < alpha - margin) {
            if (!pv && hashMove.isNone() && board.phase < FUTILITY_MAX_PHASE && !isMateScore(beta)) {
                if (!hit) table.store(key, alpha, standPat, EVAL_ONLY_DEPTH, ply, HASH_EVAL, NO_MOVE);
                return alpha;
            }
        } else if (pv) {
            alpha = std::max(alpha, standPat);
        }
    }

    // 10. The stand pat is the score to beat.
    int32_t best = standPat;
    Move bestMove = NO_MOVE;
    int32_t movesHandedOut = 0;
    const int32_t storeDepth = qdepth == 0 ? 0 : -1;
    const int32_t evaluationFlag = standPat == -MATE_SCORE ? 0 : HASH_EVAL;
    const int32_t side = board.sideToMove;
    MoveIterator moves;
    for (;;) {
        const Move move = nextQuiescenceMove(*this, moves, board, hashMove, inCheck, qdepth);
        if (move.isNone()) break;

        // M1. Every move handed out counts, also the ones skipped below.
        ++movesHandedOut;
        ++nodes;

        // M2. Deeper down, a capture that loses material is not worth a look.
        if (!inCheck && !pv && move.differs(hashMove) && move.type == MOVE_BAD_CAPTURE && qdepth < 0) continue;

        // M3. A rook or bishop promotion is never better than the queen promotion searched beside it.
        if (move.promotion == pieceOf[side][ROOK] || move.promotion == pieceOf[side][BISHOP]) continue;

        // M4, M5. Make it and note whether it checks.
        UndoRecord undo;
        board.doMove(move, undo);
        const bool givesCheck = board.computeInCheck(board.sideToMove);

        // M6. A knight promotion earns its place only by the check a queen could not give.
        if (move.promotion != NO_PIECE && typeOf[move.promotion] == KNIGHT && !givesCheck) {
            board.undoMove(undo);
            continue;
        }

        // M7. Search it one level deeper, on the same kind of window.
        SearchNode child{false, move, false};
        const int32_t value = -quiescence(board, child, -beta, -alpha, qdepth - 1, ply + 1, pv);

        // M8, M9. Take it back; a stop unwinds at once.
        board.undoMove(undo);
        if (shouldStop()) return 0;

        // M10. Cut-off.
        if (value >= beta) {
            table.store(key, value, standPat, storeDepth, ply, HASH_LOWER | evaluationFlag, move);
            return value;
        }

        // M11. Best so far.
        if (value > best) {
            best = value;
            if (value > alpha) {
                alpha = value;
                bestMove = move;
            }
        }
    }

    // Nothing handed out in check: mated, as far as this node could see.
    if (movesHandedOut == 0 && inCheck) return ply - MATE_SCORE;

    if (best > alphaAsCalled)
        table.store(key, best, standPat, storeDepth, ply, HASH_EXACT | evaluationFlag, bestMove);
    else
        table.store(key, best, standPat, storeDepth, ply, HASH_UPPER | evaluationFlag, NO_MOVE);
    return best;
}
