// Paging beside the floor of what a terminal program can spend on it, in
// panes of a private tmux server in the same run: Brindlex shows the 200
// messages of a conference (30 to 90 lines of ordinary text each) one
// after another with Right, each answer waited for; the floor program
// (bench_floor) answers as many keys with as many bytes as Brindlex wrote
// for each message, nothing else. The figure is each one's own processor
// time per message, the median of several passes, the two programs'
// passes taken in turn.
// Usage: bench_paging [path of brindlex]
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

constexpr int MESSAGES = 200;
constexpr int PASSES = 5;
const char* const PACKET = "PAGING.QWK";

// Mail as people write it: lines of words of their own lengths, 30 to 90
// of them a message, each message different from the one before.
fixture::Packet pagingPacket() {
    fixture::Packet packet = fixture::bigPacket(MESSAGES, 1, 1);
    const char* const words[] = {"mail",   "reply",   "board",      "packet", "offline",  "reader", "thanks",
                                 "message", "conference", "sysop", "question", "answer", "the", "a", "of", "to"};
    for (size_t i = 0; i < packet.messages.size(); ++i) {
        std::vector<std::string>& lines = packet.messages[i].lines;
        lines.assign(30 + (i * 37) % 61, "");
        for (size_t k = 0; k < lines.size(); ++k) {
            size_t length = 20 + (i * 7 + k * 13) % 55;
            for (size_t w = i * 5 + k * 3; lines[k].size() < length; ++w) lines[k] += std::string(words[w % 16]) + " ";
        }
    }
    return packet;
}

// Brindlex in its pane at the first message of the conference; false
// (with the screen told) when it does not get there.
bool brindlexAtFirstMessage(tmux_pane::Pane& pane, const std::string& binary, const std::string& dir) {
    if (!reader_panes::openBrindlex(pane, binary, dir, PACKET) || !reader_panes::brindlexToStatus(pane, PACKET, nullptr) ||
        !reader_panes::brindlexToConferences(pane)) {
        reader_panes::notMeasured(pane, "paging: Brindlex", "no conference list");
        return false;
    }
    tmux_pane::keys(pane, "Enter");
    tmux_pane::waitForAnswer(pane, reader_panes::QUIET_MS);
    return true;
}

// One pass from the first message to the last, Home after it: the
// processor time per message, the bytes written per message in *bytes.
double brindlexPass(tmux_pane::Pane& pane, double* bytes) {
    double perMessage = reader_panes::perKey(pane, "Right", MESSAGES - 1, "paging: Brindlex", bytes);
    tmux_pane::keys(pane, "Home");
    tmux_pane::waitForAnswer(pane, reader_panes::QUIET_MS);
    return perMessage;
}

double floorPass(tmux_pane::Pane& pane) {
    return reader_panes::perKey(pane, "Right", MESSAGES - 1, "paging: the floor program");
}

struct PagingFigures {
    double brindlex = NAN, floor = NAN;  // medians over the passes, ms per message
    double bytes = NAN;                  // written per message
};

// Brindlex's first pass tells the floor program how many bytes to answer
// with; then the two take their passes in turn, so that a change in the
// machine's load in the meantime falls on both alike.
PagingFigures measurePaging(const std::string& binary, const std::string& dir) {
    PagingFigures figures;
    tmux_pane::Pane brindlex, floor;
    std::vector<double> brindlexPasses, floorPasses;
    bool brindlexGoes = brindlexAtFirstMessage(brindlex, binary, dir);
    if (brindlexGoes) {
        double first = brindlexPass(brindlex, &figures.bytes);
        brindlexGoes = !std::isnan(first);
        if (brindlexGoes) brindlexPasses.push_back(first);
    }
    bool floorGoes = reader_panes::openFloor(floor, std::isnan(figures.bytes) ? 1200 : static_cast<size_t>(figures.bytes));
    for (int pass = 0; pass < PASSES; ++pass) {
        if (pass > 0 && brindlexGoes) {
            double perMessage = brindlexPass(brindlex, &figures.bytes);
            brindlexGoes = !std::isnan(perMessage);
            if (brindlexGoes) brindlexPasses.push_back(perMessage);
        }
        if (floorGoes) {
            double perKey = floorPass(floor);
            floorGoes = !std::isnan(perKey);
            if (floorGoes) floorPasses.push_back(perKey);
        }
    }
    tmux_pane::close(floor);
    tmux_pane::close(brindlex);
    if (!brindlexPasses.empty()) figures.brindlex = median(brindlexPasses);
    if (!floorPasses.empty()) figures.floor = median(floorPasses);
    return figures;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string binary = reader_panes::brindlexPath(argc, argv);
    if (!tmux_pane::installed("tmux")) {
        std::printf("paging: tmux is not installed; nothing measured\n");
        return 0;
    }
    std::string dir = fixture::makeTempDir("brx-bench-paging");
    if (!fixture::buildPacket(pagingPacket(), ARCHIVE_ZIP, dir + "/" + PACKET)) {
        std::printf("paging: cannot build the packet\n");
        return 0;
    }
    const PagingFigures figures = measurePaging(binary, dir);
    std::printf("paging: %.0f bytes written per message; Brindlex %.4f ms, the floor program %.4f ms of processor "
                "time per message (median of %d passes of %d, taken in turn)\n",
                figures.bytes, figures.brindlex, figures.floor, PASSES, MESSAGES - 1);
    printRow({"paging: processor time per message vs the floor program", "ms", figures.brindlex, figures.floor,
              TargetKind::RATIO_AT_MOST, 1.3});
    fixture::removeAll(dir);
    return 0;
}
