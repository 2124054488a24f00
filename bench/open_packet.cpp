// Opening benchmark: a ZIP packet of 20,000 messages in 200 conferences
// (about 50 MB of MESSAGES.DAT) opened by openPacket, against unzip of the
// same packet into an empty directory in the same run. Two figures: the
// time until the status window shows the counts (the first wait for a
// key), and the time until the whole packet is unpacked and checked
// (openPacket returns). Targets: status under 0.2 x unzip, whole open
// under 1.05 x unzip.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_row.h"
#include "bench_settings.h"
#include "config/color_scheme.h"
#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "services/files.h"
#include "shell/startup.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/scripted_backend.h"

namespace {

constexpr int MESSAGES = 20000;
constexpr int CONFERENCES = 200;
constexpr int BODY_LINES = 40;
constexpr int RUNS = 5;

// Answers every wait with Enter and notes when the first wait came: the
// status window is then on the screen with the counts.
struct TimingBackend : ScriptedBackend {
    bool waited = false;
    Clock::time_point firstWait;
    void waitForInput(const ScreenGrid&) override {
        if (!waited) firstWait = Clock::now();
        waited = true;
        pressKeyNow(KEY_ENTER);
    }
};

double timeUnzip(const std::string& packet, const std::string& root, int run) {
    std::string out = root + "/unzip-" + std::to_string(run);
    mkdir(out.c_str(), 0700);
    std::string command = "unzip -o -j -qq -d '" + out + "' -- '" + packet + "' </dev/null >/dev/null 2>&1";
    Clock::time_point start = Clock::now();
    int status = std::system(command.c_str());
    double elapsed = millisecondsSince(start);
    if (status != 0) std::fprintf(stderr, "unzip returned %d\n", status);
    fixture::removeAll(out);
    return elapsed;
}

}  // namespace

int main() {
    std::string root = fixture::makeTempDir("brx-bench-open");
    std::string download = root + "/download/", reply = root + "/reply/";
    mkdir(download.c_str(), 0700);
    mkdir(reply.c_str(), 0700);
    setenv("BRINDLEX_HOME", root.c_str(), 1);
    std::string problem;
    initProcessDirs("/nonexistent/brindlex", problem);

    std::printf("building a ZIP packet of %d messages in %d conferences ...\n", MESSAGES, CONFERENCES);
    fixture::Packet packet = fixture::bigPacket(MESSAGES, CONFERENCES, BODY_LINES);
    std::string packetPath = download + "BIG.QWK";
    if (!fixture::buildPacket(packet, 1, packetPath)) {
        std::printf("cannot build the packet\n");
        fixture::removeAll(root);
        return 0;
    }
    std::printf("MESSAGES.DAT: %.1f MB, packet: %.1f MB\n", fixture::messagesDat(packet).size() / 1e6,
                fixture::readFile(packetPath).size() / 1e6);

    TimingBackend backend;
    attachBackend(&backend);
    mouseInit(1);
    useBenchSettings(root, download, reply);

    std::vector<double> unzipTimes, statusTimes, wholeTimes;
    timeUnzip(packetPath, root, -1);  // warm the page cache
    for (int run = 0; run < RUNS; ++run) {
        unzipTimes.push_back(timeUnzip(packetPath, root, run));
        backend.waited = false;
        Clock::time_point start = Clock::now();
        int result = openPacket("BIG.QWK");
        Clock::time_point end = Clock::now();
        if (result != OPEN_OK || !packetInfo().packetOpen || packetInfo().totalMessages != MESSAGES) {
            std::printf("the open failed (result %d, %u messages)\n", result, packetInfo().totalMessages);
            break;
        }
        statusTimes.push_back(millisecondsBetween(start, backend.firstWait));
        wholeTimes.push_back(millisecondsBetween(start, end));
        closePacket(CLOSE_FULL);
    }
    if (!wholeTimes.empty()) {
        double unzip = median(unzipTimes), status = median(statusTimes), whole = median(wholeTimes);
        std::printf("bare unzip into an empty directory: %8.1f ms (median of %d)\n", unzip, RUNS);
        std::printf("openPacket until the status shows:  %8.1f ms  ratio %.3f (target < 0.2)\n", status,
                    status / unzip);
        std::printf("openPacket, unpacked and checked:   %8.1f ms  ratio %.3f (target < 1.05)\n", whole,
                    whole / unzip);
        printRow({"ZIP 20,000 messages: status vs bare unzip", "ms", status, unzip, TargetKind::RATIO_AT_MOST, 0.2});
        printRow({"ZIP 20,000 messages: whole open vs bare unzip", "ms", whole, unzip, TargetKind::RATIO_AT_MOST, 1.05});
    }
    changeDir(root.c_str());
    fixture::removeAll(root);
    return 0;
}
