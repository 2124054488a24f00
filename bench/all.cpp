// Runs every benchmark program beside it in turn, passes on what each
// prints, and ends with one table of all their rows: figure, Brindlex, the
// reference measured in the same run, ratio, target, met. A benchmark that
// cannot run (a missing reference, no tmux) gives the rows it can; the run
// itself always succeeds.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_row.h"
#include "tmux_pane.h"

using namespace brindlex;

namespace {

// Quick ones first; the tmux runs last.
const char* const BENCHMARKS[] = {"bench_terminal", "bench_reader", "bench_convert_text", "bench_read_text_memory", "bench_find", "bench_open_packet",
                                  "bench_multimail", "bench_paging", "bench_large_packets", "bench_idle"};

// Runs one benchmark, echoing its lines; its table rows go into rows.
void run(const std::string& program, std::vector<std::string>& rows) {
    std::printf("== %s\n", program.c_str());
    std::fflush(stdout);
    FILE* output = popen((tmux_pane::quoted(program) + " 2>&1").c_str(), "r");
    if (output == nullptr) {
        std::printf("   could not start\n");
        return;
    }
    char line[4096];
    while (std::fgets(line, sizeof line, output) != nullptr) {
        std::printf("   %s", line);
        std::fflush(stdout);
        if (std::strncmp(line, BENCH_ROW_MARK, std::strlen(BENCH_ROW_MARK)) == 0) rows.emplace_back(line);
    }
    int status = pclose(output);
    if (status != 0) std::printf("   (%s ended with status %d)\n", program.c_str(), status);
}

}  // namespace

int main() {
    std::string dir = tmux_pane::buildDir();
    std::vector<std::string> rows;
    for (const char* benchmark : BENCHMARKS) run(dir + benchmark, rows);
    if (!tmux_pane::installed("mm"))
        std::printf("\nThe reference reader MultiMail (mm, Debian package multimail) is missing: its rows have no "
                    "reference.\n");
    std::printf("\n");
    printRowHeader();
    for (const std::string& row : rows) std::printf("%s", row.c_str());
    return 0;
}
