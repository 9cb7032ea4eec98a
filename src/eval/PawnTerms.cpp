/*
 * Scores the pawns of both colours, splitting what the pawns alone decide from what also depends
 * on kings and pieces. Structure scores and the sets of passed pawns go into the pawn hash, while
 * the value of each passer is worked out anew in every evaluation. A hash hit therefore adds the
 * stored structure and rescores the stored passers; a miss walks all pawns and refills the entry.
 * Passer values read the attack maps of both colours, so the piece terms must have run for both
 * sides before.
 */
#include <algorithm>
#include <array>

#include "board/Board.h"
#include "common/Bitboard.h"
#include "common/PieceSquare.h"
#include "common/Tables.h"
#include "eval/Evaluator.h"

namespace {

constexpr PackedScore DOUBLED_PAWN_PENALTY = makeScore(-10, -16);
constexpr PackedScore ISOLATED_PAWN_PENALTY = makeScore(-20, -10);
constexpr PackedScore ISOLATED_OPEN_PAWN_PENALTY = makeScore(-20, -20);
constexpr PackedScore CONNECTED_PAWN_BONUS = makeScore(5, -1);
// The middlegame half counts in units of 65536, so the value is 5 * 65536 - 1 = 0x4ffff: a
// negative endgame half borrows one from the half above.
static_assert(CONNECTED_PAWN_BONUS.raw == 0x4ffff);
constexpr PackedScore BACKWARD_PAWN_PENALTY = makeScore(-13, -10);
constexpr PackedScore BACKWARD_OPEN_PAWN_PENALTY = makeScore(-17, -13);

// The passed-pawn terms below that are plain integers change only the endgame half.
constexpr int32_t UNSTOPPABLE_PASSER_BONUS = 200;
constexpr int32_t PASSER_KING_DISTANCE_WEIGHT = 5;
// Given instead of the free-path table when no enemy man stands on the path but the enemy attacks
// part of it.
constexpr PackedScore FREE_PATH_PARTIAL_BONUS = makeScore(1, 3);
constexpr PackedScore QUEEN_SUPPORT_BONUS = makeScore(1, 3);
constexpr PackedScore ROOK_SUPPORT_BONUS = makeScore(1, 4);

using RankTable = std::array<std::array<PackedScore, 8>, 3>;

// Spreads values given for ranks 2 to 7 from the owner's side over [colour][absolute rank].
constexpr RankTable byColourAndRank(const PackedScore (&fromOwnSide)[6]) {
    RankTable table{};
    // White's second rank (index 1) and Black's seventh (index 6) both take the first value.
    // Indices 0 and 7 stay at the default because no pawn can stand there.
    for (int32_t rank = 1; rank <= 6; ++rank) {
        table[WHITE][rank] = fromOwnSide[rank - 1];
        table[BLACK][7 - rank] = fromOwnSide[rank - 1];
    }
    return table;
}

constexpr RankTable passedPawnBonus = byColourAndRank(
    {makeScore(5, 10), makeScore(15, 25), makeScore(25, 35), makeScore(35, 40), makeScore(40, 50), makeScore(40, 70)});
constexpr RankTable supportedPassedPawnBonus = byColourAndRank(
    {makeScore(20, 25), makeScore(25, 35), makeScore(30, 40), makeScore(35, 45), makeScore(50, 60), makeScore(60, 90)});
constexpr RankTable freePathPassedPawnBonus = byColourAndRank(
    {makeScore(20, 25), makeScore(25, 35), makeScore(40, 50), makeScore(50, 60), makeScore(60, 70), makeScore(80, 90)});
constexpr RankTable candidatePawnBonus = byColourAndRank(
    {makeScore(5, 7), makeScore(9, 12), makeScore(15, 17), makeScore(18, 25), makeScore(27, 35), makeScore(0, 0)});

Bitboard oneRankAhead(int32_t colour, Bitboard set) { return colour == WHITE ? set << 8 : set >> 8; }

Bitboard pawnCaptureSquares(int32_t colour, int32_t square) {
    return colour == WHITE ? whitePawnAttacks[square] : blackPawnAttacks[square];
}

// A pawn on its last rank has no square in front; it then reads as the empty no-square.
int32_t squareInFront(int32_t colour, int32_t square) {
    const int32_t front = colour == WHITE ? square + 8 : square - 8;
    return front >= 0 && front < SQUARE_COUNT ? front : NO_SQUARE;
}

bool isSupported(int32_t colour, int32_t square, Bitboard otherOwnPawns) {
    // The two sets meet on the squares directly beside and diagonally behind: for a white pawn on
    // e4 these are d4, f4, d3 and f3.
    return (otherOwnPawns & adjacentFilesBehind[colour][square] & kingAttacks[square]) != 0;
}

bool onlyPawnsAndKings(const EvalState& state) {
    const Board& board = *state.board;
    // The position is a pure pawn ending when pawns and kings together account for every occupied
    // square.
    return state.occupied ==
           (state.pawns[WHITE] | state.pawns[BLACK] | board.pieceBB[WHITE_KING] | board.pieceBB[BLACK_KING]);
}

// Called for a pawn that is neither passed, isolated nor supported.
bool isBackward(int32_t colour, int32_t square, Bitboard otherOwnPawns, Bitboard enemyPawns) {
    // A neighbour beside or behind, at whatever distance, can still come up to defend this pawn.
    if ((otherOwnPawns & adjacentFilesBehind[colour][square]) != 0) return false;
    // The walk starts on the squares the pawn attacks and moves up the adjacent files to the first
    // rank that holds a pawn. For an isolated pawn the set could run off the board and become
    // empty, and the loop would never end.
    Bitboard stops = pawnCaptureSquares(colour, square);
    if ((stops & enemyPawns) != 0) return false;
    // Ends: the pawn is not isolated and has no neighbour beside or behind, so one stands ahead.
    const Bitboard allPawns = otherOwnPawns | enemyPawns;
    while ((stops & allPawns) == 0) stops = oneRankAhead(colour, stops);
    // The rank after the one found is tested too. White e3 and d5 against a black d6: the walk
    // stops at d5, the next rank adds d6, and e3 is backward.
    stops |= oneRankAhead(colour, stops);
    return (stops & enemyPawns) != 0;
}

bool isCandidate(int32_t colour, int32_t square, Bitboard ownPawns, Bitboard enemyPawns) {
    if ((enemyPawns & frontFileMask[colour][square]) != 0) return false;
    // The pawn counts itself as a helper. White e4 and d3 against a single black pawn on d6 gives
    // 2 helpers to 1 sentry, so e4 is a candidate.
    const int32_t helpers = popcount(ownPawns & (squareBit[square] | adjacentFilesBehind[colour][square]));
    const int32_t sentries = popcount(enemyPawns & passedPawnMask[colour][square]);
    return helpers >= sentries;
}

}  // namespace

