/*
 * Turns one finished evaluation into readable text, one labelled figure per line. It reads the
 * record that the evaluation filled: the board's material, the per-colour term slots and the
 * final-score slot. Terms are tapered one by one by the board's phase, while the endgame and
 * middlegame lines show the untapered halves of each colour's sum. The final-score slot must be
 * written first, as Evaluator::report does before it asks for the text.
 */
#include <cstdlib>
#include <sstream>

#include "board/Board.h"
#include "common/Tables.h"
#include "eval/Evaluator.h"

namespace {

const char* const termLabels[TERM_COUNT][2] = {
    {"King threats[WHITE]:      ", "King threats[BLACK]:      "},
    {"Pieces(PST&Other)[WHITE]: ", "Pieces(PST&Other)[BLACK]: "},
    {"Pawns[WHITE]:             ", "Pawns[BLACK]:             "},
    {"Mobility&Space[WHITE]:    ", "Mobility&Space[BLACK]:    "},
    {"Pieces threats[WHITE]:    ", "Pieces threats[BLACK]:    "}};

// The order in which the breakdown lists the terms.
constexpr EvalTerm printedTerms[TERM_COUNT] = {TERM_PIECES, TERM_PAWNS, TERM_MOBILITY, TERM_PIECE_THREATS,
                                               TERM_KING_THREATS};

// The final score is seen from the side to move's view; the sign shows it from White's.
const char* whiteViewSign(int32_t score, int32_t sideToMove) {
    // A draw score gets no sign, so it prints as a bare 0.
    if (score == 0) return "";
    // With Black to move, -30 means Black is behind: both comparisons are false, hence equal, and
    // the result is "+", printed as +30.
    return (score > 0) == (sideToMove == WHITE) ? "+" : "-";
}

}  // namespace

std::string EvalState::describe() const {
    const int32_t phase = board->phase;
    // Summed while still packed, so one addition carries both halves.
    PackedScore colourSum[2];
    for (int32_t colour = WHITE; colour <= BLACK; ++colour)
        for (int32_t evalTerm = 0; evalTerm < TERM_COUNT; ++evalTerm) colourSum[colour] += term(evalTerm, colour);

    std::ostringstream text;
    text << "Material[WHITE]:          " << board->material[WHITE] - pieceValue[WHITE_KING] << '\n';
    text << "Material[BLACK]:          " << board->material[BLACK] - pieceValue[BLACK_KING] << '\n';
    for (const EvalTerm evalTerm : printedTerms)
        for (int32_t colour = WHITE; colour <= BLACK; ++colour)
            text << termLabels[evalTerm][colour] << taperScore(term(evalTerm, colour), phase) << '\n';
    text << "Endgame score(WHITE):    " << endgameValue(colourSum[WHITE]) << '\n';
    text << "Endgame score(BLACK):    " << endgameValue(colourSum[BLACK]) << '\n';
    text << "Middlegame score(WHITE): " << middlegameValue(colourSum[WHITE]) << '\n';
    text << "Middlegame score(BLACK): " << middlegameValue(colourSum[BLACK]) << '\n';
    // After a lazy exit this slot holds the lazy score, and the terms that only the full
    // evaluation fills still print as zero.
    const int32_t finalScore = components[FINAL_SCORE_SLOT].raw;
    text << "Main eval:                " << whiteViewSign(finalScore, side) << std::abs(finalScore) << '\n';
    return text.str();
}
