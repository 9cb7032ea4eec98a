/*
 * Builds two special move lists from rays cast out of a king's square: the replies to a check, and
 * the quiet moves that give one. Both functions turn the rays into target masks and pass these to
 * the piece generators, which append to the list they are given. A mask may be wider than the
 * exact answer and takes no account of pins, so the lists are pseudo-legal. MoveIterator::next
 * puts evasions through isLegal before it hands them out.
 */
#include "board/Board.h"
#include "board/MoveIterator.h"
#include "board/BoardTables.h"

namespace {

// Both directions of every line through the king whose rays reach a checking slider.
Bitboard checkingLines(Bitboard rays, Bitboard sliders, Bitboard firstLine, Bitboard secondLine) {
    // Both ends of a line are kept, so squares behind the king can be included. With the king on
    // E4 and a rook on E8 of an otherwise empty file, the result is E5 to E8 and also E3 to E1.
    Bitboard lines = 0;
    if (firstLine & rays & sliders) lines |= firstLine & rays;
    if (secondLine & rays & sliders) lines |= secondLine & rays;
    return lines;
}

}  // namespace

void Board::generateEvasions(MoveIterator& list, int32_t side) const {
    const int32_t them = side ^ 1;
    const int32_t king = kingSquare[side];
    const Bitboard occupied = occupancy();
    const Bitboard queens = pieceBB[pieceCode(them, QUEEN)];
    const Bitboard diagonalSliders = pieceBB[pieceCode(them, BISHOP)] | queens;
    const Bitboard straightSliders = pieceBB[pieceCode(them, ROOK)] | queens;

    Bitboard checkMask = 0;
    if (diagonalSliders) {
        const Bitboard rays = bishopAttacks(king, occupied);
        if (rays & diagonalSliders)
            checkMask |= checkingLines(rays, diagonalSliders, diagonalLineMask[king], antiDiagonalLineMask[king]);
    }
    if (straightSliders) {
        const Bitboard rays = rookAttacks(king, occupied);
        if (rays & straightSliders)
            checkMask |= checkingLines(rays, straightSliders, fileLineMask[king], rankLineMask[king]);
    }
    checkMask |= pieceBB[pieceCode(them, KNIGHT)] & knightAttacks[king];
    // Pawn attacks are read backwards: a pawn of this side on the king's square would hit exactly
    // the squares from which enemy pawns hit the king.
    checkMask |= pieceBB[pieceCode(them, PAWN)] & pawnAttacksOf[side][king];

    const Bitboard checkers = byColour[them] & checkMask;
    const Bitboard interpositions = ~occupied & checkMask;
    // The rays end on the first man of either colour, so an own blocker behind the king has to be
    // taken out here.
    const Bitboard targets = checkMask & ~byColour[side];
    generatePawnCaptures(list, side, checkers);
    generatePawnPushes(list, side, interpositions);
    generatePieceMoves(list, side, targets);
    // King steps ignore checkMask, because stepping off the line also answers a check. The
    // destination may still be attacked.
    generateKingMoves(list, side, ~byColour[side]);
}

void Board::generateQuietChecks(MoveIterator& list, int32_t side) const {
    const int32_t enemyKing = kingSquare[side ^ 1];
    const Bitboard occupied = occupancy();
    const Bitboard empty = ~occupied;
    const Bitboard own = byColour[side];
    const Bitboard queens = pieceBB[pieceCode(side, QUEEN)];
    const Bitboard rooks = pieceBB[pieceCode(side, ROOK)];
    const Bitboard diagonalSliders = pieceBB[pieceCode(side, BISHOP)] | queens;
    const Bitboard straightSliders = rooks | queens;

    const Bitboard bishopLines = diagonalSliders ? bishopAttacks(enemyKing, occupied) : 0;
    const Bitboard rookLines = straightSliders ? rookAttacks(enemyKing, occupied) : 0;
    const Bitboard knightChecks = knightAttacks[enemyKing];
    const Bitboard pawnChecks = pawnAttacksOf[side ^ 1][enemyKing];

    // Men that may uncover a check by a slider behind them; moves that would check
    // directly are left to the direct-check step so that none is appended twice.
    Bitboard straightCandidates = 0;
    // Discoveries are looked for only while no own rook or queen already reaches the king. The
    // line masks ignore what stands between, so a candidate need not be the only blocker.
    if (straightSliders && rookLines && (straightSliders & rookLines) == 0) {
        if (straightSliders & fileLineMask[enemyKing]) straightCandidates |= own & fileLineMask[enemyKing];
        if (straightSliders & rankLineMask[enemyKing]) straightCandidates |= own & rankLineMask[enemyKing];
        // A bishop's move changes both file and rank, so it always leaves the line it was
        // blocking.
        addBishopMovesFrom(list, empty & ~bishopLines, straightCandidates & pieceBB[pieceCode(side, BISHOP)]);
    }
    Bitboard diagonalCandidates = 0;
    if (diagonalSliders && bishopLines && (diagonalSliders & bishopLines) == 0) {
        if (diagonalSliders & diagonalLineMask[enemyKing]) diagonalCandidates |= own & diagonalLineMask[enemyKing];
        if (diagonalSliders & antiDiagonalLineMask[enemyKing])
            diagonalCandidates |= own & antiDiagonalLineMask[enemyKing];
        addPawnPushesFrom(list, side, empty & ~pawnChecks, diagonalCandidates & pieceBB[pieceCode(side, PAWN)]);
        addRookMovesFrom(list, empty & ~rookLines, diagonalCandidates & rooks);
    }
    // The union lists a knight once even if it stands on both kinds of line.
    addKnightMovesFrom(list, empty & ~knightChecks,
                       (straightCandidates | diagonalCandidates) & pieceBB[pieceCode(side, KNIGHT)]);

    generateBishopMoves(list, side, empty & bishopLines);
    generateQueenMoves(list, side, empty & (bishopLines | rookLines));
    generateRookMoves(list, side, empty & rookLines);
    generateKnightMoves(list, side, empty & knightChecks);
    generatePawnPushes(list, side, empty & pawnChecks);

    if (rooks && rookLines) {
        const int32_t home = side == WHITE ? E1 : E8;
        // The castled rook lands next to the king's home square. With the enemy king on F8 and the
        // file open down to F1, rookLines holds F1.
        if ((rookLines & squareBit[home + 1]) && castlingAllowed(side, CASTLE_KING_SIDE))
            list.push(home, home + 2, NO_PIECE, MOVE_CASTLING);
        if ((rookLines & squareBit[home - 1]) && castlingAllowed(side, CASTLE_QUEEN_SIDE))
            list.push(home, home - 2, NO_PIECE, MOVE_CASTLING);
    }
}
