/*
 * Generates pseudo-legal moves by intersecting each man's attack or push set with a mask of wanted
 * targets. The functions that take a set of origin squares do the work for pawns, knights, bishops
 * and rooks, and the per-piece functions call them with all men of that kind. The combined
 * generators choose the masks for captures, quiet moves or both. Pins and attacked king squares
 * are not considered, so callers must test legality themselves. Moves are appended, and existing
 * entries stay in place.
 */
#include "board/Board.h"
#include "board/MoveIterator.h"
#include "board/BoardTables.h"
#include "common/Bitboard.h"

namespace {

// The four promotions of one pawn and destination, always in this order.
inline void pushPromotions(MoveIterator& list, int32_t side, int32_t from, int32_t to, int32_t type) {
    // The four get equal scores in scoreMoves, so when pickBest compares them only their place in
    // the list decides.
    list.push(from, to, pieceCode(side, QUEEN), type);
    list.push(from, to, pieceCode(side, KNIGHT), type);
    list.push(from, to, pieceCode(side, ROOK), type);
    list.push(from, to, pieceCode(side, BISHOP), type);
}

// The moves are pushed as MOVE_PLAIN even when they capture; the scoring functions look at the
// board and set the class. An empty set adds nothing.
inline void pushEach(MoveIterator& list, int32_t from, Bitboard destinations) {
    while (destinations) list.pushPlain(from, popLsb(destinations));
}

}  // namespace

void Board::addPawnPushesFrom(MoveIterator& list, int32_t side, Bitboard targets, Bitboard fromSquares) const {
    const Bitboard occupied = occupancy();
    while (fromSquares) {
        const int32_t from = popLsb(fromSquares);
        // A man right in front also blocks the double step; pawns never stand on a back rank.
        const Bitboard inFront = occupied & squareBit[side == WHITE ? from + 8 : from - 8];
        // Shifting the blocker one rank on blocks the second square too: a man on E3 also closes
        // E4 to a pawn on E2.
        const Bitboard blocked = occupied | (side == WHITE ? inFront << 8 : inFront >> 8);
        // Targets are applied after blocking, so a double step can be listed without the single
        // one, for example when only E4 is wanted.
        Bitboard destinations = pawnPushesOf[side][from] & ~blocked & targets;
        if (squareBit[from] & seventhRank[side]) {
            while (destinations) pushPromotions(list, side, from, popLsb(destinations), MOVE_PROMOTION);
        } else {
            pushEach(list, from, destinations);
        }
    }
}

void Board::generatePawnPushes(MoveIterator& list, int32_t side, Bitboard targets) const {
    addPawnPushesFrom(list, side, targets, pieceBB[pieceCode(side, PAWN)]);
}

void Board::generatePawnCaptures(MoveIterator& list, int32_t side, Bitboard targets) const {
    Bitboard captureSet = targets;
    // epSquare holds the enemy pawn itself, so the capturing pawn lands one rank beyond it: with
    // the pawn on D5, White lands on D6. The square is added whatever targets holds, so in
    // evasions this capture may fail to answer the check.
    if (epSquare != NO_SQUARE) captureSet |= squareBit[side == WHITE ? epSquare + 8 : epSquare - 8];
    Bitboard pawns = pieceBB[pieceCode(side, PAWN)];
    while (pawns) {
        const int32_t from = popLsb(pawns);
        Bitboard destinations = pawnAttacksOf[side][from] & captureSet;
        if (squareBit[from] & seventhRank[side]) {
            while (destinations) pushPromotions(list, side, from, popLsb(destinations), MOVE_CAPTURE_PROMOTION);
        } else {
            pushEach(list, from, destinations);
        }
    }
}

// The origins are a parameter so that generateQuietChecks can move just the men that may uncover a
// check.
void Board::addKnightMovesFrom(MoveIterator& list, Bitboard targets, Bitboard fromSquares) const {
    while (fromSquares) {
        const int32_t from = popLsb(fromSquares);
        pushEach(list, from, knightAttacks[from] & targets);
    }
}

void Board::addBishopMovesFrom(MoveIterator& list, Bitboard targets, Bitboard fromSquares) const {
    const Bitboard occupied = occupancy();
    while (fromSquares) {
        const int32_t from = popLsb(fromSquares);
        // The attack set ends on the first man of either colour, so targets must leave out own men
        // or the list would hold captures of them.
        pushEach(list, from, bishopAttacks(from, occupied) & targets);
    }
}

