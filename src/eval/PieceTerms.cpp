/*
 * Scores knights, bishops, rooks and queens of one colour and records which squares they attack.
 * Each scoring pass takes its pieces off a bitboard one at a time, adds mobility, placement and
 * closeness to the enemy king to separate terms, and merges the piece's attacks into a map for its
 * type. The maps are then joined with the pawn attacks into one set per colour, which the
 * passed-pawn scoring reads. Pawn attacks of both colours must be in the record beforehand,
 * because mobility and outposts depend on them.
 */
#include <array>

#include "board/Board.h"
#include "common/Bitboard.h"
#include "common/Magic.h"
#include "common/PieceSquare.h"
#include "common/Tables.h"
#include "eval/Evaluator.h"

namespace {

// Indexed by the number of usable squares, 0 to 8 for a knight. Two squares are par, and each
// further one adds 8 and 4.
constexpr PackedScore knightMobility[9] = {
    makeScore(-32, -16), makeScore(-16, -8), makeScore(0, 0),   makeScore(8, 4),   makeScore(16, 8),
    makeScore(24, 12),   makeScore(32, 16),  makeScore(40, 20), makeScore(48, 24)};

// Three squares are par. A bishop attacks at most 13 squares, so the last two entries are not
// reached.
constexpr PackedScore bishopMobility[16] = {
    makeScore(-42, -28), makeScore(-24, -16), makeScore(-12, -8), makeScore(0, 0),   makeScore(6, 4),
    makeScore(12, 8),    makeScore(18, 12),   makeScore(24, 16),  makeScore(30, 20), makeScore(36, 24),
    makeScore(42, 28),   makeScore(48, 32),   makeScore(54, 36),  makeScore(60, 40), makeScore(60, 40),
    makeScore(60, 40)};

// No entry is zero: three squares cost 5 and 3, four earn the same. A rook attacks at most 14
// squares, so the last entry is not reached.
constexpr PackedScore rookMobility[16] = {
    makeScore(-40, -24), makeScore(-30, -18), makeScore(-15, -9), makeScore(-5, -3), makeScore(5, 3),
    makeScore(10, 6),    makeScore(15, 9),    makeScore(20, 12),  makeScore(25, 15), makeScore(30, 18),
    makeScore(35, 21),   makeScore(40, 24),   makeScore(45, 27),  makeScore(50, 30), makeScore(55, 33),
    makeScore(60, 36)};

// By king distance to the enemy king.
constexpr PackedScore knightTropism[8] = {makeScore(12, 24), makeScore(12, 24), makeScore(12, 24), makeScore(8, 16),
                                          makeScore(6, 12),  makeScore(4, 8),   makeScore(2, 4),   makeScore(0, 0)};
// A piece never shares the king's square, so the distance runs from 1 to 7 and entry 0 is not
// used.
constexpr PackedScore bishopTropism[8] = {makeScore(14, 28), makeScore(12, 24), makeScore(10, 20), makeScore(8, 16),
                                          makeScore(6, 12),  makeScore(4, 8),   makeScore(2, 4),   makeScore(0, 0)};
constexpr PackedScore rookTropism[8] = {makeScore(28, 42), makeScore(24, 36), makeScore(20, 30), makeScore(16, 24),
                                        makeScore(12, 18), makeScore(8, 12),  makeScore(4, 6),   makeScore(0, 0)};
constexpr PackedScore queenTropism[8] = {makeScore(35, 49), makeScore(30, 42), makeScore(25, 35), makeScore(20, 28),
                                         makeScore(15, 21), makeScore(10, 14), makeScore(5, 7),   makeScore(0, 0)};

// White's outpost squares, by square; Black uses the rank-mirrored square.
constexpr std::array<PackedScore, 65> whiteKnightOutpost = [] {
    std::array<PackedScore, 65> table{};
    constexpr PackedScore forward[8] = {makeScore(0, 0),   makeScore(4, 2),  makeScore(7, 5), makeScore(12, 10),
                                        makeScore(12, 10), makeScore(7, 5),  makeScore(4, 2), makeScore(0, 0)};
    constexpr PackedScore third[8] = {makeScore(0, 0), makeScore(0, 0), makeScore(5, 3), makeScore(7, 5),
                                      makeScore(7, 5), makeScore(5, 3), makeScore(0, 0), makeScore(0, 0)};
    for (int32_t file = 0; file < 8; ++file) {
        // Adding the file to the a-file square walks along one rank: file 3 fills d3 with (7, 5)
        // and both d4 and d5 with (12, 10). Squares not written here stay zero and count as no
        // outpost.
        table[A3 + file] = third[file];
        table[A4 + file] = forward[file];
        table[A5 + file] = forward[file];
    }
    return table;
}();

constexpr std::array<std::array<PackedScore, 65>, 3> knightOutpost = [] {
    std::array<std::array<PackedScore, 65>, 3> table{};
    for (int32_t square = 0; square < 64; ++square) {
        table[WHITE][square] = whiteKnightOutpost[square];
        // XOR with 56 flips the rank and keeps the file: Black's d6 (43) reads White's d3 (19).
        table[BLACK][square] = whiteKnightOutpost[square ^ 56];
    }
    return table;
}();

constexpr PackedScore ROOK_OPEN_FILE_BONUS = makeScore(17, 17);
constexpr PackedScore ROOK_HALF_OPEN_FILE_BONUS = makeScore(10, 10);
constexpr PackedScore ROOK_ON_SEVENTH_BONUS = makeScore(15, 25);
constexpr PackedScore QUEEN_ON_SEVENTH_BONUS = makeScore(10, 15);

// Queens have no mobility table: ten counted squares are par.
constexpr PackedScore queenMobility(int32_t count) { return makeScore(count - 10, count - 10); }

// What every piece of one colour is scored against.
struct PieceScoring {
    // Board and state are references, so the const accessors below can still hand out writable
    // terms and attack maps of the shared record.
    const Board& board;
    EvalState& state;
    int32_t colour;
    int32_t them;
    int32_t enemyKing;
    Bitboard mobilityArea;
    bool enemyKingOnEighth;

