#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <sstream>
#include <string>

#include "board/Board.h"
#include "common/Output.h"
#include "eval/Evaluator.h"

namespace evaltest {

// One evaluator for the whole test program: it holds a 16 MiB pawn hash.
inline Evaluator& sharedEvaluator() {
    static const std::unique_ptr<Evaluator> evaluator = std::make_unique<Evaluator>();
    return *evaluator;
}

inline Board boardFromFen(const std::string& fen) {
    Board board;
    std::string reason;
    EXPECT_TRUE(board.setFen(fen, &reason)) << fen << ": " << reason;
    return board;
}

// The breakdown text that a traced full-window evaluation writes.
inline std::string breakdownOf(Evaluator& evaluator, const Board& board, int32_t alpha = -MATE_SCORE,
                               int32_t beta = MATE_SCORE) {
    std::string captured;
    setOutputCapture(&captured);
    evaluator.trace = true;
    evaluator.evaluate(board, alpha, beta);
    evaluator.trace = false;
    setOutputCapture(nullptr);
    return captured;
}

// The text behind a label that starts a line of the breakdown.
inline std::string breakdownField(const std::string& breakdown, const std::string& label) {
    std::istringstream lines(breakdown);
    for (std::string line; std::getline(lines, line);)
        if (line.compare(0, label.size(), label) == 0) return line.substr(label.size());
    ADD_FAILURE() << "no line " << label << " in\n" << breakdown;
    return "";
}

inline int32_t breakdownValue(const std::string& breakdown, const std::string& label) {
    return std::stoi(breakdownField(breakdown, label));
}

// The labels of the tapered term lines, by term and colour.
inline std::string termLabel(int32_t term, int32_t colour) {
    static const char* const labels[TERM_COUNT][2] = {
        {"King threats[WHITE]:      ", "King threats[BLACK]:      "},
        {"Pieces(PST&Other)[WHITE]: ", "Pieces(PST&Other)[BLACK]: "},
        {"Pawns[WHITE]:             ", "Pawns[BLACK]:             "},
        {"Mobility&Space[WHITE]:    ", "Mobility&Space[BLACK]:    "},
        {"Pieces threats[WHITE]:    ", "Pieces threats[BLACK]:    "}};
    return labels[term][colour];
}

// Runs every step of a full evaluation and keeps the record for inspection.
inline EvalState fullEvaluationState(Evaluator& evaluator, const Board& board) {
    EvalState state;
    state.setUp(board);
    evaluator.evaluateFullTerms(state);
    state.finalScore();
    return state;
}

// The same position seen from the other side: ranks reversed, colours and side to move swapped.
inline std::string mirrorFen(const std::string& fen) {
    std::istringstream fields(fen);
    std::string placement, side, castling, enPassant, rest;
    fields >> placement >> side >> castling >> enPassant;
    std::getline(fields, rest);

    auto swapCase = [](char letter) {
        return static_cast<char>(std::isupper(static_cast<unsigned char>(letter))
                                     ? std::tolower(static_cast<unsigned char>(letter))
                                     : std::toupper(static_cast<unsigned char>(letter)));
    };
    std::string mirroredPlacement;
    std::istringstream ranks(placement);
    for (std::string rank; std::getline(ranks, rank, '/');) {
        for (char& letter : rank) letter = swapCase(letter);
        mirroredPlacement = mirroredPlacement.empty() ? rank : rank + "/" + mirroredPlacement;
    }

    std::string whiteRights, blackRights;
    for (const char right : castling) {
        if (right == 'k' || right == 'q') whiteRights += swapCase(right);
        if (right == 'K' || right == 'Q') blackRights += swapCase(right);
    }
    const std::string mirroredCastling = whiteRights + blackRights;

    std::string mirroredEnPassant = enPassant;
    if (enPassant != "-") mirroredEnPassant[1] = static_cast<char>('1' + '8' - enPassant[1]);

    return mirroredPlacement + (side == "w" ? " b " : " w ") + (mirroredCastling.empty() ? "-" : mirroredCastling) +
           " " + mirroredEnPassant + rest;
}

}  // namespace evaltest
