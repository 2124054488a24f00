// One row of the benchmark table that every benchmark prints and bench_all
// gathers: the figure, Brindlex's value, the reference measured in the same
// run, their ratio, the target and whether it is met.
#pragma once

#include <cmath>
#include <cstdio>
#include <string>

namespace brindlex {

// Rows begin with this mark, so that bench_all can pick them out of each
// benchmark's other lines.
constexpr const char* BENCH_ROW_MARK = "| ";

enum class TargetKind {
    RATIO_AT_MOST,  // Brindlex / reference <= limit
    VALUE_BELOW,    // Brindlex < limit (the reference is shown beside it)
    VALUE_AT_MOST,  // Brindlex <= limit
};

struct BenchRow {
    std::string figure;
    std::string unit;          // of Brindlex's value and of the reference
    double brindlex = NAN;     // NAN: not measured
    double reference = NAN;    // NAN: none in this run (see referenceNote)
    TargetKind kind = TargetKind::RATIO_AT_MOST;
    double limit = 0;
    std::string referenceNote = "-";  // shown when there is no reference value
};

inline std::string formatValue(double value, const std::string& unit) {
    if (std::isnan(value)) return "-";
    char text[64];
    if (value != 0 && std::fabs(value) < 0.1)
        std::snprintf(text, sizeof text, "%.4f %s", value, unit.c_str());
    else if (std::fabs(value) < 100)
        std::snprintf(text, sizeof text, "%.2f %s", value, unit.c_str());
    else
        std::snprintf(text, sizeof text, "%.0f %s", value, unit.c_str());
    return text;
}

inline bool hasRatio(const BenchRow& row) { return !std::isnan(row.reference) && row.reference > 0; }

inline std::string rowTarget(const BenchRow& row) {
    char text[64];
    switch (row.kind) {
    case TargetKind::RATIO_AT_MOST:
        std::snprintf(text, sizeof text, "ratio <= %g", row.limit);
        break;
    case TargetKind::VALUE_BELOW:
        std::snprintf(text, sizeof text, "< %g %s", row.limit, row.unit.c_str());
        break;
    case TargetKind::VALUE_AT_MOST:
        std::snprintf(text, sizeof text, "<= %g %s", row.limit, row.unit.c_str());
        break;
    }
    return text;
}

// "yes", "NO", or "n/a" when the row lacks what its target needs.
inline std::string rowMet(const BenchRow& row) {
    if (std::isnan(row.brindlex)) return "n/a";
    if (row.kind == TargetKind::RATIO_AT_MOST) {
        if (!hasRatio(row)) return "n/a";
        return row.brindlex / row.reference <= row.limit ? "yes" : "NO";
    }
    bool met = row.kind == TargetKind::VALUE_BELOW ? row.brindlex < row.limit : row.brindlex <= row.limit;
    return met ? "yes" : "NO";
}

inline void printRow(const BenchRow& row) {
    std::string reference = std::isnan(row.reference) ? row.referenceNote : formatValue(row.reference, row.unit);
    char ratio[32] = "-";
    if (hasRatio(row) && !std::isnan(row.brindlex)) std::snprintf(ratio, sizeof ratio, "%.3f", row.brindlex / row.reference);
    std::printf("%s%-62s | %14s | %22s | %7s | %-14s | %-3s |\n", BENCH_ROW_MARK, row.figure.c_str(),
                formatValue(row.brindlex, row.unit).c_str(), reference.c_str(), ratio, rowTarget(row).c_str(),
                rowMet(row).c_str());
    std::fflush(stdout);
}

inline void printRowHeader() {
    std::printf("%s%-62s | %14s | %22s | %7s | %-14s | %-3s |\n", BENCH_ROW_MARK, "figure", "Brindlex", "reference",
                "ratio", "target", "met");
}

}  // namespace brindlex
