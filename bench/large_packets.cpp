// Brindlex beside MultiMail 0.52 (`mm`) on packets far past the old fixed
// sizes, both in panes of a private tmux server, in the same run:
// - a conference of 100,000 messages: the wall time from the Enter that
//   chooses it to its first message on the screen (mm: its letter list,
//   then the first letter), the median of three entries; then the
//   processor time to reach its last message with End, the median of
//   three. mm's letter window has no key to the last letter: its End is
//   End in the letter list and Enter on the last letter, and counts where
//   that letter is on the screen. mm lists all letters, read or not, as
//   Brindlex's reader has them, so each entry's list is the same. Both
//   get End as their terminal (an xterm, as TERM says) sends it: tmux's
//   own End is read by mm as Escape, which leaves its letter list for the
//   area list;
// - private memory (smaps_rollup's Private_Clean + Private_Dirty, the
//   most of the samples after the open and after the entry) with a
//   packet of 100,000 and of 300,000 messages open and its conference
//   entered: one with HEADERS.DAT beside index files, and the same
//   without any index file. mm cannot read a packet without index files
//   (its letters say "ERROR MESSAGES.DAT"): beside those rows stands its
//   figure for the same packet with them.
// Each answer's time is when its last bytes came, for both programs.
// Where mm is not installed the rows carry Brindlex's figures alone.
// Usage: bench_large_packets [path of brindlex]
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_row.h"
#include "fixture/fixture.h"
#include "qwk/archiver.h"
#include "reader_panes.h"
#include "tmux_pane.h"

using namespace brindlex;

