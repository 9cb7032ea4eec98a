#pragma once

#include <cstdint>

// The largest values a command may ask for. A fuzzing build lowers them so
// that every input runs in milliseconds; nothing else differs in that build.
#ifdef MARLQUIN_FUZZ_LIMITS
constexpr int32_t MAX_SEARCH_DEPTH = 3;
constexpr int32_t MAX_PERFT_DEPTH = 3;
constexpr int64_t MAX_HASH_MB = 16;
#else
// The reduction tables hold depths up to 80.
constexpr int32_t MAX_SEARCH_DEPTH = 80;
// The killers that perft's move iterator reads exist for plies 0 to 100.
constexpr int32_t MAX_PERFT_DEPTH = 99;
constexpr int64_t MAX_HASH_MB = 4096;
#endif
constexpr int64_t MIN_HASH_MB = 1;
