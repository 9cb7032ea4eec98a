#pragma once

#include <cstdint>
#include <string>

#include "board/BoardTables.h"
#include "board/Move.h"
#include "common/Magic.h"
#include "common/PackedScore.h"
#include "common/Tables.h"
#include "common/Types.h"

class MoveIterator;

inline constexpr const char* startFen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Position set-up never leaves historyTop above this, so a game of any length
// plus the deepest search stays inside the key history.
constexpr int32_t HISTORY_SET_UP_LIMIT = 512;

// Everything that taking a move back needs; filled by doMove or doNullMove.
struct UndoRecord {
    uint8_t castledWhiteKingSide;
    uint8_t castledWhiteQueenSide;
    uint8_t castledBlackKingSide;
    uint8_t castledBlackQueenSide;
    uint8_t captured;
    uint8_t promoted;
    Key key;
    Key pawnKey;
    int32_t capturedPiece;
    int32_t capturedSquare;
    int32_t castlingRightsWhite;
    int32_t castlingRightsBlack;
    int32_t epSquare;
    int32_t movedPiece;
    int32_t from;
    int32_t to;
    int32_t halfmoveClock;
    int32_t phase;
    uint8_t inCheck;
};

// One chess position with its incremental keys, material and piece-square sums.
class Board {
public:
    Key key;
    Key pawnKey;
    Bitboard pieceBB[PIECE_CODE_COUNT];
    int32_t castlingRights[3];
    uint8_t castled[2];
    // The square of the pawn that has just moved two squares, not the square behind it.
    int32_t epSquare;
    int32_t sideToMove;
    int32_t mailbox[SQUARE_COUNT + 1];
    Bitboard byColour[3];
    int32_t pieceCount[PIECE_CODE_COUNT];
    int32_t menCount[3];
    int32_t material[3];
    PackedScore pstSum[3];
    Key keyHistory[KEY_HISTORY_SIZE];
    int32_t historyTop;
    int32_t halfmoveClock;
    int32_t phase;
    int32_t kingSquare[3];
    bool inCheck;

    Board();
    Board(const Board&) = default;
    Board& operator=(const Board&) = default;
    virtual ~Board() = default;

    // Set-up (BoardState.cpp). A refused FEN or move token leaves a reason and returns false;
    // a refused FEN leaves the board as it was, a refused token keeps the moves before it.
    void reset();
    void setStartPosition();
    bool setFen(const std::string& fen, std::string* reason = nullptr);
    bool parseFen(std::string fen, std::string* reason = nullptr);
    bool setStartPositionWithMoves(const std::string& moves, std::string* reason = nullptr);
    bool playMoves(std::string moves, std::string* reason = nullptr);
    bool playMovesFromStart(std::string moves, std::string* reason = nullptr);

    Key computeKey() const;
    Key computePawnKey() const;
    int32_t computePhase() const;
    int32_t castlingIndex() const { return castlingIndexTable[castlingRights[WHITE]][castlingRights[BLACK]]; }
    void recordKey() { keyHistory[historyTop] = key; }
    void setPhase(int32_t value) { phase = value > MAX_PHASE ? MAX_PHASE : (value < 0 ? 0 : value); }

    // Make and unmake (MakeMove.cpp).
    void doMove(const Move& move, UndoRecord& undo);
    void undoMove(const UndoRecord& undo);
    void doNullMove(UndoRecord& undo);
    void undoNullMove(const UndoRecord& undo);
    Key exclusionKey() const;
    void putPiece(int32_t piece, int32_t square);
    void removePiece(int32_t piece, int32_t square);
    void clearCastlingRights(int32_t colour, int32_t bits) { castlingRights[colour] &= ~bits; }

    // Queries (BoardQueries.cpp).
    static Bitboard bishopAttacks(int32_t square, Bitboard occupancy) { return bishopAttacksFrom(square, occupancy); }
    static Bitboard rookAttacks(int32_t square, Bitboard occupancy) { return rookAttacksFrom(square, occupancy); }
    Bitboard occupancy() const { return byColour[WHITE] | byColour[BLACK]; }
    Bitboard emptySquares() const { return ~occupancy(); }
    int32_t pieceTypeOn(int32_t square) const { return typeOf[mailbox[square]]; }
    bool isAttacked(int32_t colour, int32_t square) const;
    bool computeInCheck(int32_t colour);
    // Inline: it runs on every move the picker hands out.
    bool isLegal(const Move& move) const;
    bool isValidMove(const Move& move) const;
    bool isCapture(const Move& move) const;
    // A pawn of either colour one step from promotion, whichever side is to move.
    bool hasPawnOnSeventh() const;
    bool isDraw() const;

