/*
 * Runs the search from the root position. think resets the counters and starts iterativeDeepening,
 * which builds a list of legal, roughly scored root moves and calls searchRoot once per depth,
 * each pass ordered by what the earlier ones learned. After each completed iteration of a timed
 * search, iterationEndsSearch decides whether another is worth its time. rootMoves and
 * rootMoveNodes are parallel arrays: entry i of one belongs to entry i of the other, so once nodes
 * have been counted they may only be reordered together.
 */
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "board/Board.h"
#include "common/Output.h"
#include "common/StringUtil.h"
#include "search/Engine.h"
#include "search/MoveTraits.h"
#include "search/SearchContext.h"
#include "search/SearchOutput.h"

using StringUtil::intToString;

namespace {

constexpr int32_t EASY_MOVE_MARGIN = 500;
constexpr int32_t ASPIRATION_FIRST_DEPTH = 6;
// From this score on, in either direction, no new window is set and the iteration starts with the
// one searchRoot left behind.
constexpr int32_t ASPIRATION_SCORE_LIMIT = 2000;
// Root progress lines appear only once the search has run this long.
constexpr int64_t PROGRESS_OUTPUT_MS = 1500;

// A stopped search walks the rest of its root list only to unwind: a current move or a finished pass reported
// then would announce an iteration that is discarded.
bool reportsRootProgress(const SearchContext& context) {
    return context.outputEnabled && context.searchTimeMs() > PROGRESS_OUTPUT_MS && !context.shouldStop();
}

}  // namespace

// Bubble sort, highest score first; the strict comparison keeps equal moves in generation order.
// It leaves the node counts where they are, so it fits only while those are still all zero.
void MoveIterator::sortByScore() {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (uint64_t index = 1; index < count; ++index) {
            if (moves[index].score > moves[index - 1].score) {
                std::swap(moves[index], moves[index - 1]);
                swapped = true;
            }
        }
    }
}

// Orders by score, then by nodes spent. searchRoot gives every move that fails to raise alpha the
// same lowest score, so behind the best moves it is the effort that decides the order.
void MoveIterator::sortRootMoves(int64_t* nodeCounts) {
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (uint64_t index = 1; index < count; ++index) {
            if (nodeCounts[index] > nodeCounts[index - 1]) {
                std::swap(moves[index], moves[index - 1]);
                std::swap(nodeCounts[index], nodeCounts[index - 1]);
                swapped = true;
            }
        }
    }
    // The second sort is stable, so equal scores stay ordered by their node counts.
    for (bool swapped = true; swapped;) {
        swapped = false;
        for (uint64_t index = 1; index < count; ++index) {
            if (moves[index].score > moves[index - 1].score) {
                std::swap(moves[index], moves[index - 1]);
                std::swap(nodeCounts[index], nodeCounts[index - 1]);
                swapped = true;
            }
        }
    }
}

void SearchContext::think(Board& board) {
    clearHistoryAndKillers();
    // searchRoot adds to these counts through all iterations, so they have to start from zero
    // here.
    clearRootMoveNodes();
    rootMoves.clear();
    nodes = 0;
    interruptible = false;
    const int64_t cpuStartMs = cpuTimeMs();
    iterativeDeepening(board);
    elapsedMs = cpuTimeMs() - cpuStartMs;
}

// Tests each move by playing it and looking for check on the side that moved, which is noted
// beforehand because doMove passes the turn. The list is compacted in place: kept never runs ahead
// of index, so no unread move is overwritten.
void SearchContext::keepLegalRootMoves(Board& board, MoveIterator& list) {
    const int32_t mover = board.sideToMove;
    uint64_t kept = 0;
    for (uint64_t index = 0; index < list.count; ++index) {
        const Move move = list.at(index);
        UndoRecord undo;
        board.doMove(move, undo);
        const bool exposesKing = board.computeInCheck(mover);
        board.undoMove(undo);
        if (!exposesKing) list.at(kept++) = move;
    }
    list.count = kept;
    list.cursor = 0;
}

