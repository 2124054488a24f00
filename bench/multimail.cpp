// Brindlex beside MultiMail 0.52 (the `mm` program of the Debian package
// multimail), both run in panes of a private tmux server on the same ZIP
// packets in the same run:
// - a 100-message packet: from the Enter on its name to the status window,
//   against mm's start on the packet to its area list;
// - paging through 300 messages of one conference, one key and its screen
//   at a time: the program's own processor time per message;
// - peak resident memory with a 20,000-message packet open (the status
//   dismissed, against mm's area list).
// Where mm is not installed the rows carry Brindlex's figures alone. Beside
// the paging row: the processor time a program takes that only answers
// each key with a screen's worth of bytes, the terminal's own share.
// Usage: bench_multimail [path of brindlex]
//        bench_multimail --answer-keys   (that program, run in a pane)
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_row.h"
#include "fixture/fixture.h"
#include "qwk/archiver.h"
#include "tmux_pane.h"

namespace {

constexpr int RUNS = 9;
constexpr int SHOWN = 300;
constexpr int QUIET_MS = 30;  // no output for this long: the screen is drawn
constexpr int TIMEOUT_MS = 20000;
const char* const MM_MISSING = "mm not installed";

std::string brindlexBinary;

struct Packets {
    std::string dir;
    std::string small = "SMALL.QWK";
    std::string reading = "READING.QWK";
    std::string big = "BIG.QWK";
};

bool buildPackets(Packets& packets) {
    packets.dir = fixture::makeTempDir("brx-bench-mm");
    return fixture::buildPacket(fixture::bigPacket(100, 5, 20), ARCHIVE_ZIP, packets.dir + "/" + packets.small) &&
           fixture::buildPacket(fixture::bigPacket(400, 1, 20), ARCHIVE_ZIP, packets.dir + "/" + packets.reading) &&
           fixture::buildPacket(fixture::bigPacket(20000, 200, 40), ARCHIVE_ZIP, packets.dir + "/" + packets.big);
}

// Brindlex with its home in a directory of its own holding only this packet.
bool openBrindlex(tmux_pane::Pane& pane, const Packets& packets, const std::string& packet) {
    std::string home = packets.dir + "/brindlex-" + packet;
    std::system(("mkdir -p " + tmux_pane::quoted(home) + " && cp " + tmux_pane::quoted(packets.dir + "/" + packet) +
                 " " + tmux_pane::quoted(home))
                    .c_str());
    std::string command = "env LC_ALL=C.UTF-8 TERM=xterm-256color BRINDLEX_HOME=" + tmux_pane::quoted(home) + " " +
                          tmux_pane::quoted(brindlexBinary);
    if (!tmux_pane::open(pane, "brindlex", command, home)) return false;
    tmux_pane::start(pane);
    if (!tmux_pane::waitFor(pane, "\u2591\u2591\u2591\u2591", TIMEOUT_MS)) return false;
    tmux_pane::settle(pane, QUIET_MS);
    return true;
}

// File -> Open with the packet list on the screen; the time from the Enter
// on the packet to the status window in *ms.
bool brindlexToStatus(tmux_pane::Pane& pane, const std::string& packet, double* ms) {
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

// mm on its own home (made on its first run) started on the packet.
bool openMultiMail(tmux_pane::Pane& pane, const Packets& packets, const std::string& packet,
                   Clock::time_point* started) {
    std::string home = packets.dir + "/mm-home";
    std::system(("mkdir -p " + tmux_pane::quoted(home)).c_str());
    std::string command = "env HOME=" + tmux_pane::quoted(home) + " TERM=xterm-256color mm " +
                          tmux_pane::quoted(packets.dir + "/" + packet);
    if (!tmux_pane::open(pane, "mm", command, packets.dir)) return false;
    Clock::time_point start = tmux_pane::start(pane);
    if (started) *started = start;
    return true;
}

// The time from mm's start to its area list; its first run answers the
// question about its new settings file.
bool multiMailToAreas(tmux_pane::Pane& pane, const Packets& packets, const std::string& packet, double* ms) {
    Clock::time_point start;
    if (!openMultiMail(pane, packets, packet, &start)) return false;
    Clock::time_point seen;
    if (!tmux_pane::waitFor(pane, "Active Areas", TIMEOUT_MS, &seen)) return false;
    if (ms) *ms = millisecondsBetween(start, seen);
    tmux_pane::settle(pane, QUIET_MS);
    return true;
}

void firstMultiMailRun(const Packets& packets) {
    tmux_pane::Pane pane;
    if (openMultiMail(pane, packets, packets.small, nullptr) && tmux_pane::waitFor(pane, "(y/n)", TIMEOUT_MS))
        tmux_pane::keys(pane, "n");
    tmux_pane::waitFor(pane, "Active Areas", TIMEOUT_MS);
    tmux_pane::close(pane);
}

double medianOf(std::vector<double> values) { return values.empty() ? NAN : median(values); }

double brindlexStatusMs(const Packets& packets) {
    std::vector<double> runs;
    for (int run = 0; run < RUNS; ++run) {
        tmux_pane::Pane pane;
        double ms = 0;
        if (openBrindlex(pane, packets, packets.small) && brindlexToStatus(pane, packets.small, &ms)) runs.push_back(ms);
        tmux_pane::close(pane);
    }
    return medianOf(runs);
}

double multiMailAreasMs(const Packets& packets) {
    std::vector<double> runs;
    for (int run = 0; run < RUNS; ++run) {
        tmux_pane::Pane pane;
        double ms = 0;
        if (multiMailToAreas(pane, packets, packets.small, &ms)) runs.push_back(ms);
        tmux_pane::close(pane);
    }
    return medianOf(runs);
}

// Processor time per message over SHOWN presses of next, each waited for.
// A figure that could not be measured says where it stopped, with the screen.
double notMeasured(tmux_pane::Pane& pane, const char* what, const std::string& where) {
    std::printf("multimail: %s not measured: %s; the screen:\n%s\n", what, where.c_str(), tmux_pane::screen(pane).c_str());
    return NAN;
}

double paging(tmux_pane::Pane& pane, const std::string& next, const char* what) {
    double before = tmux_pane::processorMs(pane);
    for (int shown = 0; shown < SHOWN; ++shown) {
        tmux_pane::keys(pane, next);
        if (!tmux_pane::waitForAnswer(pane, QUIET_MS))
            return notMeasured(pane, what, "no answer to key " + std::to_string(shown + 1));
    }
    return (tmux_pane::processorMs(pane) - before) / SHOWN;
}

double brindlexPagingMs(const Packets& packets) {
    const char* what = "Brindlex's paging";
    tmux_pane::Pane pane;
    double perMessage = NAN;
    if (!openBrindlex(pane, packets, packets.reading) || !brindlexToStatus(pane, packets.reading, nullptr)) {
        perMessage = notMeasured(pane, what, "no status window");
    } else {
        tmux_pane::keys(pane, "Space");
        tmux_pane::waitForAnswer(pane, QUIET_MS);
        tmux_pane::keys(pane, "M-m Enter");
        if (!tmux_pane::waitFor(pane, "Choose Conference", TIMEOUT_MS)) {
            perMessage = notMeasured(pane, what, "no conference list");
        } else {
            tmux_pane::settle(pane, QUIET_MS);
            tmux_pane::keys(pane, "Enter");
            perMessage = tmux_pane::waitForAnswer(pane, QUIET_MS) ? paging(pane, "Right", what)
                                                                  : notMeasured(pane, what, "no first message");
        }
    }
    tmux_pane::close(pane);
    return perMessage;
}

double multiMailPagingMs(const Packets& packets) {
    tmux_pane::Pane pane;
    double perMessage = NAN;
    if (multiMailToAreas(pane, packets, packets.reading, nullptr)) {
        // From the area list (on the personal area) down to the
        // conference, its letter list, its first letter.
        bool reached = true;
        for (const char* key : {"Down", "Enter", "Enter"}) {
            tmux_pane::keys(pane, key);
            reached = reached && tmux_pane::waitForAnswer(pane, QUIET_MS);
        }
        if (reached) perMessage = paging(pane, "+", "mm's paging");
    }
    tmux_pane::close(pane);
    return perMessage;
}

double brindlexPeakMb(const Packets& packets) {
    tmux_pane::Pane pane;
    double peak = NAN;
    if (openBrindlex(pane, packets, packets.big) && brindlexToStatus(pane, packets.big, nullptr)) {
        tmux_pane::keys(pane, "Space");
        if (tmux_pane::waitForAnswer(pane, QUIET_MS)) peak = tmux_pane::peakResidentMb(pane);
    }
    tmux_pane::close(pane);
    return peak;
}

double multiMailPeakMb(const Packets& packets) {
    tmux_pane::Pane pane;
    double peak = NAN;
    if (multiMailToAreas(pane, packets, packets.big, nullptr)) peak = tmux_pane::peakResidentMb(pane);
    tmux_pane::close(pane);
    return peak;
}

// As many bytes as Brindlex writes for one message shown.
constexpr size_t SCREEN_BYTES = 1200;

// Raw input; every key read is answered with SCREEN_BYTES at the top of the
// screen, until q.
int answerKeys() {
    termios mode;
    if (tcgetattr(0, &mode) == 0) {
        cfmakeraw(&mode);
        tcsetattr(0, TCSANOW, &mode);
    }
    std::string screen = "\033[H" + std::string(SCREEN_BYTES - 3, 'x');
    char keys[64];
    for (;;) {
        pollfd input{0, POLLIN, 0};
        if (poll(&input, 1, -1) < 0) return 1;
        ssize_t got = read(0, keys, sizeof keys);
        if (got <= 0 || std::memchr(keys, 'q', static_cast<size_t>(got))) return 0;
        if (write(1, screen.data(), screen.size()) < 0) return 1;
    }
}

double answeringMs() {
    tmux_pane::Pane pane;
    double perKey = NAN;
    std::string self = tmux_pane::quoted(tmux_pane::buildDir() + "bench_multimail") + " --answer-keys";
    if (tmux_pane::open(pane, "answer", self, "/")) {
        tmux_pane::start(pane);
        perKey = paging(pane, "Right", "the answering program");
    }
    tmux_pane::close(pane);
    return perKey;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--answer-keys") == 0) return answerKeys();
    brindlexBinary = argc > 1 ? argv[1] : tmux_pane::buildDir() + "brindlex";
    // The panes start in directories of their own: a relative path would miss.
    if (char* absolute = realpath(brindlexBinary.c_str(), nullptr)) {
        brindlexBinary = absolute;
        std::free(absolute);
    }
    if (!tmux_pane::installed("tmux")) {
        std::printf("multimail: tmux is not installed; nothing measured\n");
        return 0;
    }
    Packets packets;
    if (!buildPackets(packets)) {
        std::printf("multimail: cannot build the packets\n");
        return 0;
    }
    bool haveMm = tmux_pane::installed("mm");
    if (haveMm) firstMultiMailRun(packets);

    BenchRow status{"100-message packet: status vs mm's area list", "ms", brindlexStatusMs(packets)};
    BenchRow paging{"processor time per message shown vs mm", "ms", brindlexPagingMs(packets)};
    BenchRow memory{"peak memory, 20,000-message packet open vs mm", "MB", brindlexPeakMb(packets)};
    status.limit = 0.8;
    paging.limit = 0.3;
    memory.limit = 0.8;
    if (haveMm) {
        status.reference = multiMailAreasMs(packets);
        paging.reference = multiMailPagingMs(packets);
        memory.reference = multiMailPeakMb(packets);
    } else {
        std::printf("multimail: the reference, mm (Debian package multimail), is missing: Brindlex's figures only\n");
        for (BenchRow* row : {&status, &paging, &memory}) row->referenceNote = MM_MISSING;
    }
    std::printf("multimail: a program that only answers each key with %zu bytes takes %.4f ms of processor time "
                "per key in the same kind of pane: the terminal's share of each message shown\n",
                SCREEN_BYTES, answeringMs());
    for (const BenchRow* row : {&status, &paging, &memory}) printRow(*row);
    fixture::removeAll(packets.dir);
    return 0;
}