namespace {

using reader_panes::QUIET_MS;
using reader_panes::TIMEOUT_MS;
// mm sorts a large letter list between drawing its frame and its rows, and
// drops keys typed meanwhile: its answers are waited for this long a pause.
constexpr int MM_QUIET_MS = 300;

constexpr int ENTRIES = 3;
const char* const MM_MISSING = "mm not installed";

std::string brindlexBinary;
std::string dir;

struct LargePacket {
    std::string name;
    int messages;
    bool headersDat;
    bool indexes;
};

const LargePacket ENTERING{"ENTER.QWK", 100000, false, true};
const LargePacket MEMORY_PACKETS[] = {
    {"HDR100K.QWK", 100000, true, true},
    {"NONDX100K.QWK", 100000, true, false},
    {"HDR300K.QWK", 300000, true, true},
    {"NONDX300K.QWK", 300000, true, false},
};

// One conference of short messages; with HEADERS.DAT each has a section
// with its whole To, Sender and a subject longer than the header holds.
// Written by a child process, so this one stays small.
bool writePacket(const LargePacket& large) {
    pid_t child = fork();
    if (child == 0) {
        fixture::Packet packet = fixture::bigPacket(large.messages, 1, 2);
        if (!large.indexes) packet.indexNames = fixture::IndexNames::None;
        if (large.headersDat) {
            for (size_t i = 0; i < packet.messages.size(); ++i) {
                fixture::Message& message = packet.messages[i];
                message.headerFields = {{"Utf8", "false"},
                                        {"To", "All Readers Of The Conference"},
                                        {"Sender", "User Number " + std::to_string(i % 97) + " Of The Board"},
                                        {"Subject", "Message " + std::to_string(i + 1) + " with a subject longer than a header holds"}};
            }
        }
        _exit(fixture::buildPacket(packet, ARCHIVE_ZIP, dir + "/" + large.name) ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Brindlex at the conference list of the packet; false with the reason told.
bool brindlexAtConferences(tmux_pane::Pane& pane, const LargePacket& large, const char* what) {
    if (!reader_panes::openBrindlex(pane, brindlexBinary, dir, large.name) ||
        !reader_panes::brindlexToStatus(pane, large.name, nullptr)) {
        reader_panes::notMeasured(pane, what, "no status window");
        return false;
    }
    if (!reader_panes::brindlexToConferences(pane)) {
        reader_panes::notMeasured(pane, what, "no conference list");
        return false;
    }
    return true;
}

// Enter on the conference: the wall time to its first message.
double brindlexEnter(tmux_pane::Pane& pane) {
    Clock::time_point start = Clock::now();
    tmux_pane::keys(pane, "Enter");
    Clock::time_point seen;
    if (!reader_panes::answerCame(pane, &seen)) return NAN;
    return millisecondsBetween(start, seen);
}

// End in the reader: its processor time; NAN unless the last message shows.
double brindlexEnd(tmux_pane::Pane& pane) {
    double before = tmux_pane::processorMs(pane);
    tmux_pane::keys(pane, tmux_pane::XTERM_END);
    if (!tmux_pane::waitForAnswer(pane, QUIET_MS)) return NAN;
    double used = tmux_pane::processorMs(pane) - before;
    if (tmux_pane::screen(pane).find("Message : 100000") != std::string::npos) return used;
    return reader_panes::notMeasured(pane, "large packets: Brindlex's End", "not at the last message");
}

double medianOf(std::vector<double> values) {
    values.erase(std::remove_if(values.begin(), values.end(), [](double v) { return std::isnan(v); }), values.end());
    return values.empty() ? NAN : median(values);
}

void brindlexEntering(double& enterMs, double& endMs) {
    const char* what = "large packets: Brindlex's entry";
    tmux_pane::Pane pane;
    std::vector<double> entries, ends;
    if (brindlexAtConferences(pane, ENTERING, what)) {
        for (int entry = 0; entry < ENTRIES; ++entry) {
            entries.push_back(brindlexEnter(pane));
            ends.push_back(brindlexEnd(pane));
            tmux_pane::keys(pane, "Escape");
            if (!tmux_pane::waitFor(pane, "Choose Conference", TIMEOUT_MS)) break;
            tmux_pane::settle(pane, QUIET_MS);
        }
    }
    tmux_pane::close(pane);
    enterMs = medianOf(entries);
    endMs = medianOf(ends);
}

// mm at its area list of the packet, then into the conference's letter
// list: from the personal area one row down.
bool multiMailKey(tmux_pane::Pane& pane, const char* key, const char* text, Clock::time_point* at = nullptr);

bool multiMailToLetters(tmux_pane::Pane& pane) {
    return multiMailKey(pane, "Down", "Active Areas") && multiMailKey(pane, "Enter", "Conference 1, by");
}

// A key to mm, its answer waited for until the screen shows text (mm
// pauses while it sorts a large list): whether it did, and the time its
// last bytes came in *at.
bool multiMailKey(tmux_pane::Pane& pane, const char* key, const char* text, Clock::time_point* at) {
    tmux_pane::keys(pane, key);
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(TIMEOUT_MS);
    Clock::time_point answered;
    while (Clock::now() < deadline) {
        if (!reader_panes::answerCame(pane, &answered, MM_QUIET_MS)) return false;
        if (at) *at = answered;
        if (tmux_pane::screen(pane).find(text) != std::string::npos) return true;
    }
    return false;
}

// Whether mm shows the last letter of its list: "Msg#: n (k of k)".
bool multiMailAtLastLetter(tmux_pane::Pane& pane) {
    std::string screen = tmux_pane::screen(pane);
    size_t open = screen.find('(', std::min(screen.find("Msg#:"), screen.size()));
    unsigned shown = 0, of = 0;
    return open != std::string::npos && std::sscanf(screen.c_str() + open, "(%u of %u)", &shown, &of) == 2 &&
           shown == of;
}

// From the letter list: End there and Enter on the last letter, their
// processor time; NAN unless the last letter shows.
double multiMailEnd(tmux_pane::Pane& pane) {
    double before = tmux_pane::processorMs(pane);
    if (!multiMailKey(pane, tmux_pane::XTERM_END, "by subject") || !multiMailKey(pane, "Enter", "Msg#:"))
        return reader_panes::notMeasured(pane, "large packets: mm's End", "no letter");
    double used = tmux_pane::processorMs(pane) - before;
    if (multiMailAtLastLetter(pane)) return used;
    return reader_panes::notMeasured(pane, "large packets: mm's End", "not at the last letter");
}

// mm's entry is its two steps: Enter to the letter list, Enter to the first
// letter; each timed to its last bytes. Then its End from the letter list,
// and back to the top of the list and the area list for the next entry.
void multiMailEntering(double& enterMs, double& endMs) {
    tmux_pane::Pane pane;
    std::vector<double> entries, ends;
    // All letters, read or not: the list and its last letter stay the same
    // from entry to entry.
    if (reader_panes::multiMailToAreas(pane, dir, ENTERING.name, nullptr, "--LetterMode All")) {
        tmux_pane::settle(pane, MM_QUIET_MS);
        bool going = multiMailKey(pane, "Down", "Active Areas");
        for (int entry = 0; going && entry < ENTRIES; ++entry) {
            Clock::time_point start = Clock::now(), listed, shown;
            going = multiMailKey(pane, "Enter", "Conference 1, by", &listed);
            double toList = millisecondsBetween(start, listed);
            start = Clock::now();
            going = going && multiMailKey(pane, "Enter", "Msg#:", &shown);
            if (going) entries.push_back(toList + millisecondsBetween(start, shown));
            going = going && multiMailKey(pane, "Escape", "by subject");
            if (going) ends.push_back(multiMailEnd(pane));
            going = going && multiMailKey(pane, "Escape", "by subject") &&
                    multiMailKey(pane, tmux_pane::XTERM_HOME, "by subject") &&
                    multiMailKey(pane, "Escape", "Active Areas");
        }
        if (entries.empty()) reader_panes::notMeasured(pane, "large packets: mm's entry", "no letter");
    }
    tmux_pane::close(pane);
    enterMs = medianOf(entries);
    endMs = medianOf(ends);
}

// The most private memory of the samples: after the open and after the
// conference's first message.
double brindlexMemory(const LargePacket& large) {
    const std::string what = "large packets: Brindlex's memory with " + large.name;
    tmux_pane::Pane pane;
    double most = NAN;
    if (brindlexAtConferences(pane, large, what.c_str())) {
        double opened = reader_panes::privateMb(pane);
        if (!std::isnan(brindlexEnter(pane))) most = std::max(opened, reader_panes::privateMb(pane));
        else reader_panes::notMeasured(pane, what, "no first message");
        std::printf("large packets: Brindlex with %s: peak resident %.1f MB\n", large.name.c_str(),
                    tmux_pane::peakResidentMb(pane));
    }
    tmux_pane::close(pane);
    return most;
}

// mm's samples: its area list, its letter list, its first letter. Where
// it ends before the letter (it does with 300,000 letters), the most of
// the samples it gave: no more than its figure would have been.
double multiMailMemory(const LargePacket& large) {
    tmux_pane::Pane pane;
    double most = NAN;
    if (reader_panes::multiMailToAreas(pane, dir, large.name, nullptr)) {
        tmux_pane::settle(pane, MM_QUIET_MS);
        most = reader_panes::privateMb(pane);
        if (multiMailToLetters(pane)) {
            most = std::max(most, reader_panes::privateMb(pane));
            if (multiMailKey(pane, "Enter", "Msg#:")) most = std::max(most, reader_panes::privateMb(pane));
            else std::printf("large packets: mm with %s showed no letter: its figure is that of its letter list\n", large.name.c_str());
        }
        std::printf("large packets: mm with %s: peak resident %.1f MB\n", large.name.c_str(), tmux_pane::peakResidentMb(pane));
    }
    tmux_pane::close(pane);
    return most;
}

std::string memoryFigure(const LargePacket& large) {
    std::string count = large.messages == 100000 ? "100,000" : "300,000";
    return "private memory, " + count + (large.indexes ? " msgs, HEADERS.DAT, vs mm" : " msgs, no index files, vs mm's with");
}

}  // namespace

int main(int argc, char** argv) {
    // A pane whose program ended takes its control client with it: the
    // figure is told as not measured, the run goes on.
    signal(SIGPIPE, SIG_IGN);
    brindlexBinary = reader_panes::brindlexPath(argc, argv);
    if (!tmux_pane::installed("tmux")) {
        std::printf("large packets: tmux is not installed; nothing measured\n");
        return 0;
    }
    dir = fixture::makeTempDir("brx-bench-large");
    bool built = writePacket(ENTERING);
    for (const LargePacket& large : MEMORY_PACKETS) built = built && writePacket(large);
    if (!built) {
        std::printf("large packets: cannot build the packets\n");
        fixture::removeAll(dir);
        return 0;
    }
    const bool haveMm = tmux_pane::installed("mm");
    if (haveMm) reader_panes::firstMultiMailRun(dir, ENTERING.name);

    std::vector<BenchRow> rows;
    double enterMs = NAN, endMs = NAN, mmEnterMs = NAN, mmEndMs = NAN;
    brindlexEntering(enterMs, endMs);
    if (haveMm) multiMailEntering(mmEnterMs, mmEndMs);
    if (!std::isnan(mmEndMs))
        std::printf("large packets: mm's End is End in its letter list and Enter on the last letter, its letter "
                    "window having no key to the last letter\n");
    rows.push_back({"100,000-message conference: entered to its first message vs mm", "ms", enterMs, mmEnterMs,
                    TargetKind::RATIO_AT_MOST, 0.3});
    rows.push_back({"100,000-message conference: End, processor time vs mm", "ms", endMs, mmEndMs,
                    TargetKind::RATIO_AT_MOST, 0.3});
    // mm's figure for a packet with index files stands beside the same
    // packet without them, which mm cannot read.
    double mmWithIndexes = NAN;
    for (const LargePacket& large : MEMORY_PACKETS) {
        if (haveMm && large.indexes) mmWithIndexes = multiMailMemory(large);
        rows.push_back({memoryFigure(large), "MB", brindlexMemory(large), mmWithIndexes, TargetKind::RATIO_AT_MOST, 0.5});
    }
    if (!haveMm) {
        std::printf("large packets: the reference, mm (Debian package multimail), is missing: Brindlex's figures only\n");
        for (BenchRow& row : rows) row.referenceNote = MM_MISSING;
    }
    for (const BenchRow& row : rows) printRow(row);
    fixture::removeAll(dir);
    return 0;
}