// Gives each root move a first score from a full-window quiescence search, and splits plain moves
// into quiet moves and good or bad captures. searchRoot reduces only MOVE_QUIET, so a move left
// plain would not be reduced.
void SearchContext::scoreRootMoves(Board& board, MoveIterator& list) {
    for (uint64_t index = 0; index < list.count; ++index) {
        Move& move = list.at(index);
        const bool capture = board.isCapture(move);
        // The exchange is valued before the move is made, while the capture is still to be played
        // on the board.
        const int32_t exchange = capture ? board.see(move) : 0;
        UndoRecord undo;
        board.doMove(move, undo);
        board.computeInCheck(board.sideToMove);
        SearchNode node{false, move, false};
        move.score = -quiescence(board, node, -MATE_SCORE, MATE_SCORE, 0, 0, true);
        if (move.type == MOVE_PLAIN) {
            if (!capture)
                move.type = MOVE_QUIET;
            else
                move.type = exchange < 0 ? MOVE_BAD_CAPTURE : MOVE_GOOD_CAPTURE;
        }
        board.undoMove(undo);
    }
}

// Extrapolates from the last three cumulative times, taken as fractions of the budget; n is one
// past the newest record and must be at least 3. With a budget of 1000 and times 100, 200, 400: a
// = 0.4, growth = 0.5, and 400 * exp(0.4 * exp(0.5)) gives 773.
std::optional<int64_t> SearchContext::predictNextIterationMs(const int64_t* timeAt, int64_t budget, int32_t n) {
    const double last = static_cast<double>(timeAt[n - 1]);
    const double budgetMs = static_cast<double>(budget);
    const double a = last / budgetMs;
    const double b = static_cast<double>(timeAt[n - 2]) / budgetMs;
    const double c = static_cast<double>(timeAt[n - 3]) / budgetMs;
    const double growth = 0.7 * (b / a) + 0.3 * (c / b);
    const double predicted = last * std::exp(a * std::exp(growth));
    // 2^63 is exact as a double, while the largest int64_t is not. The range is checked first
    // because casting a NaN or an out-of-range double to an integer is undefined.
    const double limit = std::ldexp(1.0, 63);
    if (!std::isfinite(predicted) || predicted >= limit || predicted < -limit) return std::nullopt;
    return static_cast<int64_t>(predicted);
}

// The rules come in order of the depth at which they begin to apply, and each early return shields
// the ones below it: the time prediction is reached only from depth 8, when three earlier records
// surely exist.
bool SearchContext::iterationEndsSearch(int32_t depth, const int32_t* scoreAt, const int64_t* timeAt, Move& easyMove,
                                        const Move& bestMove) const {
    const int32_t score = scoreAt[depth];
    // A mate in one of the last three iterations will not be improved on by searching deeper.
    if (depth >= 6 && (std::abs(scoreAt[depth]) >= MATE_BOUND || std::abs(scoreAt[depth - 1]) >= MATE_BOUND ||
                       std::abs(scoreAt[depth - 2]) >= MATE_BOUND))
        return true;
    // Counts the unbroken run of earlier iterations with this same score. A draw score ends the
    // search once 25 of them agree, so at depth 26 at the earliest.
    int32_t same = 0;
    for (int32_t earlier = depth - 1; earlier >= 1 && scoreAt[earlier] == score; --earlier) ++same;
    if (same >= 25 && score == 0) return true;
    if (depth == 1) return false;
    // Once another move comes out best, the easy move is gone for the rest of the search. Depth 1
    // has returned above, so a disagreement there does not count.
    if (!easyMove.isNone() && easyMove.differs(bestMove)) easyMove = NO_MOVE;
    if (depth <= 5) return false;
    if (rootMoves.count == 1) return true;
    if (depth <= 7) return false;
    const int64_t budget = budgetMs;
    // An easy move that has kept almost all the effort needs no more than half the time.
    if (!easyMove.isNone() && easyMove.sameSquares(bestMove) && rootMoveNodes[0] >= nodes * 85 / 100 &&
        timeAt[depth] > budget / 2)
        return true;
    const std::optional<int64_t> predicted = predictNextIterationMs(timeAt, budget, depth + 1);
    return predicted.has_value() && budget < *predicted && timeAt[depth] > budget * 80 / 100;
}

