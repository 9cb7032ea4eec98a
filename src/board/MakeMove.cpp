/*
 * Plays and takes back moves on the board while keeping the bitboards, mailbox, counts, material,
 * square sums and hash keys in step. doMove first saves the state that cannot be recomputed in an
 * UndoRecord, then changes the men through putPiece, removePiece and shiftPiece, and finally
 * stores the new key and appends it to keyHistory. undoMove reverses the men and copies the saved
 * values back, so moves must be undone in reverse order with their own records. Null moves follow
 * the same pattern but leave the men alone, and their records suit undoNullMove only.
 */
#include <array>

#include "board/Board.h"
#include "board/BoardTables.h"
#include "common/PieceSquare.h"
#include "common/Random.h"

namespace {

// The rook's corner and target square of each castling, by the king's target square.
struct CastlingRookMove {
    int32_t corner;
    int32_t target;
};

constexpr CastlingRookMove castlingRookMove(int32_t kingTarget) {
    // The default stands for C8, the one castling target not named above it.
    switch (kingTarget) {
        case G1: return {H1, F1};
        case C1: return {A1, D1};
        case G8: return {H8, F8};
        default: return {A8, D8};
    }
}

// The bits of castlingIndex that survive a move from or to each square. Rights exist only
// while their king and rook stand at home, so any move touching a home square ends them.
constexpr std::array<int32_t, SQUARE_COUNT> castlingBitsKept = [] {
    // White's two rights are bits 3 and 2, Black's are bits 1 and 0, with the queen side in the
    // higher bit of each pair. So 3 (0011) on E1 drops both of White's, and 7 (0111) on A1 drops
    // only White's queen side.
    std::array<int32_t, SQUARE_COUNT> kept{};
    for (int32_t& bits : kept) bits = 15;
    kept[E1] = 3;
    kept[A1] = 7;
    kept[H1] = 11;
    kept[E8] = 12;
    kept[A8] = 13;
    kept[H8] = 14;
    return kept;
}();

}  // namespace

// The square must be empty. An earlier occupant would vanish from the mailbox but stay in its
// bitboards, counts and material.
void Board::putPiece(int32_t piece, int32_t square) {
    const int32_t colour = colorOf[piece];
    pieceBB[piece] |= squareBit[square];
    byColour[colour] |= squareBit[square];
    mailbox[square] = piece;
    ++pieceCount[piece];
    ++menCount[colour];
    material[colour] += pieceValue[piece];
    pstSum[colour] += packedPst[piece][square];
    if (typeOf[piece] == KING) kingSquare[colour] = square;
}

void Board::removePiece(int32_t piece, int32_t square) {
    const int32_t colour = colorOf[piece];
    // XOR clears the bit only if the piece really stands here; otherwise it would set it.
    pieceBB[piece] ^= squareBit[square];
    byColour[colour] ^= squareBit[square];
    mailbox[square] = NO_PIECE;
    --pieceCount[piece];
    --menCount[colour];
    material[colour] -= pieceValue[piece];
    pstSum[colour] -= packedPst[piece][square];
    if (typeOf[piece] == KING) kingSquare[colour] = NO_SQUARE;
}

// The same fields as removePiece followed by putPiece, without touching counts or material.
inline void Board::shiftPiece(int32_t piece, int32_t from, int32_t to) {
    const int32_t colour = colorOf[piece];
    // One XOR clears the origin and sets the target, provided the target is empty. If a man of the
    // same kind stood there, its bit would be cleared instead, so doMove takes the victim off
    // first.
    const Bitboard fromTo = squareBit[from] | squareBit[to];
    pieceBB[piece] ^= fromTo;
    byColour[colour] ^= fromTo;
    mailbox[from] = NO_PIECE;
    mailbox[to] = piece;
    pstSum[colour] += packedPst[piece][to] - packedPst[piece][from];
    if (typeOf[piece] == KING) kingSquare[colour] = to;
}

// Takes a man off the board for good; returns what that changes in the position key.
Key Board::captureMan(int32_t victim, int32_t square, UndoRecord& undo) {
    removePiece(victim, square);
    // Only a capture sets this flag, so doMove clears it before any call to this function.
    undo.captured = 1;
    undo.capturedPiece = victim;
    undo.capturedSquare = square;
    // The pawn key is updated in place, while the change to the full key is returned for the
    // caller to fold into its local copy.
    if (typeOf[victim] == PAWN) pawnKey ^= zobristPieceSquare[victim][square];
    // The phase value rises as men leave the board; doMove lowers it again for a promoted piece.
    setPhase(phase + phaseWeight[typeOf[victim]]);
    return zobristPieceSquare[victim][square];
}

