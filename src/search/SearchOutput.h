#pragma once

#include <cstdint>
#include <string>

#include "board/Move.h"

constexpr int32_t PV_CAPACITY = 101;

// A principal variation: moves[0] is the root move, then the expected replies.
struct PvLine {
    int32_t length = 0;
    Move moves[PV_CAPACITY];

    void clear() {
        for (Move& move : moves) move = NO_MOVE;
    }
    void empty() {
        length = 0;
        clear();
    }
};

// Coordinate notation: from, to and a lower-case promotion letter; empty for a move without squares.
std::string moveToText(const Move& move);
// "cp N" or "mate M" in whole moves, with the bound word for a score outside the open window.
std::string scoreText(int32_t score, int32_t alpha, int32_t beta);
// Per millisecond of the time, so that searches shorter than a few seconds report their real speed.
int64_t nodesPerSecond(int64_t nodes, int64_t timeMs);