// Plays out the iterations and answers with the move of the last completed one. alpha and beta
// outlive an iteration: searchRoot widens them through its references, and they stay in force
// until a new window is set.
void SearchContext::iterativeDeepening(Board& board) {
    int32_t alpha = -MATE_SCORE;
    int32_t beta = MATE_SCORE;
    const bool inCheck = board.computeInCheck(board.sideToMove);
    Move easyMove = NO_MOVE;
    Move bestMove = NO_MOVE;
    Move ponderMove = NO_MOVE;
    aspirationDelta = 0;
    PvLine bestPv;
    PvLine pv;

    if (inCheck)
        board.generateEvasions(rootMoves, static_cast<Color>(board.sideToMove));
    else
        board.generateAll(rootMoves, static_cast<Color>(board.sideToMove));
    keepLegalRootMoves(board, rootMoves);
    scoreRootMoves(board, rootMoves);
    rootMoves.sortByScore();
    // Scores of 620 and 100 make the first move easy, since 100 + 500 is below 620; 600 and 100 do
    // not.
    if (rootMoves.count >= 2 && rootMoves.at(1).score + EASY_MOVE_MARGIN < rootMoves.at(0).score)
        easyMove = rootMoves.at(0);

    int32_t scoreAt[ITERATION_RECORDS] = {};
    int64_t timeAt[ITERATION_RECORDS] = {};
    // The final report describes the iteration that bestMove comes from, not a stopped one after it.
    struct {
        int32_t depth, selDepth, alpha, beta;
    } completed = {0, 0, alpha, beta};
    // The depth indexes scoreAt and timeAt, so it has to stay below ITERATION_RECORDS.
    const int32_t deepest = std::min(maxDepth, MAX_SEARCH_DEPTH);
    for (int32_t depth = 1; depth <= deepest; ++depth) {
        pv.empty();
        selDepth = 0;
        // From depth 6 the window closes around the last score, widened by how much the scores have moved.
        if (depth >= ASPIRATION_FIRST_DEPTH && std::abs(scoreAt[depth - 1]) < ASPIRATION_SCORE_LIMIT) {
            const int32_t s1 = scoreAt[depth - 1];
            const int32_t s2 = scoreAt[depth - 2];
            const int32_t s3 = scoreAt[depth - 3];
            // Last scores 50, 30 and 70 give max(16, 20 + 40 / 2) + 7 = 47, a window from 3 to 97.
            // The narrowest possible step is 23.
            aspirationDelta = std::max(16, std::abs(s1 - s2) + std::abs(s2 - s3) / 2) + 7;
            alpha = std::max(s1 - aspirationDelta, -MATE_SCORE);
            beta = std::min(s1 + aspirationDelta, MATE_SCORE);
        }
        const int32_t score = searchRoot(board, alpha, beta, depth, pv);
        scoreAt[depth] = score;
        timeAt[depth] = searchTimeMs();
        // A stopped iteration is incomplete; only the first one must stand whatever happened.
        if (shouldStop() && depth > 1) break;
        bestMove = pv.moves[0];
        // Entries past pv.length may be left over from a longer line reported earlier in the
        // iteration, so the length is checked before the reply is read.
        ponderMove = pv.length >= 2 ? pv.moves[1] : NO_MOVE;
        bestPv = pv;
        completed = {depth, selDepth, alpha, beta};
        // From here on there is a searched move to play, so a stop may take effect.
        interruptible = true;
        if (depthLimited || infinite) continue;
        if (iterationEndsSearch(depth, scoreAt, timeAt, easyMove, bestMove)) break;
    }

    // Covers a search that ran no iteration, as with maxDepth 0: the best move of the first
    // scoring is played. Without legal moves bestMove stays empty.
    if (bestMove.isNone() && rootMoves.count > 0) {
        bestMove = rootMoves.at(0);
        ponderMove = NO_MOVE;
    }
    // Under UCI an infinite search must not send its best move before it is told to stop, so the
    // hold comes ahead of the final output.
    engine->holdBestMoveWhileInfinite();
    printInfo(bestPv, bestMove.score, searchTimeMs(), engine->hashTable->hashfull(), completed.depth, completed.selDepth,
              completed.alpha, completed.beta);
    printBestMove(bestMove, ponderMove);
}

void SearchContext::reportRootScore(const PvLine& pv, int32_t score, int32_t depth, int32_t alpha, int32_t beta) {
    // A stopped search's children return 0, so a score found after the stop is no result at all.
    if (shouldStop()) return;
    printInfo(pv, score, searchTimeMs(), engine->hashTable->hashfull(), depth, selDepth, alpha, beta);
}

