/*
 * Declares the engine's identity strings and a fixed-size table of FEN positions.
 */
#pragma once

extern const char* const engineName;
extern const char* const engineVersion;
extern const char* const engineAuthor;
extern const char* const startupBanner;

constexpr int BENCH_POSITION_COUNT = 12;
extern const char* const benchPositions[BENCH_POSITION_COUNT];
