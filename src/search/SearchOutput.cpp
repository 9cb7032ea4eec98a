/*
 * Turns search results into UCI text: moves, scores, info lines and the final best move. The
 * principal variation is not collected during the search: extendPvFromHash rebuilds it by
 * following hash moves from the root move, and printInfo then prints as many moves as pv.length
 * says.
 */
#include "search/SearchOutput.h"

#include <algorithm>

#include "board/Board.h"
#include "common/Output.h"
#include "common/StringUtil.h"
#include "common/Tables.h"
#include "search/Engine.h"
#include "search/SearchContext.h"

using StringUtil::intToString;

namespace {

// Scores beyond this print as mates; it lies below the search's mate bound so every mate shows as one.
constexpr int32_t MATE_PRINT_BOUND = 14700;
// Must not exceed PV_CAPACITY, since the line is written up to index PV_FROM_HASH_MAX - 1.
constexpr int32_t PV_FROM_HASH_MAX = 100;

// Indexed by piece type; types that are no promotion piece have an empty text.
const char* const promotionLetters[7] = {"", "n", "b", "r", "q", "", ""};

}  // namespace

std::string moveToText(const Move& move) {
    // Returns before NO_SQUARE could be used as an index into squareNames.
    if (move.from == NO_SQUARE || move.to == NO_SQUARE) return "";
    std::string text = std::string(squareNames[move.from]) + squareNames[move.to];
    if (move.promotion != NO_PIECE) text += promotionLetters[typeOf[move.promotion]];
    return text;
}

std::string scoreText(int32_t score, int32_t alpha, int32_t beta) {
    std::string text;
    if (score > MATE_PRINT_BOUND || score < -MATE_PRINT_BOUND) {
        // Turns plies into moves: MATE_SCORE - 3 gives (3 + 1) / 2 = mate 2, and -(MATE_SCORE - 4)
        // gives -4 / 2 = mate -2.
        const int32_t moves = score > 0 ? (MATE_SCORE - score + 1) / 2 : (-score - MATE_SCORE) / 2;
        text = "mate " + intToString(moves);
    } else {
        text = "cp " + intToString(score);
    }
    if (score >= beta)
        text += " lowerbound";
    else if (score <= alpha)
        text += " upperbound";
    return text;
}

// A time of 0 counts as 1 ms, which avoids a division by zero.
int64_t nodesPerSecond(int64_t nodes, int64_t timeMs) { return nodes * 1000 / std::max<int64_t>(1, timeMs); }

// Expects the board at the root position with pv.moves[0] set, and leaves the board as it found
// it.
void SearchContext::extendPvFromHash(Board& board, PvLine& pv) {
    if (pv.moves[0].isNone()) return;
    UndoRecord undo[PV_FROM_HASH_MAX];
    board.doMove(pv.moves[0], undo[0]);
    board.computeInCheck(board.sideToMove);
    pv.length = 1;
    for (int32_t ply = 1; ply < PV_FROM_HASH_MAX; ++ply) {
        HashEntry entry;
        if (!engine->hashTable->probe(board.key, entry, ply)) break;
        // The stored move is checked against the board because an entry can come from another
        // position with a matching key.
        const Move move = entry.move();
        // A draw right after the root move does not end the line: the root move itself is the answer there.
        if (!board.isValidMove(move) || (ply > 1 && board.isDraw())) break;
        pv.moves[ply] = move;
        pv.length = ply + 1;
        board.doMove(move, undo[ply]);
        board.computeInCheck(board.sideToMove);
    }
    // Exactly pv.length moves were played, and they have to be taken back last first.
    for (int32_t ply = pv.length - 1; ply >= 0; --ply) board.undoMove(undo[ply]);
}

void SearchContext::printInfo(const PvLine& pv, int32_t score, int64_t timeMs, int32_t hashfull, int32_t depth,
                              int32_t selectiveDepth, int32_t alpha, int32_t beta) {
    // An empty line means there is no iteration to report.
    if (!outputEnabled || pv.moves[0].isNone()) return;
    const std::string nps = intToString(nodesPerSecond(nodes, timeMs));
    writeLine("info depth " + intToString(depth) + " seldepth " + intToString(selectiveDepth));
    std::string line = "info depth " + intToString(depth) + " score " + scoreText(score, alpha, beta) + " time " +
                       intToString(timeMs) + " nodes " + intToString(nodes) + " nps " + nps + " pv";
    for (int32_t index = 0; index < pv.length; ++index) line += " " + moveToText(pv.moves[index]);
    writeLine(line);
    writeLine("info nodes " + intToString(nodes) + " time " + intToString(timeMs) + " nps " + nps + " hashfull " +
              intToString(hashfull));
}

void SearchContext::printBestMove(const Move& best, const Move& ponder) {
    if (!outputEnabled) return;
    if (best.isNone()) {
        writeLine("bestmove (none)");
        return;
    }
    std::string line = "bestmove " + moveToText(best);
    if (!ponder.isNone()) line += " ponder " + moveToText(ponder);
    writeLine(line);
}
