/*
 * Orders the moves of one node and hands them out in stages, so that later groups are generated
 * only if the earlier ones did not end the search of the node. Out of check the order is hash
 * move, captures, two killers, then quiets together with the losing captures put back earlier. In
 * check, all evasions are generated and scored at once after the hash move. Each call to next
 * resumes from stage and cursor, so the board must be back in the same position every time.
 */
#include "board/MoveIterator.h"

#include "board/Board.h"
#include "common/PieceSquare.h"
#include "search/SearchContext.h"

// Indexed by MoveType. The gaps keep the classes apart: an even capture gets 60000, castling 50050
// and an undecided capture at most just under 50000.
const int32_t moveTypeBonus[11] = {0, 80000, 60000, 95000, 90000, 45000, 40000, 1000, -12000, 50050, 50000};

namespace {

// How much more a losing capture or a losing quiet evasion is held back than its exchange loss alone.
constexpr int32_t LOSING_EVASION_PENALTY = 10000;

bool isEnPassant(const Board& board, const Move& move, int32_t mover) {
    // Callers have already found the target empty, so a pawn that changes file can only be
    // capturing en passant.
    return typeOf[mover] == PAWN && board.epSquare != NO_SQUARE && fileOf[move.from] != fileOf[move.to];
}

int32_t quietScore(const SearchContext& context, const Board& board, const Move& move, int32_t mover) {
    const auto& pst = pstByPhase[board.phase][mover];
    // The score is the history of this piece on the target square plus what the move gains in
    // square value at the current phase.
    return context.history[mover][move.to] + pst[move.to] - pst[move.from];
}

}  // namespace

// The body is needed: Move has a non-trivial default constructor, so a defaulted constructor of a
// class with this union would be deleted.
MoveIterator::MoveIterator() {}

void MoveIterator::appendFrom(MoveIterator& other) {
    // Rewinding copies the whole of the other list, which afterwards counts as used up. The other
    // list must not be this one, or the copy would never end.
    other.cursor = 0;
    while (other.cursor < other.count) moves[count++] = other.moves[other.cursor++];
}

void MoveIterator::scoreMoves(SearchContext& context, const Board& board) {
    // Starting at the cursor leaves the moves already handed out untouched.
    for (uint64_t index = cursor; index < count; ++index) {
        Move& move = moves[index];
        if (move.type == MOVE_PLAIN) {
            const int32_t mover = board.mailbox[move.from];
            const int32_t victim = board.mailbox[move.to];
            if (victim != NO_PIECE) {
                move.score = pieceValue[victim] - pieceValue[mover];
                // Taking a cheaper man stays undecided, because the exchange is worked out only if
                // the move is picked.
                move.type = move.score < 0 ? MOVE_CAPTURE_SEE : MOVE_GOOD_CAPTURE;
            } else if (isEnPassant(board, move, mover)) {
                move.score = 0;
                move.type = MOVE_GOOD_CAPTURE;
            } else {
                move.score = quietScore(context, board, move, mover);
                move.type = MOVE_QUIET;
            }
        }
        // Losing captures left over from the capture stage pass here again and get their bonus
        // twice. An exchange of -200 goes from -12200 to -24200, which pushes them further behind
        // the quiets.
        move.score += moveTypeBonus[move.type];
    }
}

void MoveIterator::scoreEvasions(SearchContext& context, const Board& board) {
    for (uint64_t index = cursor; index < count; ++index) {
        Move& move = moves[index];
        if (move.type != MOVE_PLAIN) {
            move.score += moveTypeBonus[move.type];
            continue;
        }
        const int32_t mover = board.mailbox[move.from];
        const int32_t victim = board.mailbox[move.to];
        if (victim != NO_PIECE) {
            const int32_t difference = pieceValue[victim] - pieceValue[mover];
            if (difference >= 0) {
                move.type = MOVE_GOOD_CAPTURE;
                move.score = difference + moveTypeBonus[MOVE_GOOD_CAPTURE];
            } else {
                const int32_t exchange = board.see(move);
                move.type = MOVE_CAPTURE_SEE;
                // An exchange of -300 gives -300 - 10000 + 50000 = 39700, while a capture that
                // holds its own stays near 50000. The class is final here, as the evasion stage
                // does not call settleByExchange.
                move.score = (exchange < 0 ? exchange - LOSING_EVASION_PENALTY : difference) +
                             moveTypeBonus[MOVE_CAPTURE_SEE];
            }
        } else if (isEnPassant(board, move, mover)) {
            move.type = MOVE_GOOD_CAPTURE;
            move.score = moveTypeBonus[MOVE_GOOD_CAPTURE];
        } else {
            const int32_t exchange = board.see(move);
            move.type = MOVE_QUIET;
            // A quiet reply that loses 300 gets -300 - 10000 + 1000 = -9300 and its history is
            // ignored.
            move.score = (exchange < 0 ? exchange - LOSING_EVASION_PENALTY : quietScore(context, board, move, mover)) +
                         moveTypeBonus[MOVE_QUIET];
        }
    }
}

