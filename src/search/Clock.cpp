#include <ctime>

#include "search/SearchContext.h"

// A 64-bit count from clock_gettime: the C library's clock() is 32 bits wide in
// the 32-bit program and would wrap after 36 minutes of CPU time.
int64_t cpuClockUnits() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + static_cast<int64_t>(now.tv_nsec) / 1000;
}

int64_t cpuTimeMs() { return cpuClockUnits() * 1000 / 1000000; }

int64_t msToClockUnits(int64_t ms) { return static_cast<int64_t>(static_cast<double>(ms) / 1000.0 * 1000000.0); }