// Moves the rook of a castling whose king has just reached kingTarget; returns the key change.
Key Board::castleRook(int32_t side, int32_t kingTarget, UndoRecord& undo) {
    // Castling rights are not touched here. doMove drops them because the king has left its home
    // square.
    const CastlingRookMove rook = castlingRookMove(kingTarget);
    const int32_t rookPiece = pieceCode(side, ROOK);
    shiftPiece(rookPiece, rook.corner, rook.target);
    switch (kingTarget) {
        case G1: undo.castledWhiteKingSide = 1; break;
        case C1: undo.castledWhiteQueenSide = 1; break;
        case G8: undo.castledBlackKingSide = 1; break;
        default: undo.castledBlackQueenSide = 1; break;
    }
    castled[side] = 1;
    return zobristPieceSquare[rookPiece][rook.corner] ^ zobristPieceSquare[rookPiece][rook.target];
}

void Board::doMove(const Move& move, UndoRecord& undo) {
    const int32_t from = move.from;
    const int32_t to = move.to;
    const int32_t promotion = move.promotion;
    const int32_t piece = mailbox[from];
    const int32_t victim = mailbox[to];
    // Read from the moving piece rather than sideToMove, whose last store the processor
    // cannot always forward to this load.
    const int32_t side = colorOf[piece];

    // castleRook sets just one of these flags, so all four must be cleared first in case the
    // record is reused.
    undo.castledWhiteKingSide = undo.castledWhiteQueenSide = 0;
    undo.castledBlackKingSide = undo.castledBlackQueenSide = 0;
    undo.captured = 0;
    undo.promoted = promotion != NO_PIECE;
    undo.key = key;
    undo.pawnKey = pawnKey;
    undo.capturedPiece = NO_PIECE;
    undo.capturedSquare = NO_SQUARE;
    undo.castlingRightsWhite = castlingRights[WHITE];
    undo.castlingRightsBlack = castlingRights[BLACK];
    undo.epSquare = epSquare;
    undo.movedPiece = piece;
    undo.from = from;
    undo.to = to;
    undo.halfmoveClock = halfmoveClock;
    undo.phase = phase;
    // doMove saves inCheck without working out a new value for it.
    undo.inCheck = inCheck;

    // Both side keys flip, whichever side moves.
    Key newKey = key ^ zobristSide[WHITE] ^ zobristSide[BLACK];
    if (epSquare != NO_SQUARE) newKey ^= zobristEnPassant[fileOf[epSquare]];
    int32_t clock = halfmoveClock + 1;
    if (victim != NO_PIECE) {
        // The victim goes before the mover arrives, since both use the same square.
        newKey ^= captureMan(victim, to, undo);
        clock = 0;
    }
    if (promotion == NO_PIECE) {
        shiftPiece(piece, from, to);
        newKey ^= zobristPieceSquare[piece][from] ^ zobristPieceSquare[piece][to];
    } else {
        removePiece(piece, from);
        putPiece(promotion, to);
        newKey ^= zobristPieceSquare[piece][from] ^ zobristPieceSquare[promotion][to];
        setPhase(phase - phaseWeight[typeOf[promotion]]);
    }

    // The new value waits in a local because the en passant test below still needs the old
    // epSquare.
    int32_t newEpSquare = NO_SQUARE;
    const int32_t type = typeOf[piece];
    if (type == PAWN) {
        clock = 0;
        // A promoting pawn leaves the pawn key altogether, so its target square is added only for
        // an ordinary pawn move.
        pawnKey ^= zobristPieceSquare[piece][from];
        if (promotion == NO_PIECE) pawnKey ^= zobristPieceSquare[piece][to];
        if (to - from == 16 || from - to == 16) {
            // epSquare is where the double-stepped pawn stands, not the square it passed over: E2
            // to E4 stores E4.
            newEpSquare = to;
            newKey ^= zobristEnPassant[fileOf[to]];
        } else if (epSquare != NO_SQUARE && victim == NO_PIECE && fileOf[from] != fileOf[to]) {
            // A pawn that changes file onto an empty square has captured en passant. After E2 to
            // E4, a black pawn going from D4 to E3 removes the man on E4, not one on its target.
            newKey ^= captureMan(pieceCode(side ^ 1, PAWN), epSquare, undo);
        }
    } else if (type == KING && (to - from == 2 || from - to == 2)) {
        newKey ^= castleRook(side, to, undo);
        clock = 0;
    }

    const int32_t rightsBefore = castlingRights[WHITE] * 4 + castlingRights[BLACK];
    if (rightsBefore != 0) {
        // Both squares count, since a rook may be captured at home. With all rights, 15, a rook
        // going from A1 to take on A8 gives 15 & 7 & 13 = 5, which leaves each side its king side.
        const int32_t rightsAfter = rightsBefore & castlingBitsKept[from] & castlingBitsKept[to];
        if (rightsAfter != rightsBefore) {
            castlingRights[WHITE] = rightsAfter >> 2;
            castlingRights[BLACK] = rightsAfter & 3;
            newKey ^= zobristCastling[rightsBefore] ^ zobristCastling[rightsAfter];
        }
    }

    epSquare = newEpSquare;
    halfmoveClock = clock;
    key = newKey;
    sideToMove = side ^ 1;
    // historyTop indexes the newest key, so undoing only has to step it back.
    keyHistory[++historyTop] = newKey;
}

