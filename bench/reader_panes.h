// The two readers as the benchmarks run them in tmux panes (tmux_pane.h):
// Brindlex with a home of its own holding one packet, opened with File ->
// Open; MultiMail (`mm`, Debian package multimail) started on a packet,
// with a home of its own made on its first run; the floor program
// (bench_floor) that only answers each key with a screen's bytes. Their
// steps, private memory and processor time per key.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "tmux_pane.h"

namespace brindlex {

namespace reader_panes {

constexpr int QUIET_MS = 30;  // no output for this long: the screen is drawn
constexpr int TIMEOUT_MS = 60000;

// The absolute path of brindlex: beside the benchmark unless given.
inline std::string brindlexPath(int argc, char** argv) {
    std::string path = argc > 1 ? argv[1] : tmux_pane::buildDir() + "brindlex";
    // The panes start in directories of their own: a relative path would miss.
    if (char* absolute = realpath(path.c_str(), nullptr)) {
        path = absolute;
        std::free(absolute);
    }
    return path;
}

// A figure that could not be measured says where it stopped, with the screen.
inline double notMeasured(tmux_pane::Pane& pane, const std::string& what, const std::string& where) {
    std::printf("%s not measured: %s; the screen:\n%s\n", what.c_str(), where.c_str(), tmux_pane::screen(pane).c_str());
    return NAN;
}

// Brindlex with its home in a directory of its own (under dir) holding only
// the packet dir/packet, up to its desktop.
inline bool openBrindlex(tmux_pane::Pane& pane, const std::string& binary, const std::string& dir,
                         const std::string& packet) {
    std::string home = dir + "/brindlex-" + packet;
    std::system(("mkdir -p " + tmux_pane::quoted(home) + " && cp " + tmux_pane::quoted(dir + "/" + packet) + " " +
                 tmux_pane::quoted(home))
                    .c_str());
    std::string command = "env LC_ALL=C.UTF-8 TERM=xterm-256color BRINDLEX_HOME=" + tmux_pane::quoted(home) + " " +
                          tmux_pane::quoted(binary);
    if (!tmux_pane::open(pane, "brindlex", command, home)) return false;
    tmux_pane::start(pane);
    if (!tmux_pane::waitFor(pane, "\u2591\u2591\u2591\u2591", TIMEOUT_MS)) return false;
    tmux_pane::settle(pane, QUIET_MS);
    return true;
}

// File -> Open with the packet list on the screen; the time from the Enter
// on the packet to the status window in *ms.
inline bool brindlexToStatus(tmux_pane::Pane& pane, const std::string& packet, double* ms) {
    tmux_pane::keys(pane, "M-f Enter");
    if (!tmux_pane::waitFor(pane, packet, TIMEOUT_MS)) return false;
    tmux_pane::settle(pane, QUIET_MS);
    Clock::time_point start = Clock::now();
    tmux_pane::keys(pane, "Enter");
    Clock::time_point seen;
    if (!tmux_pane::waitFor(pane, "Status on Mail Packet", TIMEOUT_MS, &seen)) return false;
    if (ms) *ms = millisecondsBetween(start, seen);
    tmux_pane::settle(pane, QUIET_MS);
    return true;
}

// From the status window to the conference list.
inline bool brindlexToConferences(tmux_pane::Pane& pane) {
    tmux_pane::keys(pane, "Space");
    tmux_pane::waitForAnswer(pane, QUIET_MS);
    tmux_pane::keys(pane, "M-m Enter");
    if (!tmux_pane::waitFor(pane, "Choose Conference", TIMEOUT_MS)) return false;
    tmux_pane::settle(pane, QUIET_MS);
    return true;
}

// mm on its own home (under dir) started on the packet dir/packet, with
// options of its command line before it ("--LetterMode All").
inline bool openMultiMail(tmux_pane::Pane& pane, const std::string& dir, const std::string& packet,
                          Clock::time_point* started, const std::string& options = "") {
    std::string home = dir + "/mm-home";
    std::system(("mkdir -p " + tmux_pane::quoted(home)).c_str());
    std::string command =
        "env HOME=" + tmux_pane::quoted(home) + " TERM=xterm-256color mm " + options + " " + tmux_pane::quoted(dir + "/" + packet);
    if (!tmux_pane::open(pane, "mm", command, dir)) return false;
    Clock::time_point start = tmux_pane::start(pane);
    if (started) *started = start;
    return true;
}

// The time from mm's start to its area list.
inline bool multiMailToAreas(tmux_pane::Pane& pane, const std::string& dir, const std::string& packet, double* ms,
                             const std::string& options = "") {
    Clock::time_point start;
    if (!openMultiMail(pane, dir, packet, &start, options)) return false;
    Clock::time_point seen;
    if (!tmux_pane::waitFor(pane, "Active Areas", TIMEOUT_MS, &seen)) return false;
    if (ms) *ms = millisecondsBetween(start, seen);
    tmux_pane::settle(pane, QUIET_MS);
    return true;
}

// mm's first run under dir answers the question about its new settings file.
inline void firstMultiMailRun(const std::string& dir, const std::string& packet) {
    tmux_pane::Pane pane;
    if (openMultiMail(pane, dir, packet, nullptr) && tmux_pane::waitFor(pane, "(y/n)", TIMEOUT_MS))
        tmux_pane::keys(pane, "n");
    tmux_pane::waitFor(pane, "Active Areas", TIMEOUT_MS);
    tmux_pane::close(pane);
}

// Keys pressed one after another, each answer waited for: the processor
// time per key (NAN where a key got no answer); the bytes written per key
// in *bytes when asked for.
inline double perKey(tmux_pane::Pane& pane, const std::string& key, int count, const std::string& what,
                     double* bytes = nullptr) {
    double before = tmux_pane::processorMs(pane);
    size_t written = pane.output.size();
    for (int pressed = 0; pressed < count; ++pressed) {
        tmux_pane::keys(pane, key);
        if (!tmux_pane::waitForAnswer(pane, QUIET_MS))
            return notMeasured(pane, what, "no answer to key " + std::to_string(pressed + 1));
    }
    if (bytes) *bytes = static_cast<double>(pane.output.size() - written) / count;
    return (tmux_pane::processorMs(pane) - before) / count;
}

// Waits for the answer to a key (some output, then none for quietMs): the
// time its last bytes came, in *at. False when nothing came.
inline bool answerCame(tmux_pane::Pane& pane, Clock::time_point* at, int quietMs = QUIET_MS) {
    if (!tmux_pane::readSome(pane, TIMEOUT_MS)) return false;
    *at = Clock::now();
    while (tmux_pane::readSome(pane, quietMs)) *at = Clock::now();
    pane.mark = pane.output.size();
    return true;
}

// The floor program in a pane, answering each key with screenBytes bytes.
inline bool openFloor(tmux_pane::Pane& pane, size_t screenBytes) {
    std::string command = tmux_pane::quoted(tmux_pane::buildDir() + "bench_floor") + " " + std::to_string(screenBytes);
    if (!tmux_pane::open(pane, "floor", command, "/")) return false;
    tmux_pane::start(pane);
    return true;
}

// The program's own memory now: Private_Clean + Private_Dirty of its
// smaps_rollup, in megabytes; pages it shares with other programs (the
// C++ runtime, the C library) are not its own.
inline double privateMb(const tmux_pane::Pane& pane) {
    std::ifstream rollup("/proc/" + std::to_string(pane.pid) + "/smaps_rollup");
    std::string line;
    double kb = 0;
    bool found = false;
    while (std::getline(rollup, line)) {
        if (line.rfind("Private_Clean:", 0) == 0 || line.rfind("Private_Dirty:", 0) == 0) {
            kb += std::atof(line.c_str() + line.find(':') + 1);
            found = true;
        }
    }
    return found ? kb / 1024.0 : NAN;
}

}  // namespace reader_panes

}  // namespace brindlex
