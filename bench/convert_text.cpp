// Text conversion benchmark: convertToText on a packet with a 100 MB
// MESSAGES.DAT, against copying the same file with plain reads and writes
// in the same run. Target: a ratio under 2.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_clock.h"
#include "bench_packet_table.h"
#include "bench_row.h"
#include "bench_settings.h"
#include "config/color_scheme.h"
#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "qwk/screens/text_conversion.h"
#include "services/files.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// 40,000 messages of 40 lines give 1.6 million body lines; changing any of these sizes changes the
// file that both the copy and the conversion work on.
constexpr int MESSAGES = 40000;
constexpr int CONFERENCES = 200;
constexpr int BODY_LINES = 40;
// An odd count gives the median a true middle: with 5 runs it takes values[2] of the sorted times.
constexpr int RUNS = 5;

// Answers each wait for input with Enter at once, so a conversion that stops at a window goes on
// without a user.
struct EnterBackend : ScriptedBackend {
    void waitForInput(const ScreenGrid&) override { pressKeyNow(KEY_ENTER); }
};

// The reference: the file copied with 1 MiB reads and writes.
double timeCopy(const std::string& from, const std::string& to) {
    Clock::time_point start = Clock::now();
    int in = open(from.c_str(), O_RDONLY);
    int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // Static, because 1 MiB is a lot to put on the stack.
    static char buffer[1 << 20];
    ssize_t got;
    while ((got = read(in, buffer, sizeof buffer)) > 0)
        if (write(out, buffer, static_cast<size_t>(got)) != got) break;
    close(in);
    close(out);
    // Taken before the unlink, so that removing the copy is not part of the reference time.
    double elapsed = millisecondsSince(start);
    unlink(to.c_str());
    return elapsed;
}

}  // namespace

int main() {
    std::string root = fixture::makeTempDir("brx-bench-convert");
    fixture::Packet packet = fixture::bigPacket(MESSAGES, CONFERENCES, BODY_LINES);
    // The packet table holds only a message count for each conference and relies on their messages
    // lying together in the file, so the sort must come before writeMembers. Being stable, it
    // keeps the order within a conference.
    std::stable_sort(packet.messages.begin(), packet.messages.end(),
                     [](const fixture::Message& a, const fixture::Message& b) { return a.conference < b.conference; });
    fixture::writeMembers(packet, root);
    std::string messages = root + "/MESSAGES.DAT";
    struct stat info;
    stat(messages.c_str(), &info);
    std::printf("MESSAGES.DAT: %.1f MB, %d messages in %d conferences\n", info.st_size / 1e6, MESSAGES, CONFERENCES);

    EnterBackend backend;
    attachBackend(&backend);
    mouseInit(1);
    config().colorMode = 1;
    applyColorScheme();
    fillPacketTable(packet);
    useBenchWorkDirectory(root);

    std::vector<double> copyTimes, convertTimes;
    timeCopy(messages, root + "/copy.dat");  // warm the page cache
    long long textBytes = 0;
    for (int run = 0; run < RUNS; ++run) {
        copyTimes.push_back(timeCopy(messages, root + "/copy.dat"));
        // Cleared before each run, and MESSAGES.TXT removed after it, so that every conversion
        // starts from the same state.
        packetInfo().textConverted = false;
        Clock::time_point start = Clock::now();
        int result = convertToText();
        convertTimes.push_back(millisecondsSince(start));
        if (result != 1) {
            std::printf("the conversion failed\n");
            break;
        }
        struct stat text;
        if (stat((root + "/MESSAGES.TXT").c_str(), &text) == 0) textBytes = text.st_size;
        unlink((root + "/MESSAGES.TXT").c_str());
    }
    // median needs at least one value; the loop's first pass fills both vectors before it can
    // break.
    double copy = median(copyTimes), convert = median(convertTimes);
    std::printf("MESSAGES.TXT: %.1f MB\n", textBytes / 1e6);
    std::printf("copy of MESSAGES.DAT:  %8.1f ms (median of %d)\n", copy, RUNS);
    std::printf("convertToText:         %8.1f ms  ratio %.2f (target < 1.5)\n", convert, convert / copy);
    // For example, 60 ms against a 50 ms copy is a ratio of 1.2 and meets the target; 80 ms gives
    // 1.6 and does not.
    printRow({"Read Text of 100 MB vs a copy of MESSAGES.DAT", "ms", convert, copy, TargetKind::RATIO_AT_MOST, 1.5});
    fixture::removeAll(root);
    return 0;
}