    // Generators (MoveGeneration.cpp, EvasionsAndChecks.cpp); they append pseudo-legal moves.
    void generatePawnPushes(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generatePawnCaptures(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateKnightMoves(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateBishopMoves(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateRookMoves(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateQueenMoves(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateKingMoves(MoveIterator& list, int32_t side, Bitboard targets) const;
    // Knights, bishops, rooks and queens onto one target set, in that order of kinds.
    void generatePieceMoves(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateCastling(MoveIterator& list, int32_t side) const;
    void generateAll(MoveIterator& list, int32_t side) const;
    void generateCaptures(MoveIterator& list, int32_t side) const;
    void generateQuiets(MoveIterator& list, int32_t side) const;
    void generateQuietPromotions(MoveIterator& list, int32_t side, Bitboard targets) const;
    void generateEvasions(MoveIterator& list, int32_t side) const;
    void generateQuietChecks(MoveIterator& list, int32_t side) const;
    void addBishopMovesFrom(MoveIterator& list, Bitboard targets, Bitboard fromSquares) const;

    // Static exchange evaluation (StaticExchange.cpp).
    int32_t see(const Move& move) const;

private:
    bool readFen(const std::string& fen, std::string* reason);
    void keepRecentHistory();
    void shiftPiece(int32_t piece, int32_t from, int32_t to);
    Key captureMan(int32_t victim, int32_t square, UndoRecord& undo);
    Key castleRook(int32_t side, int32_t kingTarget, UndoRecord& undo);
    void uncastleRook(int32_t kingTarget);
    bool leavesKingSafe(const Move& move) const;
    bool castlingAllowed(int32_t side, int32_t castlingSide) const;
    bool isValidCastling(int32_t from, int32_t to) const;
    bool pawnReaches(int32_t from, int32_t to) const;
    void addPawnPushesFrom(MoveIterator& list, int32_t side, Bitboard targets, Bitboard fromSquares) const;
    void addKnightMovesFrom(MoveIterator& list, Bitboard targets, Bitboard fromSquares) const;
    void addRookMovesFrom(MoveIterator& list, Bitboard targets, Bitboard fromSquares) const;
};

// Works on the occupancy after the move without making it, and looks up a slider
// attack only when an enemy slider of that kind stands on a line through the king.
inline bool Board::leavesKingSafe(const Move& move) const {
    const int32_t from = move.from;
    const int32_t to = move.to;
    const int32_t piece = mailbox[from];
    const int32_t colour = colorOf[piece];
    const int32_t them = colour ^ 1;
    const int32_t king = typeOf[piece] == KING ? to : kingSquare[colour];

    // A man captured on the to-square, or taken en passant, attacks no more.
    Bitboard theirs = byColour[them] & ~squareBit[to];
    if (epSquare != NO_SQUARE && typeOf[piece] == PAWN && fileOf[from] != fileOf[to] && mailbox[to] == NO_PIECE &&
        fileOf[epSquare] == fileOf[to])
        theirs &= ~squareBit[epSquare];
    const Bitboard occupied = (byColour[colour] & ~squareBit[from]) | squareBit[to] | theirs;

    const Bitboard leapers = (pieceBB[pieceCode(them, KNIGHT)] & knightAttacks[king]) |
                             (pieceBB[pieceCode(them, PAWN)] & pawnAttacksOf[colour][king]) |
                             (pieceBB[pieceCode(them, KING)] & kingAttacks[king]);
    if (leapers & theirs) return false;
    const Bitboard queens = pieceBB[pieceCode(them, QUEEN)];
    const Bitboard diagonalSliders = (pieceBB[pieceCode(them, BISHOP)] | queens) & theirs & diagonalLinesThrough[king];
    if (diagonalSliders && (bishopAttacks(king, occupied) & diagonalSliders)) return false;
    const Bitboard straightSliders = (pieceBB[pieceCode(them, ROOK)] | queens) & theirs & straightLinesThrough[king];
    return straightSliders == 0 || (rookAttacks(king, occupied) & straightSliders) == 0;
}

inline bool Board::isLegal(const Move& move) const { return move.type == MOVE_CASTLING || leavesKingSafe(move); }
