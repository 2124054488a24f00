// Brindlex beside MultiMail 0.52 (the `mm` program of the Debian package
// multimail), both run in panes of a private tmux server on the same ZIP
// packets in the same run:
// - a 100-message packet: from the Enter on its name to the status window,
//   against mm's start on the packet to its area list;
// - paging through 300 messages of one conference, one key and its screen
//   at a time: the program's own processor time per message;
// - private memory (smaps_rollup's Private_Clean + Private_Dirty) with a
//   20,000-message packet open (the status dismissed, against mm's area
//   list): the pages each shares with other programs are not its own.
// Where mm is not installed the rows carry Brindlex's figures alone. Beside
// the paging row: the processor time the floor program (bench_floor) takes
// to answer each key with as many bytes, the terminal's own share.
// Usage: bench_multimail [path of brindlex]

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench_row.h"
#include "fixture/fixture.h"
#include "qwk/archiver.h"
#include "reader_panes.h"
#include "tmux_pane.h"

using namespace brindlex;

namespace {

constexpr int RUNS = 9;
constexpr int SHOWN = 300;
const char* const MM_MISSING = "mm not installed";

using reader_panes::QUIET_MS;
using reader_panes::TIMEOUT_MS;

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

bool openBrindlex(tmux_pane::Pane& pane, const Packets& packets, const std::string& packet) {
    return reader_panes::openBrindlex(pane, brindlexBinary, packets.dir, packet);
}

using reader_panes::brindlexToStatus;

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
        if (reader_panes::multiMailToAreas(pane, packets.dir, packets.small, &ms)) runs.push_back(ms);
        tmux_pane::close(pane);
    }
    return medianOf(runs);
}

using reader_panes::notMeasured;

// Processor time per message over SHOWN presses of next, each waited for.
double paging(tmux_pane::Pane& pane, const std::string& next, const char* what) {
    return reader_panes::perKey(pane, next, SHOWN, std::string("multimail: ") + what);
}

double brindlexPagingMs(const Packets& packets, double* bytesPerMessage) {
    const char* what = "multimail: Brindlex's paging";
    tmux_pane::Pane pane;
    double perMessage = NAN;
    if (!openBrindlex(pane, packets, packets.reading) || !brindlexToStatus(pane, packets.reading, nullptr)) {
        perMessage = notMeasured(pane, what, "no status window");
    } else if (!reader_panes::brindlexToConferences(pane)) {
        perMessage = notMeasured(pane, what, "no conference list");
    } else {
        tmux_pane::keys(pane, "Enter");
        perMessage = tmux_pane::waitForAnswer(pane, QUIET_MS) ? reader_panes::perKey(pane, "Right", SHOWN, what, bytesPerMessage)
                                                              : notMeasured(pane, what, "no first message");
    }
    tmux_pane::close(pane);
    return perMessage;
}

double multiMailPagingMs(const Packets& packets) {
    tmux_pane::Pane pane;
    double perMessage = NAN;
    if (reader_panes::multiMailToAreas(pane, packets.dir, packets.reading, nullptr)) {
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

// The program's own memory with the 20,000-message packet open.
double brindlexPrivateMb(const Packets& packets) {
    tmux_pane::Pane pane;
    double mb = NAN;
    if (openBrindlex(pane, packets, packets.big) && brindlexToStatus(pane, packets.big, nullptr)) {
        tmux_pane::keys(pane, "Space");
        if (tmux_pane::waitForAnswer(pane, QUIET_MS)) mb = reader_panes::privateMb(pane);
    }
    tmux_pane::close(pane);
    return mb;
}

// The least the memory row can be: Brindlex's own memory at its desktop,
// no packet open (its code and tables, most of it the program's text).
double brindlexDesktopMb(const Packets& packets) {
    tmux_pane::Pane pane;
    double mb = NAN;
    if (openBrindlex(pane, packets, packets.small)) mb = reader_panes::privateMb(pane);
    tmux_pane::close(pane);
    return mb;
}

double multiMailPrivateMb(const Packets& packets) {
    tmux_pane::Pane pane;
    double mb = NAN;
    if (reader_panes::multiMailToAreas(pane, packets.dir, packets.big, nullptr)) mb = reader_panes::privateMb(pane);
    tmux_pane::close(pane);
    return mb;
}

// The floor program answering each key with as many bytes as Brindlex
// wrote for a message.
double floorMs(double bytesPerMessage) {
    tmux_pane::Pane pane;
    double perKey = NAN;
    size_t bytes = std::isnan(bytesPerMessage) ? 1200 : static_cast<size_t>(bytesPerMessage);
    if (reader_panes::openFloor(pane, bytes)) perKey = paging(pane, "Right", "the floor program");
    tmux_pane::close(pane);
    return perKey;
}

}  // namespace

int main(int argc, char** argv) {
    brindlexBinary = reader_panes::brindlexPath(argc, argv);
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
    if (haveMm) reader_panes::firstMultiMailRun(packets.dir, packets.small);

    double bytesPerMessage = NAN;
    BenchRow status{"100-message packet: status vs mm's area list", "ms", brindlexStatusMs(packets)};
    BenchRow paging{"processor time per message shown vs mm", "ms", brindlexPagingMs(packets, &bytesPerMessage)};
    BenchRow memory{"private memory, 20,000-message packet open vs mm", "MB", brindlexPrivateMb(packets)};
    status.limit = 0.8;
    paging.limit = 0.3;
    memory.limit = 0.8;
    if (haveMm) {
        status.reference = multiMailAreasMs(packets);
        paging.reference = multiMailPagingMs(packets);
        memory.reference = multiMailPrivateMb(packets);
    } else {
        std::printf("multimail: the reference, mm (Debian package multimail), is missing: Brindlex's figures only\n");
        for (BenchRow* row : {&status, &paging, &memory}) row->referenceNote = MM_MISSING;
    }
    std::printf("multimail: the floor program, answering each key with %.0f bytes, takes %.4f ms of processor time "
                "per key in the same kind of pane: the terminal's share of each message shown\n",
                bytesPerMessage, floorMs(bytesPerMessage));
    std::printf("multimail: Brindlex at its desktop, no packet open, holds %.2f MB of private memory: the least the "
                "memory row can be\n",
                brindlexDesktopMb(packets));
    for (const BenchRow* row : {&status, &paging, &memory}) printRow(*row);
    fixture::removeAll(packets.dir);
    return 0;
}