void Evaluator::evaluatePawnTerms(EvalState& state) {
    PawnHashEntry entry;
    if (probePawnHash(state.board->pawnKey, entry)) {
        evaluatePassedPawns(state.side, entry, state);
        evaluatePassedPawns(state.other, entry, state);
    } else {
        // Both calls are needed on a miss, since each one fills only its own colour's half of the
        // hash entry.
        evaluatePawns(state.side, state);
        evaluatePawns(state.other, state);
    }
}

bool Evaluator::probePawnHash(Key pawnKey, PawnHashEntry& entry) const {
    // The entry count is a power of two, so the mask keeps the low 18 bits of the key as the
    // index. Many keys share an entry, which is why the whole key is compared next.
    const PawnHashEntry& stored = pawnHash[pawnKey & (PAWN_HASH_ENTRIES - 1)];
    if (stored.key != pawnKey) return false;
    entry = stored;
    return true;
}

void Evaluator::evaluatePawns(int32_t colour, EvalState& state) {
    const Key pawnKey = state.board->pawnKey;
    const Bitboard ownPawns = state.pawns[colour];
    const Bitboard enemyPawns = state.pawns[colour ^ 1];
    const bool pawnEnding = onlyPawnsAndKings(state);
    PackedScore structure;
    PackedScore passed;
    Bitboard passedSet = 0;

    for (Bitboard rest = ownPawns; rest != 0;) {
        const int32_t square = popLsb(rest);
        // The pawn itself is removed, or it would count as its own doubled partner on the file.
        const Bitboard others = ownPawns & ~squareBit[square];
        const bool doubled = (others & fileLineMask[square]) != 0;
        const bool isolated = (others & adjacentFilesMask[square]) == 0;
        const bool supported = isSupported(colour, square, others);
        const bool openFile = (enemyPawns & fileLineMask[square]) == 0;

        if (doubled) structure += DOUBLED_PAWN_PENALTY;
        if (isolated)
            structure += openFile ? ISOLATED_OPEN_PAWN_PENALTY : ISOLATED_PAWN_PENALTY;
        else if ((others & kingAttacks[square]) != 0)
            structure += CONNECTED_PAWN_BONUS;

        if ((passedPawnMask[colour][square] & enemyPawns) == 0) {
            // Of a doubled passer only the front pawn counts as passed.
            if ((others & frontFileMask[colour][square]) != 0) continue;
            passed += passedPawnScore(state, colour, square, pawnEnding, supported);
            passedSet |= squareBit[square];
            continue;
        }
        // Passed pawns never get here, nor do the rear pawns of a doubled passer, so neither can
        // be called backward or a candidate.
        if (!isolated && !supported && isBackward(colour, square, others, enemyPawns))
            structure += openFile ? BACKWARD_OPEN_PAWN_PENALTY : BACKWARD_PAWN_PENALTY;
        if (isCandidate(colour, square, ownPawns, enemyPawns)) structure += candidatePawnBonus[colour][rankOf[square]];
    }

    state.term(TERM_PAWNS, colour) += passed + structure;
    PawnHashEntry& entry = pawnHash[pawnKey & (PAWN_HASH_ENTRIES - 1)];
    entry.key = pawnKey;
    // Only the structure is stored. The passer values depend on kings, pieces and the side to
    // move, which the pawn key does not vouch for, so just the squares are kept.
    entry.structureScore[colour] = structure;
    entry.passedPawns[colour] = passedSet;
}

