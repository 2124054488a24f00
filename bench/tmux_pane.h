// A program run in a pane of a private tmux server (80 x 25), as a user
// runs it in a real terminal: the benchmark starts it at a moment it
// chooses, reads everything it writes to the terminal (tmux copies it into
// a pipe) with the time it came, types keys into the pane and reads the
// program's processor time and peak memory from /proc. Only the private
// server is ever killed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench_clock.h"

namespace brindlex {

namespace tmux_pane {

inline std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs a tmux command on the server and returns what it printed.
inline std::string tmux(const std::string& server, const std::string& arguments) {
    std::string command = "tmux -L " + server + " " + arguments + " 2>/dev/null";
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t count;
    while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

// Whether a program can be found on the PATH.
inline bool installed(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The directory of this benchmark program, where the others and brindlex are.
inline std::string buildDir() {
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return "./";
    std::string self(path, static_cast<size_t>(length));
    return self.substr(0, self.rfind('/') + 1);
}

struct Pane {
    std::string server;
    std::string dir;  // the fifos: go (starts the program), out (its output)
    int outFd = -1;
    int pid = -1;
    // A tmux client in control mode: keys typed through it reach the pane
    // without starting a tmux client for each.
    pid_t control = -1;
    int controlIn = -1;
    int controlOut = -1;
    std::string output;  // everything the program wrote so far
    size_t mark = 0;     // searches look from here on
};

extern "C" char** environ;

inline bool startControl(Pane& pane) {
    int in[2], out[2];
    if (pipe2(in, O_CLOEXEC) != 0) return false;
    if (pipe2(out, O_CLOEXEC | O_NONBLOCK) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const char* argv[] = {"tmux", "-L", pane.server.c_str(), "-C", "attach-session", "-t", "bench", nullptr};
    int failed = posix_spawnp(&pane.control, "tmux", &actions, nullptr, const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    pane.controlIn = in[1];
    pane.controlOut = out[0];
    if (failed != 0) pane.control = -1;
    // The pane's output comes through the fifo; the client need not copy it.
    const char quiet[] = "refresh-client -f no-output\n";
    if (pane.control > 0) (void)!write(pane.controlIn, quiet, sizeof quiet - 1);
    return pane.control > 0;
}

// Throws away what the control client reports (the replies to commands).
inline void drainControl(Pane& pane) {
    char buffer[4096];
    while (read(pane.controlOut, buffer, sizeof buffer) > 0) {
    }
}

// Sets up the pane with the program held back until start(): command is a
// shell command line run by exec in dir workDir.
inline bool open(Pane& pane, const std::string& name, const std::string& command, const std::string& workDir) {
    pane.server = "brx-bench-" + name + "-" + std::to_string(getpid());
    char dirTemplate[] = "/tmp/brx-bench-pane-XXXXXX";
    if (mkdtemp(dirTemplate) == nullptr) return false;
    pane.dir = dirTemplate;
    std::string go = pane.dir + "/go", out = pane.dir + "/out";
    if (mkfifo(go.c_str(), 0600) != 0 || mkfifo(out.c_str(), 0600) != 0) return false;
    // Read and write: with a writer of its own the fifo never reads as
    // ended, so a wait for output sleeps until output comes.
    pane.outFd = ::open(out.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (pane.outFd < 0) return false;
    std::string script = "cd " + quoted(workDir) + " && read go < " + quoted(go) + " && exec " + command;
    tmux(pane.server, "-f /dev/null new-session -d -s bench -x 80 -y 25 " + quoted("exec sh -c " + quoted(script)));
    tmux(pane.server, "pipe-pane -O -t bench:0 " + quoted("exec cat > " + quoted(out)));
    pane.pid = std::atoi(tmux(pane.server, "display -p -t bench:0 '#{pane_pid}'").c_str());
    return pane.pid > 0 && startControl(pane);
}

// Lets the program run; the moment it was let go.
inline Clock::time_point start(Pane& pane) {
    int go = ::open((pane.dir + "/go").c_str(), O_WRONLY | O_CLOEXEC);
    Clock::time_point now = Clock::now();
    if (go >= 0) {
        (void)!write(go, "\n", 1);
        close(go);
    }
    return now;
}

// Reads what has come within timeoutMs; false when nothing came.
inline bool readSome(Pane& pane, int timeoutMs) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        pollfd watch[2] = {{pane.outFd, POLLIN, 0}, {pane.controlOut, POLLIN, 0}};
        int left = static_cast<int>(millisecondsBetween(Clock::now(), deadline) + 0.999);
        if (left <= 0 || poll(watch, 2, left) <= 0) return false;
        // A control client that has gone (its pipe at its end) is watched
        // no more, or its end would wake every poll until the deadline.
        if (watch[1].revents & (POLLHUP | POLLERR)) {
            ::close(pane.controlOut);
            pane.controlOut = -1;
        } else if (watch[1].revents != 0) {
            drainControl(pane);
        }
        if (watch[0].revents != 0) break;
    }
    char buffer[65536];
    ssize_t got = read(pane.outFd, buffer, sizeof buffer);
    if (got <= 0) return false;
    pane.output.append(buffer, static_cast<size_t>(got));
    return true;
}

// Waits until the program has written text (after the mark); the time the
// bytes holding it arrived, and the mark moved past it. False on timeout.
inline bool waitFor(Pane& pane, const std::string& text, int timeoutMs, Clock::time_point* seenAt = nullptr) {
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (seenAt) *seenAt = Clock::now();
    for (;;) {
        size_t found = pane.output.find(text, pane.mark);
        if (found != std::string::npos) {
            pane.mark = found + text.size();
            return true;
        }
        int left = static_cast<int>(millisecondsBetween(Clock::now(), deadline));
        if (left <= 0) return false;
        readSome(pane, left);
        if (seenAt) *seenAt = Clock::now();
    }
}

// Reads until the program has written nothing for quietMs: its screen is
// drawn. The mark moves to the end.
inline void settle(Pane& pane, int quietMs) {
    while (readSome(pane, quietMs)) {
    }
    pane.mark = pane.output.size();
}

// Waits for the program's answer to a key: some output, then none for quietMs.
inline bool waitForAnswer(Pane& pane, int quietMs, int timeoutMs = 5000) {
    if (!readSome(pane, timeoutMs)) return false;
    settle(pane, quietMs);
    return true;
}

// Keys in tmux's names (Enter, Right, M-f) or literal text with -l.
inline void keys(Pane& pane, const std::string& names) {
    std::string command = "send-keys -t bench:0 " + names + "\n";
    (void)!write(pane.controlIn, command.data(), command.size());
}

// Home and End as the panes' terminal (TERM=xterm-256color) sends them.
// tmux's own Home and End are a VT220's (ESC [ 1 ~, ESC [ 4 ~), which a
// curses program told it runs in an xterm reads as Escape and three keys.
constexpr const char* XTERM_HOME = "-H 1b 4f 48";
constexpr const char* XTERM_END = "-H 1b 4f 46";

inline std::string screen(Pane& pane) { return tmux(pane.server, "capture-pane -p -t bench:0"); }

// The program's processor time so far, in milliseconds (all its threads).
inline double processorMs(const Pane& pane) {
    std::ifstream schedstat("/proc/" + std::to_string(pane.pid) + "/schedstat");
    long long nanoseconds = -1;
    schedstat >> nanoseconds;
    return nanoseconds < 0 ? NAN : static_cast<double>(nanoseconds) / 1e6;
}

// The program's peak resident memory so far, in megabytes.
inline double peakResidentMb(const Pane& pane) {
    std::ifstream status("/proc/" + std::to_string(pane.pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    return NAN;
}

inline void close(Pane& pane) {
    // The control client goes first: with its pipes closed it cannot be
    // left blocked on a report nobody reads.
    if (pane.controlIn >= 0) ::close(pane.controlIn);
    if (pane.controlOut >= 0) ::close(pane.controlOut);
    if (!pane.server.empty()) tmux(pane.server, "kill-server");
    // A client that attached while the server went down can stay in its
    // poll for good: it is ended by its own id before the wait.
    if (pane.control > 0) {
        kill(pane.control, SIGTERM);
        waitpid(pane.control, nullptr, 0);
    }
    if (pane.outFd >= 0) ::close(pane.outFd);
    pane.outFd = -1;
    if (!pane.dir.empty()) std::system(("rm -rf " + quoted(pane.dir)).c_str());
    pane = Pane{};
}

}  // namespace tmux_pane

}  // namespace brindlex