bool MoveIterator::settleByExchange(Move& move, const Board& board) {
    const int32_t exchange = board.see(move);
    if (exchange >= 0) {
        move.type = MOVE_GOOD_CAPTURE;
        move.score = exchange + moveTypeBonus[MOVE_GOOD_CAPTURE];
        return true;
    }
    move.type = MOVE_BAD_CAPTURE;
    move.score = exchange + moveTypeBonus[MOVE_BAD_CAPTURE];
    // This works only for the move just picked, which lies directly before the cursor. With its
    // lowered score it takes part in the next pickBest.
    stepBack();
    return false;
}

Move MoveIterator::next(SearchContext& context, const Board& board, const Move& hashMove, int32_t ply) {
    const Move* const killers = context.killers[ply];
    while (true) {
        switch (stage) {
            case STAGE_START:
                stage = board.inCheck ? STAGE_GEN_EVASIONS : STAGE_GEN_CAPTURES;
                // The stage is already advanced, so the next call goes on to generating. The hash
                // move was not generated for this position and must pass isValidMove first.
                if (!hashMove.isNone() && board.isValidMove(hashMove)) return hashMove;
                continue;

            case STAGE_GEN_EVASIONS:
                board.generateEvasions(*this, board.sideToMove);
                scoreEvasions(context, board);
                stage = STAGE_EVASIONS;
                [[fallthrough]];
            case STAGE_EVASIONS:
                while (hasNext()) {
                    const Move& move = pickBest();
                    if (!move.sameSquares(hashMove) && board.isLegal(move)) return move;
                }
                stage = STAGE_DONE;
                return context.noMove;

            case STAGE_GEN_CAPTURES:
                board.generateCaptures(*this, board.sideToMove);
                scoreMoves(context, board);
                stage = STAGE_CAPTURES;
                [[fallthrough]];
            case STAGE_CAPTURES:
                while (hasNext()) {
                    Move& move = pickBest();
                    if (move.sameSquares(hashMove) || !board.isLegal(move)) continue;
                    if (move.type == MOVE_BAD_CAPTURE) {
                        // Every entry left scores no higher: only deferred losing captures remain.
                        stepBack();
                        // This leaves the inner loop, not the switch, so control goes on to the
                        // killers with the losing captures still in the list.
                        break;
                    }
                    if (move.type != MOVE_CAPTURE_SEE || settleByExchange(move, board)) return move;
                }
                stage = STAGE_KILLER_1;
                [[fallthrough]];
            case STAGE_KILLER_1:
                stage = STAGE_KILLER_2;
                // A killer comes from another node, so it has to be valid here, and captures are
                // left to their own stage.
                if (killers[0].differs(hashMove) && !board.isCapture(killers[0]) && board.isValidMove(killers[0]))
                    return killers[0];
                [[fallthrough]];
            case STAGE_KILLER_2:
                stage = STAGE_GEN_QUIETS;
                if (killers[1].differs(hashMove) && !board.isCapture(killers[1]) && board.isValidMove(killers[1]))
                    return killers[1];
                [[fallthrough]];
            case STAGE_GEN_QUIETS:
                // Quiets are appended behind the deferred captures, and both are then picked by
                // score from one list.
                board.generateQuiets(*this, board.sideToMove);
                scoreMoves(context, board);
                stage = STAGE_QUIETS;
                [[fallthrough]];
            case STAGE_QUIETS:
                while (hasNext()) {
                    const Move& move = pickBest();
                    if (move.sameSquares(hashMove) || move.sameSquares(killers[0]) || move.sameSquares(killers[1]) ||
                        !board.isLegal(move))
                        continue;
                    return move;
                }
                stage = STAGE_DONE;
                return context.noMove;

            default:
                // Once STAGE_DONE is reached, further calls keep returning noMove.
                return context.noMove;
        }
    }
}