void Board::addRookMovesFrom(MoveIterator& list, Bitboard targets, Bitboard fromSquares) const {
    const Bitboard occupied = occupancy();
    while (fromSquares) {
        const int32_t from = popLsb(fromSquares);
        pushEach(list, from, rookAttacks(from, occupied) & targets);
    }
}

void Board::generateKnightMoves(MoveIterator& list, int32_t side, Bitboard targets) const {
    addKnightMovesFrom(list, targets, pieceBB[pieceCode(side, KNIGHT)]);
}

void Board::generateBishopMoves(MoveIterator& list, int32_t side, Bitboard targets) const {
    addBishopMovesFrom(list, targets, pieceBB[pieceCode(side, BISHOP)]);
}

void Board::generateRookMoves(MoveIterator& list, int32_t side, Bitboard targets) const {
    addRookMovesFrom(list, targets, pieceBB[pieceCode(side, ROOK)]);
}

void Board::generateQueenMoves(MoveIterator& list, int32_t side, Bitboard targets) const {
    const Bitboard occupied = occupancy();
    Bitboard queens = pieceBB[pieceCode(side, QUEEN)];
    while (queens) {
        const int32_t from = popLsb(queens);
        // The queen's reach is the union of both slider sets from the same square and occupancy.
        pushEach(list, from, (bishopAttacks(from, occupied) | rookAttacks(from, occupied)) & targets);
    }
}

void Board::generateKingMoves(MoveIterator& list, int32_t side, Bitboard targets) const {
    const int32_t from = kingSquare[side];
    // A board without this king has NO_SQUARE here and gets no king moves.
    if (from != NO_SQUARE) pushEach(list, from, kingAttacks[from] & targets);
}

void Board::generateCastling(MoveIterator& list, int32_t side) const {
    const int32_t home = side == WHITE ? E1 : E8;
    // The king's two-square step is what doMove recognises as castling. The class is set at once,
    // so scoring does not treat the move as an ordinary quiet one.
    if (castlingAllowed(side, CASTLE_KING_SIDE)) list.push(home, home + 2, NO_PIECE, MOVE_CASTLING);
    if (castlingAllowed(side, CASTLE_QUEEN_SIDE)) list.push(home, home - 2, NO_PIECE, MOVE_CASTLING);
}

void Board::generatePieceMoves(MoveIterator& list, int32_t side, Bitboard targets) const {
    generateKnightMoves(list, side, targets);
    generateBishopMoves(list, side, targets);
    generateRookMoves(list, side, targets);
    generateQueenMoves(list, side, targets);
}

// Gives the same moves as generateCaptures and generateQuiets together, in a different order.
void Board::generateAll(MoveIterator& list, int32_t side) const {
    const Bitboard enemies = byColour[side ^ 1];
    const Bitboard empty = emptySquares();
    generatePawnCaptures(list, side, enemies);
    generatePawnPushes(list, side, empty);
    generatePieceMoves(list, side, empty | enemies);
    generateKingMoves(list, side, empty | enemies);
    generateCastling(list, side);
}

void Board::generateCaptures(MoveIterator& list, int32_t side) const {
    const Bitboard enemies = byColour[side ^ 1];
    // En passant is listed here although its target square is empty.
    generatePawnCaptures(list, side, enemies);
    generatePieceMoves(list, side, enemies);
    generateKingMoves(list, side, enemies);
}

void Board::generateQuiets(MoveIterator& list, int32_t side) const {
    const Bitboard empty = emptySquares();
    // Pushes that promote belong to the quiet list, not to the captures.
    generatePawnPushes(list, side, empty);
    generatePieceMoves(list, side, empty);
    generateKingMoves(list, side, empty);
    generateCastling(list, side);
}

void Board::generateQuietPromotions(MoveIterator& list, int32_t side, Bitboard targets) const {
    // Only pawns one step from the last rank are passed on, so each push found becomes four
    // promotions.
    addPawnPushesFrom(list, side, targets, pieceBB[pieceCode(side, PAWN)] & seventhRank[side]);
}
