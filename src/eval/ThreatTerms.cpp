/*
 * Scores two kinds of pressure from attack sets already held in the EvalState: pieces under threat
 * and attacks on the squares around a king. Neither function generates attacks, so the sets of
 * both sides must be filled in first. Each call handles one colour and changes only that colour's
 * own term, so a full score needs a call per side.
 */
#include <array>

#include "board/Board.h"
#include "common/Bitboard.h"
#include "common/Tables.h"
#include "eval/Evaluator.h"

namespace {

// [attacker type][victim type]; the last column, no piece type, is empty.
constexpr PackedScore threatBonus[5][7] = {
    {makeScore(0, 0), makeScore(2, 3), makeScore(2, 3), makeScore(3, 5), makeScore(15, 20), makeScore(20, 25),
     makeScore(0, 0)},
    {makeScore(0, 0), makeScore(5, 10), makeScore(5, 10), makeScore(5, 10), makeScore(10, 15), makeScore(15, 20),
     makeScore(0, 0)},
    {makeScore(0, 0), makeScore(5, 10), makeScore(5, 10), makeScore(5, 10), makeScore(10, 15), makeScore(15, 20),
     makeScore(0, 0)},
    {makeScore(0, 0), makeScore(3, 5), makeScore(3, 5), makeScore(0, 0), makeScore(5, 10), makeScore(10, 15),
     makeScore(0, 0)},
    {makeScore(0, 0), makeScore(2, 4), makeScore(2, 4), makeScore(2, 4), makeScore(0, 0), makeScore(10, 15),
     makeScore(0, 0)}};

// [piece type][number of attacked king-zone squares]: the count times a per-type weight.
constexpr std::array<std::array<PackedScore, 10>, 6> kingAttackPenalty = [] {
    // Pawns and kings weigh nothing here. Three squares at weight (6, 10) give (18, 30).
    const PackedScore weight[6] = {makeScore(0, 0), makeScore(4, 7),  makeScore(4, 7),
                                   makeScore(5, 8), makeScore(6, 10), makeScore(0, 0)};
    std::array<std::array<PackedScore, 10>, 6> table{};
    for (int32_t type = PAWN; type <= KING; ++type)
        for (int32_t count = 0; count < 10; ++count) table[type][count] = weight[type] * count;
    return table;
}();

}  // namespace

void Evaluator::evaluateThreats(int32_t colour, EvalState& state) {
    const Board& board = *state.board;
    const int32_t them = colour ^ 1;
    // Victims guarded by one of their own pawns drop out, whatever attacks them.
    const Bitboard targets = board.byColour[them] & ~state.attacks[pieceOf[them][PAWN]] & state.attackedBy[colour];
    if (targets == 0) return;
    PackedScore& threats = state.term(TERM_PIECE_THREATS, colour);
    // One bonus per pair of attacker and victim type, however many pieces of each take part.
    for (int32_t attacker = PAWN; attacker <= QUEEN; ++attacker) {
        const Bitboard hits = state.attacks[pieceOf[colour][attacker]] & targets;
        if (hits == 0) continue;
        // The king is a victim too, so a check earns a bonus; pawn victims score zero in every
        // row.
        for (int32_t victim = PAWN; victim <= KING; ++victim)
            if ((hits & board.pieceBB[pieceOf[them][victim]]) != 0) threats += threatBonus[attacker][victim];
    }
}

void Evaluator::evaluateKingAttacks(int32_t colour, EvalState& state) {
    const int32_t them = colour ^ 1;
    const Bitboard zone = kingAttacks[state.board->kingSquare[colour]];
    PackedScore penalty;
    for (int32_t type = KNIGHT; type <= QUEEN; ++type) {
        // One set serves all pieces of a type, so a square hit by two rooks counts once.
        const Bitboard hits = state.attacks[pieceOf[them][type]] & zone;
        if (hits == 0) continue;
        // Knights weigh as one attacker, however many zone squares they reach.
        const int32_t count = type == KNIGHT ? 1 : popcount(hits);
        penalty += kingAttackPenalty[type][count];
    }
    // Subtracted because the term belongs to the side whose king is attacked. A knight reaching
    // two zone squares and a queen reaching three cost (4, 7) + (18, 30) = (22, 37).
    state.term(TERM_KING_THREATS, colour) -= penalty;
}