    PackedScore& term(int32_t evalTerm) const { return state.term(evalTerm, colour); }
    Bitboard& attacksOf(int32_t type) const { return state.attacks[pieceOf[colour][type]]; }
    Bitboard piecesOf(int32_t type) const { return board.pieceBB[pieceOf[colour][type]]; }
    int32_t distanceToEnemyKing(int32_t square) const { return squareDistance[square][enemyKing]; }
    // Both ranks are seen from the attacker's side, so the bonus needs the enemy king on its own
    // back rank, in front of the piece.
    bool onSeventhBehindKing(int32_t square) const {
        return (squareBit[square] & seventhRank[colour]) != 0 && enemyKingOnEighth;
    }
};

void scoreKnights(const PieceScoring& scoring) {
    const Bitboard ownPawnAttacks = scoring.state.attacks[pieceOf[scoring.colour][PAWN]];
    const Bitboard enemyPawnAttacks = scoring.state.attacks[pieceOf[scoring.them][PAWN]];
    for (Bitboard knights = scoring.piecesOf(KNIGHT); knights != 0;) {
        const int32_t square = popLsb(knights);
        const Bitboard attacked = knightAttacks[square];
        // Only squares in the mobility area count, but the attack map below takes all of them, so
        // squares covered by enemy pawns still count as attacked.
        scoring.term(TERM_MOBILITY) += knightMobility[popcount(attacked & scoring.mobilityArea)];
        scoring.attacksOf(KNIGHT) |= attacked;
        const PackedScore outpost = knightOutpost[scoring.colour][square];
        const bool pawnDefended = (ownPawnAttacks & squareBit[square]) != 0;
        const bool pawnAttacked = (enemyPawnAttacks & squareBit[square]) != 0;
        // The knight needs an own pawn defending it and no enemy pawn attacking it now; pawns that
        // could attack it after advancing are not considered.
        if (outpost.raw != 0 && pawnDefended && !pawnAttacked) scoring.term(TERM_PIECES) += outpost;
        scoring.term(TERM_KING_THREATS) += knightTropism[scoring.distanceToEnemyKing(square)];
    }
}

void scoreBishops(const PieceScoring& scoring) {
    for (Bitboard bishops = scoring.piecesOf(BISHOP); bishops != 0;) {
        const int32_t square = popLsb(bishops);
        const Bitboard attacked = bishopAttacksFrom(square, scoring.state.occupied);
        scoring.attacksOf(BISHOP) |= attacked;
        scoring.term(TERM_MOBILITY) += bishopMobility[popcount(attacked & scoring.mobilityArea)];
        scoring.term(TERM_KING_THREATS) += bishopTropism[scoring.distanceToEnemyKing(square)];
    }
}

void scoreRooks(const PieceScoring& scoring) {
    const Bitboard ownPawns = scoring.state.pawns[scoring.colour];
    const Bitboard enemyPawns = scoring.state.pawns[scoring.them];
    for (Bitboard rooks = scoring.piecesOf(ROOK); rooks != 0;) {
        const int32_t square = popLsb(rooks);
        const Bitboard attacked = rookAttacksFrom(square, scoring.state.occupied);
        // Merged with |= because a side may have several rooks; this relies on evaluatePieces
        // having cleared the map.
        scoring.attacksOf(ROOK) |= attacked;
        scoring.term(TERM_MOBILITY) += rookMobility[popcount(attacked & scoring.mobilityArea)];
        if (scoring.onSeventhBehindKing(square)) scoring.term(TERM_PIECES) += ROOK_ON_SEVENTH_BONUS;
        // An own pawn anywhere on the file, even behind the rook, rules out both bonuses. Without
        // one, an enemy pawn makes the file half open and its absence makes it open.
        if ((fileLineMask[square] & ownPawns) == 0)
            scoring.term(TERM_PIECES) +=
                (fileLineMask[square] & enemyPawns) != 0 ? ROOK_HALF_OPEN_FILE_BONUS : ROOK_OPEN_FILE_BONUS;
        scoring.term(TERM_KING_THREATS) += rookTropism[scoring.distanceToEnemyKing(square)];
    }
}

void scoreQueens(const PieceScoring& scoring) {
    const Bitboard occupied = scoring.state.occupied;
    for (Bitboard queens = scoring.piecesOf(QUEEN); queens != 0;) {
        const int32_t square = popLsb(queens);
        // A queen moves as bishop and rook together, so its attacks are the union of the two.
        const Bitboard attacked = bishopAttacksFrom(square, occupied) | rookAttacksFrom(square, occupied);
        scoring.attacksOf(QUEEN) |= attacked;
        // The score is linear around ten: 14 usable squares give +4 in both halves, 6 give -4.
        scoring.term(TERM_MOBILITY) += queenMobility(popcount(attacked & scoring.mobilityArea));
        if (scoring.onSeventhBehindKing(square)) scoring.term(TERM_PIECES) += QUEEN_ON_SEVENTH_BONUS;
        scoring.term(TERM_KING_THREATS) += queenTropism[scoring.distanceToEnemyKing(square)];
    }
}

}  // namespace

