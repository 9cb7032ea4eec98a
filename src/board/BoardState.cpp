/*
 * Builds positions from FEN text and move lists, and computes keys and phase from scratch. readFen
 * works directly on its board, so parseFen lets it fill a copy and takes that over only on
 * success. Move lists go token by token through the legal-move generator and doMove, with the key
 * history shortened between moves. Set-up leaves inCheck false and playMoves puts back its old
 * value, so callers run computeInCheck before they generate moves or test castling.
 */
#include <algorithm>
#include <cctype>

#include "board/Board.h"
#include "board/MoveIterator.h"
#include "common/Bitboard.h"
#include "common/Random.h"
#include "common/StringUtil.h"

namespace {

// The fifty-move rule settles every position whose clock reaches 100, so no
// repetition test ever needs more than the last hundred keys; a few spare.
constexpr int32_t KEPT_HISTORY_KEYS = 128;

// Any clock from 100 on already means a draw; the cap keeps a huge FEN clock from overflowing.
constexpr int32_t HALFMOVE_CLOCK_CAP = KEY_HISTORY_SIZE;

// Bits 0 to 7 and 56 to 63, the two ranks on which no pawn can stand.
constexpr Bitboard BACK_RANKS = 0xff000000000000ffULL;

// Returns false in every case, so a caller can store the reason and refuse in one statement. A
// null reason drops the text.
bool fail(std::string* reason, const std::string& text) {
    if (reason != nullptr) *reason = text;
    return false;
}

// The first blank-separated field of the text, and the text behind its first blank.
std::string firstField(const std::string& text) { return text.substr(0, text.find(' ')); }
std::string restAfterField(const std::string& text) { return StringUtil::textAfter(text, " "); }

int32_t pieceOfLetter(char letter) {
    for (int32_t piece = 0; piece < NO_PIECE; ++piece)
        if (pieceLetters[piece] == letter) return piece;
    return NO_PIECE;
}

// Reads one placement rank left to right; false when it does not describe exactly eight squares.
bool placeRank(Board& board, const std::string& rankText, int32_t rank) {
    // Counts the squares described so far. For "4P3" it goes to 4, the pawn lands on file 4, and
    // it passes 5 to end at 8.
    int32_t file = 0;
    for (const char symbol : rankText) {
        if (std::isdigit(static_cast<unsigned char>(symbol))) {
            file += symbol - '0';
        } else if (std::isalpha(static_cast<unsigned char>(symbol))) {
            // Tested before placing, because a ninth man would otherwise land on the first file of
            // the next rank.
            if (file >= 8) return false;
            board.putPiece(pieceOfLetter(symbol), rank * 8 + file);
            ++file;
        }
        if (file > 8) return false;
    }
    return file == 8;
}

// FEN lists the eighth rank first, so the rank index runs from 7 down. A ninth rank is refused
// inside the loop, and fewer than eight leave the index above -1 at the end.
bool placePieces(Board& board, const std::string& placement) {
    int32_t rank = 7;
    size_t start = 0;
    while (true) {
        const size_t slash = placement.find('/', start);
        const std::string rankText = placement.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (rank < 0 || !placeRank(board, rankText, rank)) return false;
        --rank;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return rank == -1;
}

// Promotions can only turn missing pawns into extra pieces; a side beyond that could
// have more moves than a move list holds.
bool materialCanArise(const Board& board, int32_t colour) {
    const int32_t pawns = board.pieceCount[pieceOf[colour][PAWN]];
    int32_t extraPieces = 0;
    const int32_t startCounts[] = {0, 2, 2, 2, 1};
    for (int32_t type = KNIGHT; type <= QUEEN; ++type) {
        const int32_t surplus = board.pieceCount[pieceOf[colour][type]] - startCounts[type];
        // Only surpluses count, so a missing knight does not make up for a third rook.
        if (surplus > 0) extraPieces += surplus;
    }
    // Each extra piece uses up one missing pawn. Three queens beside six pawns pass, as 2 extra
    // fit 8 - 6, but beside seven pawns they are refused.
    return pawns <= 8 && extraPieces <= 8 - pawns;
}

// Reads only the text. Whether king and rooks stand where the rights need them is settled
// afterwards by dropImpossibleRights.
int32_t rightsFromField(const std::string& field, const char* both, char kingSide, char queenSide) {
    if (StringUtil::contains(field, both)) return CASTLE_KING_SIDE | CASTLE_QUEEN_SIDE;
    if (StringUtil::contains(field, std::string(1, kingSide))) return CASTLE_KING_SIDE;
    if (StringUtil::contains(field, std::string(1, queenSide))) return CASTLE_QUEEN_SIDE;
    return 0;
}

// A right without its king and rook at home could move a piece that is not there.
void dropImpossibleRights(Board& board, int32_t colour) {
    // Adding 56 moves a first-rank square to the same file on the eighth, so E1, H1 and A1 serve
    // both colours.
    const int32_t homeRank = colour == WHITE ? 0 : 56;
    // Without the king at home both rights go at once. Otherwise each rook decides its own side.
    if (board.mailbox[homeRank + E1] != pieceOf[colour][KING]) {
        board.castlingRights[colour] = 0;
        return;
    }
    if (board.mailbox[homeRank + H1] != pieceOf[colour][ROOK]) board.clearCastlingRights(colour, CASTLE_KING_SIDE);
    if (board.mailbox[homeRank + A1] != pieceOf[colour][ROOK]) board.clearCastlingRights(colour, CASTLE_QUEEN_SIDE);
}

// The square of the pawn that has just moved two squares, or NO_SQUARE when the field
// names no square whose pawn could have made that step.
int32_t readEnPassant(const Board& board, const std::string& field) {
    if (field.size() < 2 || field[0] < 'a' || field[0] > 'h') return NO_SQUARE;
    const int32_t file = field[0] - 'a';
    // The field names the square behind the pawn, which is on the sixth rank after a black step
    // and on the third after a white one.
    const int32_t expectedRank = board.sideToMove == WHITE ? '6' : '3';
    if (field[1] != expectedRank) return NO_SQUARE;
    const int32_t towardPawn = board.sideToMove == WHITE ? -8 : 8;
    // With White to move, "e6" gives 44 here, the pawn's square 36 (e5) and its start 52 (e7).
    const int32_t behind = file + 8 * (field[1] - '1');
    const int32_t pawnSquare = behind + towardPawn;
    const int32_t startSquare = behind - towardPawn;
    const int32_t mover = board.sideToMove ^ 1;
    if (board.mailbox[pawnSquare] != pieceOf[mover][PAWN]) return NO_SQUARE;
    // The pawn has just left its start and crossed the square behind it, so a man on either one
    // rules the double step out.
    if (board.mailbox[behind] != NO_PIECE || board.mailbox[startSquare] != NO_PIECE) return NO_SQUARE;
    return pawnSquare;
}

bool isFile(char symbol) { return symbol >= 'a' && symbol <= 'h'; }
bool isRank(char symbol) { return symbol >= '1' && symbol <= '8'; }

// Only lower-case letters are known. The side is needed because piece codes include the colour.
int32_t promotionOfLetter(char letter, int32_t side) {
    switch (letter) {
        case 'q': return pieceOf[side][QUEEN];
        case 'r': return pieceOf[side][ROOK];
        case 'n': return pieceOf[side][KNIGHT];
        case 'b': return pieceOf[side][BISHOP];
        default: return NO_PIECE;
    }
}

// Reads a coordinate token and accepts it only as a legal move of the position.
bool readLegalMove(Board& board, const std::string& token, Move& move) {
    if (token.size() < 4 || !isFile(token[0]) || !isRank(token[1]) || !isFile(token[2]) || !isRank(token[3]))
        return false;
    const int32_t from = (token[0] - 'a') + 8 * (token[1] - '1');
    const int32_t to = (token[2] - 'a') + 8 * (token[3] - '1');
    const int32_t promotion = token.size() > 4 ? promotionOfLetter(token[4], board.sideToMove) : NO_PIECE;

    // Castling generation depends on inCheck, which the previous move of the list may have made
    // stale. playMoves restores the flag when it is done.
    board.computeInCheck(board.sideToMove);
    MoveIterator list;
    board.generateAll(list, board.sideToMove);
    for (uint64_t index = 0; index < list.count; ++index) {
        const Move& candidate = list.at(index);
        // The promotion piece has to agree as well, since a promoting pawn has several candidates
        // with the same two squares. The legality test comes last and so runs on matching
        // candidates alone.
        if (candidate.from == from && candidate.to == to && candidate.promotion == promotion &&
            board.isLegal(candidate)) {
            move.set(from, to, promotion);
            return true;
        }
    }
    return false;
}

}  // namespace

// Calls readFen directly, because parseFen would first copy this board while its fields are still
// unset.
Board::Board() { readFen(startFen, nullptr); }

// Leaves an empty board with no kings and no side to move. It is a base for readFen to fill, not a
// position to search.
void Board::reset() {
    key = 0;
    pawnKey = 0;
    for (Bitboard& set : pieceBB) set = 0;
    castlingRights[WHITE] = castlingRights[BLACK] = castlingRights[NO_COLOR] = 0;
    castled[WHITE] = castled[BLACK] = 0;
    epSquare = NO_SQUARE;
    sideToMove = NO_COLOR;
    for (int32_t& occupant : mailbox) occupant = NO_PIECE;
    byColour[WHITE] = byColour[BLACK] = 0;
    // The third set holds the empty squares, which on a bare board are all 64.
    byColour[NO_COLOR] = ~Bitboard{0};
    for (int32_t& count : pieceCount) count = 0;
    for (int32_t colour = WHITE; colour <= NO_COLOR; ++colour) {
        menCount[colour] = 0;
        material[colour] = 0;
        pstSum[colour] = PackedScore();
        kingSquare[colour] = NO_SQUARE;
    }
    // Zeroing the old keys keeps positions of an earlier game from being taken for repetitions.
    for (Key& entry : keyHistory) entry = 0;
    historyTop = 0;
    halfmoveClock = 0;
    // A starting value only, as readFen sets the real phase once the pieces are placed.
    phase = 2;
    inCheck = false;
}

void Board::setStartPosition() { readFen(startFen, nullptr); }

bool Board::setFen(const std::string& fen, std::string* reason) { return parseFen(fen, reason); }

bool Board::parseFen(std::string fen, std::string* reason) {
    // The copy takes the whole key history along, so this costs far more than making a move and
    // belongs to set-up.
    Board candidate(*this);
    if (!candidate.readFen(fen, reason)) return false;
    *this = candidate;
    return true;
}

bool Board::setStartPositionWithMoves(const std::string& moves, std::string* reason) {
    return playMovesFromStart(moves, reason);
}

bool Board::playMovesFromStart(std::string moves, std::string* reason) {
    // This step is not taken back when a move is refused: the board then stands at the start
    // position plus the moves accepted before it.
    setStartPosition();
    return playMoves(moves, reason);
}

// From reset onward a refusal leaves this board partly filled, so text from outside has to come
// through parseFen.
bool Board::readFen(const std::string& fen, std::string* reason) {
    const std::string placement = firstField(fen);
    const std::string afterPlacement = restAfterField(fen);
    const std::string sideField = firstField(afterPlacement);
    const std::string afterSide = restAfterField(afterPlacement);
    const std::string castlingField = firstField(afterSide);
    const std::string afterCastling = restAfterField(afterSide);
    const std::string enPassantField = firstField(afterCastling);
    const std::string afterEnPassant = restAfterField(afterCastling);
    if (placement.empty() || sideField.empty() || castlingField.empty() || enPassantField.empty())
        return fail(reason, "fewer than four fields");

    reset();
    if (!placePieces(*this, placement)) return fail(reason, "the placement does not describe eight ranks of eight squares");
    // The king counts are checked before the attack test below, which relies on each side having
    // one king square.
    if (pieceCount[WHITE_KING] != 1) return fail(reason, "not exactly one white king");
    if (pieceCount[BLACK_KING] != 1) return fail(reason, "not exactly one black king");
    if ((pieceBB[WHITE_PAWN] | pieceBB[BLACK_PAWN]) & BACK_RANKS) return fail(reason, "a pawn on the first or last rank");
    if (!materialCanArise(*this, WHITE) || !materialCanArise(*this, BLACK))
        return fail(reason, "more men than promotions can give");

    // The side is set before the checks that follow, since the attack test and readEnPassant both
    // depend on it.
    sideToMove = sideField[0] == 'w' ? WHITE : BLACK;
    // Such a position could not arise, as the king could be captured at once.
    if (isAttacked(sideToMove ^ 1, kingSquare[sideToMove ^ 1])) return fail(reason, "the side not to move is in check");

    castlingRights[WHITE] = rightsFromField(castlingField, "KQ", 'K', 'Q');
    castlingRights[BLACK] = rightsFromField(castlingField, "kq", 'k', 'q');
    dropImpossibleRights(*this, WHITE);
    dropImpossibleRights(*this, BLACK);
    epSquare = enPassantField[0] == '-' ? NO_SQUARE : readEnPassant(*this, enPassantField);

    halfmoveClock = std::clamp(StringUtil::toInt(afterEnPassant), 0, HALFMOVE_CLOCK_CAP);
    // The full-move number becomes the index of the current key. The slots below it stay zero from
    // reset, and the upper clamp leaves room in the history for the moves to come.
    historyTop = std::clamp(StringUtil::toInt(restAfterField(afterEnPassant)), 0, HISTORY_SET_UP_LIMIT);

    // The keys cover side, castling rights and en passant square, so they are computed after those
    // are final. recordKey then needs both key and historyTop.
    key = computeKey();
    pawnKey = computePawnKey();
    recordKey();
    setPhase(computePhase());
    return true;
}

bool Board::playMoves(std::string moves, std::string* reason) {
    // The added blank ends the last token, so the loop finds it like the others.
    moves += ' ';
    StringUtil::collapseSpaces(moves);
    const bool startInCheck = inCheck;
    bool allPlayed = true;
    size_t start = 0;
    for (size_t blank = moves.find(' '); blank != std::string::npos; blank = moves.find(' ', start)) {
        const std::string token = moves.substr(start, blank - start);
        start = blank + 1;
        // A leading blank, or an empty list, gives an empty token, which is skipped and not
        // refused.
        if (token.empty()) continue;
        Move move;
        if (!readLegalMove(*this, token, move)) {
            allPlayed = fail(reason, "illegal or malformed move " + token);
            break;
        }
        UndoRecord undo;
        doMove(move, undo);
        keepRecentHistory();
    }
    inCheck = startInCheck;
    return allPlayed;
}

void Board::keepRecentHistory() {
    if (historyTop <= HISTORY_SET_UP_LIMIT) return;
    // The newest 128 keys move to the front. With historyTop 513, entries 386 to 513 become 0 to
    // 127 and historyTop becomes 127, still the current key. Copying upward is sound although the
    // ranges may overlap, because the source lies above the target.
    const int32_t first = historyTop - (KEPT_HISTORY_KEYS - 1);
    for (int32_t index = 0; index < KEPT_HISTORY_KEYS; ++index) keyHistory[index] = keyHistory[first + index];
    historyTop = KEPT_HISTORY_KEYS - 1;
}

// Builds the key from the board alone, so the keys updated move by move have to agree with it. The
// en passant file counts whenever epSquare is set, whether or not a capture is possible.
Key Board::computeKey() const {
    Key result = 0;
    for (int32_t square = 0; square < SQUARE_COUNT; ++square)
        if (mailbox[square] != NO_PIECE) result ^= zobristPieceSquare[mailbox[square]][square];
    result ^= zobristCastling[castlingIndex()];
    if (epSquare != NO_SQUARE) result ^= zobristEnPassant[fileOf[epSquare]];
    return result ^ zobristSide[sideToMove];
}

// Covers pawns only, so positions that differ in pieces, side to move or rights share one pawn
// key. Without pawns it is zero.
Key Board::computePawnKey() const {
    Key result = 0;
    for (const int32_t pawn : {WHITE_PAWN, BLACK_PAWN}) {
        Bitboard pawns = pieceBB[pawn];
        while (pawns) result ^= zobristPieceSquare[pawn][popLsb(pawns)];
    }
    return result;
}

int32_t Board::computePhase() const {
    const int32_t minors = pieceCount[WHITE_KNIGHT] + pieceCount[BLACK_KNIGHT] + pieceCount[WHITE_BISHOP] +
                           pieceCount[BLACK_BISHOP];
    const int32_t rooks = pieceCount[WHITE_ROOK] + pieceCount[BLACK_ROOK];
    const int32_t queens = pieceCount[WHITE_QUEEN] + pieceCount[BLACK_QUEEN];
    // Runs from 0 with all pieces to 48 with none: the start position has 8 minors, 4 rooks and 2
    // queens, each group taking off 16. Promoted pieces can push it below zero, a third queen to
    // -8, which setPhase raises to 0.
    return 48 - 2 * minors - 4 * rooks - 8 * queens;
}
