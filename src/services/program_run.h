// Outside programs run as argument vectors, never through a shell unless
// the caller asks for one: the archivers in the background with their
// output captured and a time limit, and the programs that take over the
// terminal (editor, command processor) in the foreground.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace brindlex {

// program_run.cpp
constexpr int ARCHIVER_TIMEOUT_SECONDS = 60;

struct ProgramRun {
    bool started;       // false: the program was not found or could not start
    bool timedOut;      // the process group was killed after the time limit
    int exitStatus;     // -1 when it did not exit normally
    std::string output; // stdout and stderr, the last outputLimit bytes
};

constexpr size_t RUN_OUTPUT_KEPT = 16 * 1024;
constexpr size_t LISTING_OUTPUT_KEPT = 16 * 1024 * 1024;

// Runs argv[0] (looked up in PATH) with the other elements as its
// arguments, in cwd (empty: the current directory), waits for it and
// collects its output (the last outputLimit bytes). The variables that change what the archivers do
// (ARJ_SW, ZIP, ZIPOPT, UNZIP, UNZIPOPT and the Java option variables) are
// removed from its environment. The wait sleeps in the kernel until the
// program writes or ends: no fixed pauses.
ProgramRun runProgram(const std::vector<std::string>& argv, const std::string& cwd = "",
                      int timeoutSeconds = ARCHIVER_TIMEOUT_SECONDS, size_t outputLimit = RUN_OUTPUT_KEPT);

// runProgram in two steps, for a caller with more to start meanwhile: the
// program started with its output captured, then waited for. The time
// limit counts from the wait.
struct CapturedRun {
    pid_t pid = -1;  // -1: it could not start
    int pidFd = -1;
    int outputFd = -1;
};
CapturedRun startCapturedRun(const std::vector<std::string>& argv, const std::string& cwd = "");
ProgramRun finishCapturedRun(CapturedRun& started, int timeoutSeconds = ARCHIVER_TIMEOUT_SECONDS,
                             size_t outputLimit = RUN_OUTPUT_KEPT);

// The same kind of run started without waiting; its output is dropped.
struct RunningProgram {
    pid_t pid = -1;      // also its process group; -1 when none runs
    int pidFd = -1;      // readable once the program has ended; -1 when the kernel offers none
    int outputFd = -1;   // without a pidFd: its output pipe, at its end once the program has ended
};
RunningProgram startProgram(const std::vector<std::string>& argv, const std::string& cwd = "");
// The descriptor that becomes readable when the program may have ended, for
// a poll set; -1 when nothing runs.
int endDescriptor(const RunningProgram& program);
// Reaps the program when it has ended (its exit status, -1 when it did not
// exit normally, in exitStatus) and closes its descriptors; never blocks
// while it runs.
bool reapIfEnded(RunningProgram& program, int& exitStatus);
// Kills the program's whole process group and reaps it.
void killProgram(RunningProgram& program);

// Starts the program as an argument vector in the foreground, in cwd
// (empty, or a directory that cannot be entered: the current directory),
// and waits for it. Like system(), the caller ignores Ctrl-C and
// Ctrl-\ meanwhile, so they reach the child. The exit status, or -1 when
// it did not start or did not exit normally.
int runAndWait(const char* const* arguments, const std::string& cwd = "");

}  // namespace brindlex
