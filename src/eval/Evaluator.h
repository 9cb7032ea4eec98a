#pragma once

#include <cstdint>
#include <string>

#include "common/PackedScore.h"
#include "common/Types.h"

class Board;

// Index of a term in EvalState::components; each term has one slot per colour.
enum EvalTerm : int32_t {
    TERM_KING_THREATS = 0,
    TERM_PIECES = 1,
    TERM_PAWNS = 2,
    TERM_MOBILITY = 3,
    TERM_PIECE_THREATS = 4,
    TERM_COUNT = 5
};
constexpr int32_t FINAL_SCORE_SLOT = 15;

constexpr int32_t LAZY_MARGIN = 200;
// The odd endgame halves are part of the engine's scoring and must stay as they are.
constexpr PackedScore CASTLED_BONUS = makeScore(20, -1);
constexpr PackedScore NO_CASTLING_PENALTY = makeScore(-20, 1);
constexpr PackedScore BISHOP_PAIR_BONUS = makeScore(25, 25);
constexpr Bitboard LIGHT_SQUARES = 0x55aa55aa55aa55aaULL;
constexpr Bitboard DARK_SQUARES = 0xaa55aa55aa55aa55ULL;
static_assert(CASTLED_BONUS.raw == 0x13ffff && NO_CASTLING_PENALTY.raw == -0x13ffff);

// One line of the pawn hash: what the pawns alone decide, for both colours.
struct alignas(64) PawnHashEntry {
    Key key;
    PackedScore structureScore[3];
    Bitboard passedPawns[3];
};
static_assert(sizeof(PawnHashEntry) == 64, "a pawn-hash entry is one 64-byte line");

constexpr uint32_t PAWN_HASH_ENTRIES = 1u << 18;

// The record of one evaluation, shared by the term operations. Evaluator::evaluate
// is, in order: setUp, combinedScore (the lazy score), exitsLazily, and unless it
// exits Evaluator::evaluateFullTerms and finalScore; then Evaluator::report.
struct EvalState {
    const Board* board;
    Bitboard occupied;
    int32_t side;
    int32_t other;
    Bitboard attacks[13];
    Bitboard attackedBy[3];
    Bitboard pawns[3];
    PackedScore components[16];

    PackedScore& term(int32_t evalTerm, int32_t colour) { return components[3 * evalTerm + colour]; }
    PackedScore term(int32_t evalTerm, int32_t colour) const { return components[3 * evalTerm + colour]; }

    // Everything the lazy score needs: the board's sums, castling and bishop pairs.
    void setUp(const Board& position);
    // The tapered balance of the terms plus the material balance, from the side to
    // move's view and clamped to the score range.
    int32_t combinedScore() const;
    // Whether the lazy score lies so far outside the window that the full terms cannot matter.
    bool exitsLazily(int32_t lazyScore, int32_t alpha, int32_t beta) const;
    // The attack sets of both colours' pawns, read by every full term.
    void computePawnAttacks();
    // Stores the combined score of the full terms in the final-score slot and returns it.
    int32_t finalScore();
    // The 17-line breakdown that "test eval" prints.
    std::string describe() const;
};

class Evaluator {
public:
    Evaluator();
    virtual ~Evaluator() = default;

    void clearPawnHash();
    // Score from the side to move's view; the window only decides the lazy exit.
    int32_t evaluate(const Board& board, int32_t alpha, int32_t beta);

    // Pawn attacks, pieces, pawns, threats and king attacks, for both colours in evaluation order.
    void evaluateFullTerms(EvalState& state);
    // The last step of every evaluation: the breakdown when tracing, then the score to return.
    int32_t report(EvalState& state, int32_t score);

    void evaluatePieces(int32_t colour, EvalState& state);
    // The pawn terms of both colours, from the pawn hash or computed afresh.
    void evaluatePawnTerms(EvalState& state);
    bool probePawnHash(Key pawnKey, PawnHashEntry& entry) const;
    void evaluatePawns(int32_t colour, EvalState& state);
    void evaluatePassedPawns(int32_t colour, const PawnHashEntry& entry, EvalState& state);
    PackedScore passedPawnScore(const EvalState& state, int32_t colour, int32_t square, bool pawnsAndKingsOnly,
                                bool supported) const;
    void evaluateThreats(int32_t colour, EvalState& state);
    void evaluateKingAttacks(int32_t colour, EvalState& state);

    PawnHashEntry pawnHash[PAWN_HASH_ENTRIES];
    bool trace = false;
};
static_assert(alignof(Evaluator) == 64, "the pawn hash starts on a cache line");
static_assert(sizeof(Evaluator::pawnHash) == 16 * 1024 * 1024, "the pawn hash is 16 MiB");
