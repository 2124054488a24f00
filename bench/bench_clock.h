// Timing helpers shared by the benchmark programs.
#pragma once

#include <algorithm>
#include <time.h>

#include <chrono>
#include <vector>

namespace brindlex {

using Clock = std::chrono::steady_clock;

inline double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

inline double millisecondsSince(Clock::time_point start) { return millisecondsBetween(start, Clock::now()); }

// The median of repeated runs, so one run disturbed by the machine does not
// move the figure.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The processor time of the calling thread so far: what the program itself
// spends, whatever else the machine runs meanwhile.
inline double threadProcessorMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace brindlex
