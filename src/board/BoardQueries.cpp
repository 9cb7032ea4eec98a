/*
 * Answers questions about a position without making a move: attacks, check, castling, whether a
 * move from elsewhere can be played here, and draws. Most answers come from intersecting an attack
 * set with a piece set. isAttacked carries the check and castling tests, and computeInCheck stores
 * its result in inCheck, which castlingAllowed then trusts. That flag must therefore describe the
 * side to move before isValidMove is asked about castling.
 */
#include "board/Board.h"
#include "board/BoardTables.h"

// The colour is that of the defender. Attacks are cast outward from the square and met with enemy
// men of the same kind. For pawns the defender's own attack pattern is used, since a white pawn on
// e4 would hit d5 and f5, just where black pawns attacking e4 stand.
bool Board::isAttacked(int32_t colour, int32_t square) const {
    if (square == NO_SQUARE) return false;
    const int32_t them = colour ^ 1;
    const Bitboard occupied = occupancy();
    const Bitboard queens = pieceBB[pieceCode(them, QUEEN)];
    if ((pieceBB[pieceCode(them, BISHOP)] | queens) & bishopAttacks(square, occupied)) return true;
    if ((pieceBB[pieceCode(them, ROOK)] | queens) & rookAttacks(square, occupied)) return true;
    if (pieceBB[pieceCode(them, KNIGHT)] & knightAttacks[square]) return true;
    if (pieceBB[pieceCode(them, PAWN)] & pawnAttacksOf[colour][square]) return true;
    return (pieceBB[pieceCode(them, KING)] & kingAttacks[square]) != 0;
}

bool Board::computeInCheck(int32_t colour) {
    inCheck = isAttacked(colour, kingSquare[colour]);
    return inCheck;
}

// The king may not start on, cross or reach an attacked square: inCheck covers the first and the
// last line the other two. For White's queen side these are d1 and c1, so an attack on b1 does not
// matter.
bool Board::castlingAllowed(int32_t side, int32_t castlingSide) const {
    if (castled[side] || (castlingRights[side] & castlingSide) == 0 || inCheck) return false;
    if (occupancy() & castlingPath[side][castlingSide]) return false;
    const int32_t home = side == WHITE ? E1 : E8;
    const int32_t step = castlingSide == CASTLE_KING_SIDE ? 1 : -1;
    return !isAttacked(side, home + step) && !isAttacked(side, home + 2 * step);
}

bool Board::isValidCastling(int32_t from, int32_t to) const {
    return castlingAllowed(sideToMove, to > from ? CASTLE_KING_SIDE : CASTLE_QUEEN_SIDE);
}

bool Board::pawnReaches(int32_t from, int32_t to) const {
    const int32_t side = sideToMove;
    const Bitboard target = squareBit[to];
    if (pawnAttacksOf[side][from] & target) {
        if (mailbox[to] != NO_PIECE) return true;
        // epSquare holds the pawn itself, so the target lies one rank beyond it. With a black pawn
        // on d5 (35), White captures to d6 (43).
        return epSquare != NO_SQUARE && to == (side == WHITE ? epSquare + 8 : epSquare - 8);
    }
    if ((pawnPushesOf[side][from] & target) == 0 || mailbox[to] != NO_PIECE) return false;
    const int32_t front = side == WHITE ? from + 8 : from - 8;
    // A double step also needs the square in between empty: e2 to e4 (12 to 28) requires e3 (20)
    // to be free.
    return to == front || mailbox[front] == NO_PIECE;
}

bool Board::isValidMove(const Move& move) const {
    const int32_t from = move.from;
    const int32_t to = move.to;
    // Squares off the board can come from a damaged table entry; nothing below may index with them.
    if (static_cast<uint32_t>(from) >= SQUARE_COUNT || static_cast<uint32_t>(to) >= SQUARE_COUNT) return false;
    const int32_t piece = mailbox[from];
    if (piece == NO_PIECE || colorOf[piece] != sideToMove) return false;
    if (mailbox[to] != NO_PIECE && colorOf[mailbox[to]] == sideToMove) return false;

    const int32_t type = typeOf[piece];
    const bool promotes = move.promotion != NO_PIECE;
    if (type == PAWN) {
        // A pawn must carry a promotion piece exactly when it leaves its seventh rank, so both a
        // missing and a surplus one are refused.
        if (promotes != ((squareBit[from] & seventhRank[sideToMove]) != 0)) return false;
    } else if (promotes) {
        return false;
    }

    const int32_t home = sideToMove == WHITE ? E1 : E8;
    // Castling is recognised by the king's two-square step, not by the move's type. It returns
    // here because the king's attack table does not reach that far.
    if (type == KING && from == home && (to == home + 2 || to == home - 2)) return isValidCastling(from, to);

    const Bitboard target = squareBit[to];
    bool reaches = false;
    switch (type) {
        case PAWN: reaches = pawnReaches(from, to); break;
        case KNIGHT: reaches = (knightAttacks[from] & target) != 0; break;
        case BISHOP: reaches = (bishopAttacks(from, occupancy()) & target) != 0; break;
        case ROOK: reaches = (rookAttacks(from, occupancy()) & target) != 0; break;
        case QUEEN:
            reaches = ((bishopAttacks(from, occupancy()) | rookAttacks(from, occupancy())) & target) != 0;
            break;
        default: reaches = (kingAttacks[from] & target) != 0; break;
    }
    return reaches && leavesKingSafe(move);
}

// A pawn changing file onto an empty square can only be capturing en passant, so this holds for
// moves that are at least pseudo-legal.
bool Board::isCapture(const Move& move) const {
    if (mailbox[move.to] != NO_PIECE) return true;
    return typeOf[mailbox[move.from]] == PAWN && epSquare != NO_SQUARE && fileOf[move.from] != fileOf[move.to];
}

bool Board::hasPawnOnSeventh() const {
    return ((pieceBB[WHITE_PAWN] & seventhRank[WHITE]) | (pieceBB[BLACK_PAWN] & seventhRank[BLACK])) != 0;
}

bool Board::isDraw() const {
    if (halfmoveClock >= 4) {
        // A FEN may give a clock longer than the history it comes with; only keys that exist are compared.
        const int32_t oldest = historyTop - halfmoveClock < 0 ? 0 : historyTop - halfmoveClock;
        // Steps of two keep the same side to move, and four plies is the shortest way back to a
        // position. With historyTop 20 and clock 6, entries 16 and 14 are compared. A single
        // earlier occurrence counts as a draw.
        for (int32_t index = historyTop - 4; index >= oldest; index -= 2)
            if (keyHistory[index] == key) return true;
    }
    constexpr int32_t KINGS_AND_BISHOP = 2 * 15000 + 420;
    // With a pawn on the board, or with more material than this limit, only the hundred-ply clock
    // can still give a draw.
    if ((pieceBB[WHITE_PAWN] | pieceBB[BLACK_PAWN]) != 0 || material[WHITE] + material[BLACK] > KINGS_AND_BISHOP)
        return halfmoveClock >= 100;
    return true;
}