// Has to add up to the same total as evaluatePawns for the same position; a change to how passers
// are scored there must be mirrored here.
void Evaluator::evaluatePassedPawns(int32_t colour, const PawnHashEntry& entry, EvalState& state) {
    PackedScore& pawnsTerm = state.term(TERM_PAWNS, colour);
    pawnsTerm += entry.structureScore[colour];
    const Bitboard ownPawns = state.pawns[colour];
    const bool pawnEnding = onlyPawnsAndKings(state);
    // Masking with the pawns now on the board keeps a stored square without an own pawn from being
    // scored.
    for (Bitboard passers = entry.passedPawns[colour] & ownPawns; passers != 0;) {
        const int32_t square = popLsb(passers);
        const bool supported = isSupported(colour, square, ownPawns & ~squareBit[square]);
        pawnsTerm += passedPawnScore(state, colour, square, pawnEnding, supported);
    }
}

PackedScore Evaluator::passedPawnScore(const EvalState& state, int32_t colour, int32_t square, bool pawnsAndKingsOnly,
                                       bool supported) const {
    const Board& board = *state.board;
    const int32_t them = colour ^ 1;
    const int32_t rank = rankOf[square];
    const int32_t enemyKing = board.kingSquare[them];
    PackedScore value = supported ? supportedPassedPawnBonus[colour][rank] : passedPawnBonus[colour][rank];

    if (pawnsAndKingsOnly) {
        const int32_t promotion = (colour == WHITE ? A8 : A1) + fileOf[square];
        // Capped at five: from its starting rank the pawn's double step saves a move.
        const int32_t pawnDistance = std::min(5, squareDistance[square][promotion]);
        // A white pawn on e5 needs 3 moves to e8. A black king 5 squares from e8 with Black to
        // move counts as 4, which is more than 3, so the pawn cannot be caught; from 4 squares it
        // counts as 3 and arrives in time.
        const int32_t kingDistance = squareDistance[enemyKing][promotion] - (board.sideToMove == them ? 1 : 0);
        // Returns at once, so king distance, path and support add nothing to an unstoppable pawn.
        if (kingDistance > pawnDistance) return value + makeScore(0, UNSTOPPABLE_PASSER_BONUS);
    }

    const int32_t front = squareInFront(colour, square);
    // Measured from the square in front of the pawn: with the enemy king 4 away and the own king 1
    // away, the endgame half gains 20 - 5 = 15.
    value += makeScore(0, PASSER_KING_DISTANCE_WEIGHT * squareDistance[front][enemyKing] -
                              PASSER_KING_DISTANCE_WEIGHT * squareDistance[front][board.kingSquare[colour]]);
    // A man of either colour directly ahead blocks the pawn and forfeits the path and support
    // bonuses.
    if (board.mailbox[front] != NO_PIECE) return value;

    const Bitboard path = frontFileMask[colour][square];
    // Own men further up the path do not matter here; only enemy men and enemy attacks reduce the
    // bonus.
    if ((path & board.byColour[them]) == 0)
        value += (path & state.attackedBy[them]) == 0 ? freePathPassedPawnBonus[colour][rank] : FREE_PATH_PARTIAL_BONUS;
    const int32_t queen = pieceOf[colour][QUEEN];
    const int32_t rook = pieceOf[colour][ROOK];
    // The file mask covers the whole line, so support counts from ahead of the pawn as well as
    // from behind it.
    if ((board.pieceBB[queen] & fileLineMask[square]) != 0 && (state.attacks[queen] & squareBit[square]) != 0)
        value += QUEEN_SUPPORT_BONUS;
    if ((board.pieceBB[rook] & fileLineMask[square]) != 0 && (state.attacks[rook] & squareBit[square]) != 0)
        value += ROOK_SUPPORT_BONUS;
    return value;
}
