#include <ctime>

#include "search/SearchContext.h"

namespace {

// A clock in microseconds, counted in 64 bits from clock_gettime: the C library's clock() is
// 32 bits wide in the 32-bit program and would wrap after 36 minutes of CPU time.
int64_t microsecondsOf(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000 + static_cast<int64_t>(now.tv_nsec) / 1000;
}

}  // namespace

int64_t cpuClockUnits() { return microsecondsOf(CLOCK_PROCESS_CPUTIME_ID); }

int64_t cpuTimeMs() { return cpuClockUnits() * 1000 / 1000000; }

// Monotonic, so that a change of the system's date cannot move a deadline.
int64_t wallClockUnits() { return microsecondsOf(CLOCK_MONOTONIC); }

int64_t wallTimeMs() { return wallClockUnits() * 1000 / 1000000; }

int64_t msToClockUnits(int64_t ms) { return static_cast<int64_t>(static_cast<double>(ms) / 1000.0 * 1000000.0); }
