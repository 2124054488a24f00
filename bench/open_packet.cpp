// Opening benchmark: a packet of 20,000 messages in 200 conferences (about
// 50 MB of MESSAGES.DAT) as ZIP, ARJ and LHA, each opened by openPacket,
// against unpacking the same packet whole into an empty directory in the
// same run (unzip, 7z, lhasa). Figures: the time until the status window
// shows the counts (the first wait for a key), and for ZIP the time until
// the whole packet is unpacked and checked (openPacket returns). Targets:
// status under 0.2 x the bare unpack, whole open under 1.05 x unzip. The
// ZIP packet once more without index files, its counts walked from
// MESSAGES.DAT: whole open under 1.1 x unzip.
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
#include "qwk/archiver.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/session_access.h"
#include "services/files.h"
#include "shell/startup.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

using namespace brindlex;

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

// Each kind with the program that unpacks it whole, as a user would, and
// the same program on every member but MESSAGES.DAT, which the status
// waits for: the least the status can take.
struct KindCase {
    int kind;
    const char* name;
    const char* bareUnpack;  // shell commands; OUT and PACKET are filled in
    const char* smallMembers;
};
const KindCase KINDS[] = {
    {ARCHIVE_ZIP, "ZIP", "unzip -o -j -qq -d OUT -- PACKET", "unzip -o -j -qq -d OUT -- PACKET -x MESSAGES.DAT"},
    {ARCHIVE_ARJ, "ARJ", "7z e -y -bd -bso0 -bsp0 -tarj -oOUT -- PACKET",
     "7z e -y -bd -bso0 -bsp0 -tarj -oOUT '-x!MESSAGES.DAT' -- PACKET"},
    {ARCHIVE_LHA, "LHA", "lhasa -xqfiw=OUT PACKET", nullptr},
};

std::string filled(std::string command, const std::string& out, const std::string& packet) {
    command.replace(command.find("OUT"), 3, "'" + out + "'");
    command.replace(command.find("PACKET"), 6, "'" + packet + "'");
    return command;
}

double timeUnpack(const char* unpack, const std::string& packet, const std::string& root, int run) {
    std::string out = root + "/unpack-" + std::to_string(run);
    mkdir(out.c_str(), 0700);
    std::string command = filled(unpack, out, packet) + " </dev/null >/dev/null 2>&1";
    Clock::time_point start = Clock::now();
    int status = std::system(command.c_str());
    double elapsed = millisecondsSince(start);
    if (status != 0) std::fprintf(stderr, "%s returned %d\n", command.c_str(), status);
    fixture::removeAll(out);
    return elapsed;
}

void measureKind(const KindCase& kind, const fixture::Packet& packet, const std::string& root,
                 const std::string& download, TimingBackend& backend) {
    std::string packetPath = download + "BIG.QWK";
    if (!fixture::buildPacket(packet, kind.kind, packetPath)) {
        std::printf("cannot build the %s packet\n", kind.name);
        return;
    }
    std::printf("%s packet: %.1f MB\n", kind.name, fixture::readFile(packetPath).size() / 1e6);
    std::vector<double> unpackTimes, smallTimes, statusTimes, wholeTimes;
    timeUnpack(kind.bareUnpack, packetPath, root, -1);  // warm the page cache
    for (int run = 0; run < RUNS; ++run) {
        unpackTimes.push_back(timeUnpack(kind.bareUnpack, packetPath, root, run));
        if (kind.smallMembers) smallTimes.push_back(timeUnpack(kind.smallMembers, packetPath, root, run));
        backend.waited = false;
        Clock::time_point start = Clock::now();
        int result = openDownloadedPacket("BIG.QWK");
        Clock::time_point end = Clock::now();
        if (result != OPEN_OK || !packetInfo().packetOpen || packetInfo().totalMessages != MESSAGES) {
            std::printf("the open failed (result %d, %u messages)\n", result, packetInfo().totalMessages);
            break;
        }
        statusTimes.push_back(millisecondsBetween(start, backend.firstWait));
        wholeTimes.push_back(millisecondsBetween(start, end));
        closePacketOnScreen(CLOSE_FULL);
    }
    unlink(packetPath.c_str());
    if (wholeTimes.empty()) return;
    double unpack = median(unpackTimes), status = median(statusTimes), whole = median(wholeTimes);
    std::printf("%s: bare unpack %.1f ms, status %.1f ms (ratio %.3f), whole open %.1f ms (ratio %.3f), median of %d\n",
                kind.name, unpack, status, status / unpack, whole, whole / unpack, RUNS);
    if (!smallTimes.empty())
        std::printf("%s: the archiver on every member but MESSAGES.DAT alone %.1f ms (ratio %.3f of the bare unpack)\n",
                    kind.name, median(smallTimes), median(smallTimes) / unpack);
    // Without index files the status waits for MESSAGES.DAT and its walk.
    bool indexed = packet.indexNames != fixture::IndexNames::None;
    std::string name = std::string(kind.name) + " 20,000 messages" + (indexed ? "" : ", no index files") + ": ";
    if (indexed) printRow({name + "status vs bare unpack", "ms", status, unpack, TargetKind::RATIO_AT_MOST, 0.2});
    if (kind.kind == ARCHIVE_ZIP)
        printRow({name + "whole open vs bare unpack", "ms", whole, unpack, TargetKind::RATIO_AT_MOST, indexed ? 1.05 : 1.1});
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

    std::printf("a packet of %d messages in %d conferences, each kind ...\n", MESSAGES, CONFERENCES);
    fixture::Packet packet = fixture::bigPacket(MESSAGES, CONFERENCES, BODY_LINES);
    std::printf("MESSAGES.DAT: %.1f MB\n", fixture::messagesDat(packet).size() / 1e6);
    TimingBackend backend;
    attachBackend(&backend);
    mouseInit(1);
    useBenchSettings(root, download, reply);
    for (const KindCase& kind : KINDS) measureKind(kind, packet, root, download, backend);
    packet.indexNames = fixture::IndexNames::None;
    measureKind(KINDS[0], packet, root, download, backend);
    fixture::removeAll(root);
    return 0;
}
