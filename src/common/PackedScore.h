#pragma once

#include <cstdint>

#include "common/Types.h"

// A middlegame and an endgame score in one signed 32-bit value,
// middlegame * 65536 + endgame. Packed scores add and subtract as plain
// integers; there is deliberately no product of two packed scores.
struct PackedScore {
    int32_t raw = 0;

    constexpr PackedScore() = default;
    constexpr explicit PackedScore(int32_t rawValue) : raw(rawValue) {}

    constexpr PackedScore& operator+=(PackedScore other) {
        raw = static_cast<int32_t>(static_cast<uint32_t>(raw) + static_cast<uint32_t>(other.raw));
        return *this;
    }
    constexpr PackedScore& operator-=(PackedScore other) {
        raw = static_cast<int32_t>(static_cast<uint32_t>(raw) - static_cast<uint32_t>(other.raw));
        return *this;
    }
    friend constexpr PackedScore operator+(PackedScore left, PackedScore right) { return left += right; }
    friend constexpr PackedScore operator-(PackedScore left, PackedScore right) { return left -= right; }
    friend constexpr PackedScore operator*(PackedScore score, int32_t factor) {
        return PackedScore(static_cast<int32_t>(static_cast<uint32_t>(score.raw) * static_cast<uint32_t>(factor)));
    }
    friend constexpr bool operator==(PackedScore left, PackedScore right) { return left.raw == right.raw; }
};

constexpr PackedScore makeScore(int32_t middlegame, int32_t endgame) {
    return PackedScore(static_cast<int32_t>(static_cast<uint32_t>(middlegame) * 65536u + static_cast<uint32_t>(endgame)));
}

// The high half, corrected so that a negative low half borrows correctly.
constexpr int32_t middlegameValue(PackedScore score) { return (score.raw >> 16) + ((score.raw >> 15) & 1); }

constexpr int32_t endgameValue(PackedScore score) { return static_cast<int16_t>(static_cast<uint16_t>(score.raw)); }

// Each product is divided on its own, truncating toward zero.
constexpr int32_t taperScore(PackedScore score, int32_t phase) {
    return ((MAX_PHASE - phase) * middlegameValue(score)) / MAX_PHASE + (phase * endgameValue(score)) / MAX_PHASE;
}