void Board::undoMove(const UndoRecord& undo) {
    if (undo.promoted) {
        // The record does not hold the promoted piece, so it is read from the board before the
        // pawn returns.
        removePiece(mailbox[undo.to], undo.to);
        putPiece(undo.movedPiece, undo.from);
    } else {
        shiftPiece(undo.movedPiece, undo.to, undo.from);
    }
    // This must follow the mover's return, because in an ordinary capture the victim goes back to
    // the square the mover has just left.
    if (undo.captured) putPiece(undo.capturedPiece, undo.capturedSquare);
    // Only a king's two-square move can be a castling; testing that first spares the byte loads of
    // the four flags, which doMove writes as one word that the processor cannot forward to them.
    if (typeOf[undo.movedPiece] == KING && (undo.to - undo.from == 2 || undo.from - undo.to == 2) &&
        (undo.castledWhiteKingSide | undo.castledWhiteQueenSide | undo.castledBlackKingSide |
         undo.castledBlackQueenSide))
        uncastleRook(undo.to);

    halfmoveClock = undo.halfmoveClock;
    // The piece helpers above do not change the phase, so it is restored from the record, unlike
    // material and counts.
    phase = undo.phase;
    inCheck = undo.inCheck;
    castlingRights[WHITE] = undo.castlingRightsWhite;
    castlingRights[BLACK] = undo.castlingRightsBlack;
    epSquare = undo.epSquare;
    --historyTop;
    // The mover's colour, written without reading the field back.
    sideToMove = colorOf[undo.movedPiece];
    pawnKey = undo.pawnKey;
    key = undo.key;
}

void Board::uncastleRook(int32_t kingTarget) {
    const CastlingRookMove rook = castlingRookMove(kingTarget);
    // Squares below A2 form the first rank, so G1 and C1 mean White.
    const int32_t colour = kingTarget < A2 ? WHITE : BLACK;
    shiftPiece(pieceCode(colour, ROOK), rook.target, rook.corner);
    castled[colour] = 0;
}

// The fields captured, promoted and inCheck are not filled in, so undoMove must not be given this
// record.
void Board::doNullMove(UndoRecord& undo) {
    undo.castledWhiteKingSide = undo.castledWhiteQueenSide = 0;
    undo.castledBlackKingSide = undo.castledBlackQueenSide = 0;
    undo.key = key;
    undo.pawnKey = pawnKey;
    undo.castlingRightsWhite = castlingRights[WHITE];
    undo.castlingRightsBlack = castlingRights[BLACK];
    undo.epSquare = epSquare;
    undo.halfmoveClock = halfmoveClock;
    undo.phase = phase;

    ++halfmoveClock;
    // The right to capture en passant lasts one turn, so passing ends it and takes its file out of
    // the key.
    if (epSquare != NO_SQUARE) {
        key ^= zobristEnPassant[fileOf[epSquare]];
        epSquare = NO_SQUARE;
    }
    key ^= zobristSide[sideToMove] ^ zobristSide[sideToMove ^ 1];
    sideToMove ^= 1;
    keyHistory[++historyTop] = key;
}

void Board::undoNullMove(const UndoRecord& undo) {
    // No man has moved, so the bitboards, mailbox and material need no repair.
    sideToMove ^= 1;
    --historyTop;
    castlingRights[WHITE] = undo.castlingRightsWhite;
    castlingRights[BLACK] = undo.castlingRightsBlack;
    epSquare = undo.epSquare;
    halfmoveClock = undo.halfmoveClock;
    phase = undo.phase;
    pawnKey = undo.pawnKey;
    key = undo.key;
}

// The board's own key stays as it is, and a second XOR with the same constant gives it back.
Key Board::exclusionKey() const { return key ^ zobristExclusion; }