// Searches all root moves to one depth and repeats the pass until some move beats alpha. a rises
// with each better move while alpha keeps the lower bound of the pass, so comparing the two at the
// end tells whether any move succeeded.
int32_t SearchContext::searchRoot(Board& board, int32_t& alpha, int32_t& beta, int32_t depth, PvLine& pv) {
    int32_t a = alpha;
    int32_t b = beta;
    const bool inCheck = board.inCheck;
    int32_t highCount = 0;
    int32_t lowCount = 0;
    for (;;) {
        rootMoves.sortRootMoves(rootMoveNodes);
        // Mate or stalemate. Without this return a would never leave alpha and the outer loop
        // would not end.
        if (rootMoves.count == 0) return inCheck ? -MATE_SCORE : 0;
        int32_t m = -MATE_SCORE;
        for (uint64_t index = 0; index < rootMoves.count; ++index) {
            Move& move = rootMoves.at(index);
            const int32_t moveNumber = static_cast<int32_t>(index) + 1;
            if (reportsRootProgress(*this))
                writeLine("info currmove " + moveToText(move) + " currmovenumber " + intToString(moveNumber));
            const int32_t extension = inCheck || isPromotion(move) ? 1 : 0;
            const int32_t childDepth = depth - 1 + extension;
            for (;;) {
                // Taken anew for each attempt, so that repeated searches also count towards the
                // move's effort.
                const int64_t nodesBefore = nodes;
                UndoRecord undo;
                board.doMove(move, undo);
                const bool givesCheck = board.computeInCheck(board.sideToMove);
                SearchNode child{true, move, false};
                // m > a here only when this move failed high and is searched again.
                if (moveNumber == 1 || m > a) {
                    m = -searchPv(board, child, -b, -a, childDepth, 1);
                } else {
                    // Only quiet moves from the third on, at depth 4 or more, lose a ply; checks,
                    // extended moves and passed pawn pushes keep their full depth.
                    const bool reducible = extension == 0 && !givesCheck && !isPassedPawnPush(board, move.to) &&
                                           moveNumber > 2 && depth > 3 && move.type == MOVE_QUIET;
                    const int32_t reduction = reducible ? 1 : 0;
                    // This search gets a single bound and can only tell whether the move beats a.
                    // If it does, the move is searched again at full depth with the open window to
                    // get its real score.
                    m = -searchNonPv(board, child, -a, childDepth - reduction, 1);
                    if (m > a) m = -searchPv(board, child, -b, -a, childDepth, 1);
                }
                board.undoMove(undo);
                rootMoveNodes[index] += nodes - nodesBefore;
                if (m < b) break;
                // Fail high: report it, widen beta by growing steps and search the move again.
                move.score = m;
                pv.moves[0] = move;
                extendPvFromHash(board, pv);
                reportRootScore(pv, m, depth, a, b);
                // With a step of 47, a beta of 97 grows to 144, 238 and 426. highCount is not
                // reset between moves, and the 64-bit sum is capped before it is narrowed.
                b = static_cast<int32_t>(
                    std::min<int64_t>(b + (int64_t{1} << highCount) * aspirationDelta, MATE_SCORE));
                ++highCount;
                beta = b;
            }
            if (m > a) {
                move.score = m;
                pv.moves[0] = move;
                // The report needs the alpha the move was searched with. Against the raised a, the
                // score would equal alpha and be printed as an upper bound.
                const int32_t searchedAlpha = a;
                // Makes m equal to a, so the test for a repeated search is false when the next
                // move begins.
                a = m;
                extendPvFromHash(board, pv);
                reportRootScore(pv, m, depth, searchedAlpha, b);
            } else {
                // A move that fails low has only an upper bound for a score. This also wipes the
                // score of an earlier fail high that the wider search did not confirm.
                move.score = -MATE_SCORE;
            }
        }
        if (reportsRootProgress(*this))
            writeLine("info depth " + intToString(depth) + " seldepth " + intToString(selDepth) + " nodes " +
                      intToString(nodes));
        if (a != alpha) {
            // Puts the best move and its node count at index 0, where iterationEndsSearch reads
            // them.
            rootMoves.sortRootMoves(rootMoveNodes);
            return a;
        }
        // Fail low: no move reached alpha, so lower it by growing steps and search every move again.
        a = static_cast<int32_t>(std::max<int64_t>(a - (int64_t{1} << lowCount) * aspirationDelta, -MATE_SCORE));
        ++lowCount;
        alpha = a;
    }
}
