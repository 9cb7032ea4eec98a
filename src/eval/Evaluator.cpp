/*
 * Runs one evaluation from a board to a score for the side to move. A fresh record is filled with
 * the cheap terms, and their tapered balance may already lie far enough outside the search window
 * to be returned. Otherwise the full terms are added in a fixed order, because later ones read the
 * attack maps that earlier ones leave in the record. Both paths end in the same reporting step,
 * and the pawn hash is what the evaluator keeps from one call to the next.
 */
#include "eval/Evaluator.h"

#include <algorithm>
#include <cstring>

#include "board/Board.h"
#include "common/Output.h"
#include "common/Tables.h"

namespace {

// A side that has not castled but still holds some right gets neither bonus nor penalty.
PackedScore castlingAndBishopPairTerm(const Board& board, int32_t colour) {
    PackedScore score;
    if (board.castled[colour] != 0)
        score += CASTLED_BONUS;
    else if (board.castlingRights[colour] == 0)
        score += NO_CASTLING_PENALTY;
    const Bitboard bishops = board.pieceBB[pieceOf[colour][BISHOP]];
    // Two bishops on squares of the same shade, possible after a promotion, do not count as a
    // pair.
    if ((bishops & LIGHT_SQUARES) != 0 && (bishops & DARK_SQUARES) != 0) score += BISHOP_PAIR_BONUS;
    return score;
}

}  // namespace

Evaluator::Evaluator() { clearPawnHash(); }

void Evaluator::clearPawnHash() { std::memset(static_cast<void*>(pawnHash), 0, sizeof(pawnHash)); }

int32_t Evaluator::evaluate(const Board& board, int32_t alpha, int32_t beta) {
    EvalState state;
    state.setUp(board);
    int32_t score = state.combinedScore();
    if (!state.exitsLazily(score, alpha, beta)) {
        evaluateFullTerms(state);
        score = state.finalScore();
    }
    return report(state, score);
}

void Evaluator::evaluateFullTerms(EvalState& state) {
    // Must come first: the piece terms take the enemy pawns' attacks out of the mobility area and
    // test outposts against both pawn maps.
    state.computePawnAttacks();
    // The pawn terms and the threats read the attack maps of both colours.
    evaluatePieces(state.side, state);
    evaluatePieces(state.other, state);
    evaluatePawnTerms(state);
    evaluateThreats(state.side, state);
    evaluateThreats(state.other, state);
    evaluateKingAttacks(state.side, state);
    evaluateKingAttacks(state.other, state);
}

int32_t Evaluator::report(EvalState& state, int32_t score) {
    if (!trace) return score;
    // On the lazy path finalScore has not run, so the slot is filled here for describe to read.
    state.components[FINAL_SCORE_SLOT] = PackedScore(score);
    writeText(state.describe());
    return state.components[FINAL_SCORE_SLOT].raw;
}

void EvalState::setUp(const Board& position) {
    board = &position;
    occupied = position.byColour[WHITE] | position.byColour[BLACK];
    side = position.sideToMove;
    other = side ^ 1;
    pawns[WHITE] = position.pieceBB[WHITE_PAWN];
    pawns[BLACK] = position.pieceBB[BLACK_PAWN];
    // The terms are built up with +=, so they must start from zero. The attack maps are not
    // cleared here and hold nothing usable until the full terms run.
    std::fill(std::begin(components), std::end(components), PackedScore());
    term(TERM_PIECES, WHITE) = position.pstSum[WHITE];
    term(TERM_PIECES, BLACK) = position.pstSum[BLACK];
    term(TERM_PIECES, side) += castlingAndBishopPairTerm(position, side);
    term(TERM_PIECES, other) += castlingAndBishopPairTerm(position, other);
}

int32_t EvalState::combinedScore() const {
    PackedScore balance;
    for (int32_t evalTerm = 0; evalTerm < TERM_COUNT; ++evalTerm)
        balance += term(evalTerm, side) - term(evalTerm, other);
    const int32_t score = taperScore(balance, board->phase) + board->material[side] - board->material[other];
    return std::clamp(score, -MATE_SCORE, MATE_SCORE);
}

bool EvalState::exitsLazily(int32_t lazyScore, int32_t alpha, int32_t beta) const {
    // A side in check may lose material at once, so its balance alone says too little.
    if (board->inCheck) return false;
    // With alpha 50, beta 60 and the margin of 200, a lazy score of -150 or less, or 260 or more,
    // ends the evaluation.
    return lazyScore <= alpha - LAZY_MARGIN || lazyScore >= beta + LAZY_MARGIN;
}

void EvalState::computePawnAttacks() {
    const Bitboard towardFileA = pawnCaptureShiftMask[0];
    const Bitboard towardFileH = pawnCaptureShiftMask[1];
    // Adding 7 goes one rank up and one file toward a, so e4 (28) gives d5 (35); adding 9 gives f5
    // (37). The masks have to drop the edge file first, since a4 (24) plus 7 would be h4 (31).
    attacks[WHITE_PAWN] = ((pawns[WHITE] & towardFileA) << 7) | ((pawns[WHITE] & towardFileH) << 9);
    attacks[BLACK_PAWN] = ((pawns[BLACK] & towardFileA) >> 9) | ((pawns[BLACK] & towardFileH) >> 7);
}

int32_t EvalState::finalScore() {
    // Slot 15 lies beyond the last term slot, 3 * 4 + 1 = 13, so storing the total never feeds
    // back into the sum.
    components[FINAL_SCORE_SLOT] = PackedScore(combinedScore());
    return components[FINAL_SCORE_SLOT].raw;
}
