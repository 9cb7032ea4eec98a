/*
 * Estimates the material won or lost by a move when both sides keep recapturing on its target
 * square, each with its cheapest piece. The exchange is played out on local bitboards, so the
 * board stays unchanged; a backward pass over the gains then lets either side stop when capturing
 * costs more.
 */
#include "board/Board.h"
#include "board/BoardTables.h"
#include "common/Bitboard.h"

namespace {

// A capture of the king ends the game, so no exchange after it counts.
constexpr int32_t KING_CAPTURE_VALUE = 12800;

// One entry per capture plus the first victim: 32 men can each capture at most once.
constexpr int32_t MAX_EXCHANGE_LENGTH = 33;

}  // namespace

int32_t Board::see(const Move& move) const {
    const int32_t from = move.from;
    const int32_t to = move.to;
    const int32_t mover = mailbox[from];
    const int32_t us = colorOf[mover];
    const int32_t them = us ^ 1;

    Bitboard occupied = occupancy();
    int32_t victim = mailbox[to];
    // An en passant target is empty, so the victim is set by hand and toggling epSquare lets
    // sliders see through that pawn's square.
    if (victim == NO_PIECE && typeOf[mover] == PAWN && epSquare != NO_SQUARE && fileOf[from] != fileOf[to]) {
        occupied ^= squareBit[epSquare];
        victim = pieceCode(them, PAWN);
    }
    if (typeOf[victim] == KING) return KING_CAPTURE_VALUE;

    const Bitboard diagonalSliders =
        pieceBB[WHITE_BISHOP] | pieceBB[BLACK_BISHOP] | pieceBB[WHITE_QUEEN] | pieceBB[BLACK_QUEEN];
    const Bitboard straightSliders =
        pieceBB[WHITE_ROOK] | pieceBB[BLACK_ROOK] | pieceBB[WHITE_QUEEN] | pieceBB[BLACK_QUEEN];
    // Pawn tables are crossed: a white pawn attacks the target from the squares a black pawn there
    // would attack.
    Bitboard attackers = (bishopAttacks(to, occupied) & diagonalSliders) |
                         (rookAttacks(to, occupied) & straightSliders) |
                         (knightAttacks[to] & (pieceBB[WHITE_KNIGHT] | pieceBB[BLACK_KNIGHT])) |
                         (blackPawnAttacks[to] & pieceBB[WHITE_PAWN]) | (whitePawnAttacks[to] & pieceBB[BLACK_PAWN]) |
                         (kingAttacks[to] & (pieceBB[WHITE_KING] | pieceBB[BLACK_KING]));

    int32_t gain[MAX_EXCHANGE_LENGTH];
    gain[0] = pieceValue[victim];
    int32_t capturer = mover;
    int32_t capturerSquare = from;
    int32_t side = us;
    int32_t length = 0;
    Bitboard seen = 0;
    while (true) {
        seen |= attackers;
        ++length;
        // Balance for the opponent if this capturer is retaken. The final entry has no recapture
        // behind it, and the backward pass skips it.
        gain[length] = pieceValue[capturer] - gain[length - 1];
        attackers &= ~squareBit[capturerSquare];
        occupied &= ~squareBit[capturerSquare];
        // Removing a man may uncover a slider behind it. The piece bitboards still hold used men,
        // so seen keeps them from joining twice.
        if ((diagonalSliders | straightSliders) & ~seen) {
            attackers |= ((bishopAttacks(to, occupied) & diagonalSliders) | (rookAttacks(to, occupied) & straightSliders)) &
                         ~seen;
        }
        side ^= 1;

        capturer = NO_PIECE;
        for (int32_t type = PAWN; type <= KING; ++type) {
            const Bitboard candidates = attackers & pieceBB[pieceCode(side, type)];
            if (candidates) {
                capturer = pieceCode(side, type);
                capturerSquare = lowestSquare(candidates);
                break;
            }
        }
        if (capturer == NO_PIECE) break;
    }

    // Pawn takes knight, pawn retakes: gain[0] is 415, gain[1] is 100 - 415 = -315, so the result
    // becomes 315.
    for (int32_t index = length - 1; index >= 1; --index)
        if (-gain[index] < gain[index - 1]) gain[index - 1] = -gain[index];
    return gain[0];
}
