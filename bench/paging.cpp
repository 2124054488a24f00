// Paging beside the floor of what a terminal program can spend on it, in
// panes of a private tmux server in the same run: Brindlex shows the 200
// messages of a conference (30 to 90 lines of ordinary text each) one
// after another with Right, each answer waited for; the floor program
// (bench_floor) answers as many keys with as many bytes as Brindlex wrote
// for each message, nothing else. The figure is each one's own processor
// time per message, the median of several passes.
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

// The median processor time per message over the passes, each from the
// first message to the last; the bytes written per message in *bytes.
double brindlexPaging(const std::string& binary, const std::string& dir, double* bytes) {
    const char* what = "paging: Brindlex";
    tmux_pane::Pane pane;
    std::vector<double> passes;
    if (!reader_panes::openBrindlex(pane, binary, dir, PACKET) || !reader_panes::brindlexToStatus(pane, PACKET, nullptr) ||
        !reader_panes::brindlexToConferences(pane)) {
        reader_panes::notMeasured(pane, what, "no conference list");
    } else {
        tmux_pane::keys(pane, "Enter");
        tmux_pane::waitForAnswer(pane, reader_panes::QUIET_MS);
        for (int pass = 0; pass < PASSES; ++pass) {
            double perMessage = reader_panes::perKey(pane, "Right", MESSAGES - 1, what, bytes);
            if (std::isnan(perMessage)) break;
            passes.push_back(perMessage);
            tmux_pane::keys(pane, "Home");
            tmux_pane::waitForAnswer(pane, reader_panes::QUIET_MS);
        }
    }
    tmux_pane::close(pane);
    return passes.empty() ? NAN : median(passes);
}

double floorPaging(double bytes) {
    tmux_pane::Pane pane;
    std::vector<double> passes;
    if (reader_panes::openFloor(pane, std::isnan(bytes) ? 1200 : static_cast<size_t>(bytes))) {
        for (int pass = 0; pass < PASSES; ++pass) {
            double perKey = reader_panes::perKey(pane, "Right", MESSAGES - 1, "paging: the floor program");
            if (std::isnan(perKey)) break;
            passes.push_back(perKey);
        }
    }
    tmux_pane::close(pane);
    return passes.empty() ? NAN : median(passes);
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
    double bytes = NAN;
    double brindlex = brindlexPaging(binary, dir, &bytes);
    double floor = floorPaging(bytes);
    std::printf("paging: %.0f bytes written per message; Brindlex %.4f ms, the floor program %.4f ms of processor "
                "time per message (median of %d passes of %d)\n",
                bytes, brindlex, floor, PASSES, MESSAGES - 1);
    printRow({"paging: processor time per message vs the floor program", "ms", brindlex, floor,
              TargetKind::RATIO_AT_MOST, 1.3});
    fixture::removeAll(dir);
    return 0;
}