void Evaluator::evaluatePieces(int32_t colour, EvalState& state) {
    const Board& board = *state.board;
    const int32_t them = colour ^ 1;
    const int32_t enemyKing = board.kingSquare[them];
    // The squares a piece can use: not held by an own man and not covered by an enemy pawn.
    const Bitboard mobilityArea = ~(board.byColour[colour] | state.attacks[pieceOf[them][PAWN]]);
    const bool enemyKingOnEighth = (squareBit[enemyKing] & eighthRank[colour]) != 0;
    const PieceScoring scoring{board, state, colour, them, enemyKing, mobilityArea, enemyKingOnEighth};
    // setUp leaves the maps unset and the scoring passes only add bits, so they must be emptied
    // here. The pawn map is left alone, as computePawnAttacks has already filled it.
    for (const int32_t type : {KNIGHT, BISHOP, ROOK, QUEEN}) scoring.attacksOf(type) = 0;
    // This is an assignment, so whatever else adds to the king-threat term has to run after this
    // call.
    scoring.term(TERM_KING_THREATS) = PackedScore();

    scoreKnights(scoring);
    scoreBishops(scoring);
    scoreRooks(scoring);
    scoreQueens(scoring);

    // The king's own squares are not included, so a path covered only by the enemy king still
    // earns a passed pawn the full free-path bonus.
    state.attackedBy[colour] = scoring.attacksOf(KNIGHT) | scoring.attacksOf(BISHOP) | scoring.attacksOf(ROOK) |
                               scoring.attacksOf(QUEEN) | scoring.attacksOf(PAWN);
}
