// Find and thread benchmark. Finding a word in a 100 MB MESSAGES.DAT (the
// whole packet, the word in one message in a hundred) against
// `grep -c -i -F` of the same word over MESSAGES.DAT in the same run,
// target a ratio of at most 1.5; and the thread list of a message in a
// conference of 20,000 messages, target under 5 ms.
#include <sys/stat.h>
#include <unistd.h>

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
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/packet_links.h"
#include "qwk/packet_messages.h"
#include "qwk/packet_search.h"
#include "qwk/screens/session_access.h"
#include "reader/thread_list.h"
#include "services/files.h"
#include "services/program_run.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

constexpr int RUNS = 5;
const char* const WORD = "Zeppelin";

// Every list is left at once, as a user would look and press Esc.
struct EscBackend : ScriptedBackend {
    void waitForInput(const ScreenGrid&) override { pressKeyNow(KEY_ESC); }
};

// A packet written into its own directory, which becomes the current one.
std::string usePacket(const fixture::Packet& packet, const char* name) {
    std::string root = fixture::makeTempDir(name);
    fixture::writeMembers(packet, root);
    releaseMessagesFile(packetModel().files);
    forgetPacketMessages(packetModel().files);
    forgetLastSearch(lastSearch());
    forgetConferenceLinks(packetModel().links);
    fillPacketTable(packet);
    useBenchWorkDirectory(root);
    return root;
}

void leavePacket(const std::string& root) {
    releaseMessagesFile(packetModel().files);
    freeConferenceIndex(messageIndex());
    fixture::removeAll(root);
}

double timeGrep(const std::string& file, std::string& count) {
    Clock::time_point start = Clock::now();
    ProgramRun run = runProgram({"grep", "-c", "-i", "-F", WORD, file});
    double elapsed = millisecondsSince(start);
    count = run.output;
    while (!count.empty() && count.back() == '\n') count.pop_back();
    return run.started ? elapsed : NAN;
}

size_t timeFind(double& elapsed) {
    Clock::time_point start = Clock::now();
    PacketSearch search = startPacketSearch(packetSession(), WORD, -1);
    while (!continuePacketSearch(packetSession(), search)) {
    }
    elapsed = millisecondsSince(start);
    return search.found.size();
}

void findFigure() {
    fixture::Packet packet = fixture::bigPacket(40000, 200, 40);
    for (size_t i = 37; i < packet.messages.size(); i += 100)
        packet.messages[i].lines[20] = "Then the zeppelin came over the hill, slowly.";
    std::string root = usePacket(packet, "brx-bench-find");
    struct stat info;
    stat("MESSAGES.DAT", &info);
    std::printf("MESSAGES.DAT: %.1f MB, %zu messages, \"%s\" in one in a hundred\n", info.st_size / 1e6,
                packet.messages.size(), WORD);
    std::vector<double> grepTimes, findTimes;
    std::string grepCount;
    size_t found = 0;
    timeGrep(root + "/MESSAGES.DAT", grepCount);  // the page cache warm for both
    double warm = 0;
    timeFind(warm);
    for (int run = 0; run < RUNS; ++run) {
        grepTimes.push_back(timeGrep(root + "/MESSAGES.DAT", grepCount));
        double elapsed = 0;
        found = timeFind(elapsed);
        findTimes.push_back(elapsed);
    }
    double grep = median(grepTimes), find = median(findTimes);
    std::printf("grep -c -i -F: %8.1f ms (%s lines)\n", grep, grepCount.c_str());
    std::printf("Find:          %8.1f ms (%zu messages found), ratio %.2f\n", find, found, find / grep);
    printRow({"Find a word in a 100 MB MESSAGES.DAT vs grep -c -i -F", "ms", find, grep, TargetKind::RATIO_AT_MOST,
              1.5});
    leavePacket(root);
}

// One conference of 20,000 messages in threads of ten, each answer naming
// the one before by @REPLY and by its reference number.
fixture::Packet threadPacket() {
    fixture::Packet packet;
    packet.bbsId = "THREADS";
    packet.conferences = {{1, "Threads"}};
    for (int i = 0; i < 20000; ++i) {
        fixture::Message message;
        message.conference = 1;
        message.number = i + 1;
        message.subject = "Thread " + std::to_string(i / 10);
        message.lines = {"@MSGID: 1:2/3 " + std::to_string(i + 1)};
        if (i % 10 != 0) {
            message.refNumber = std::to_string(i);
            message.lines.push_back("@REPLY: 1:2/3 " + std::to_string(i));
        }
        for (int line = 0; line < 20; ++line) message.lines.push_back("A line of an answer in a long conversation.");
        packet.messages.push_back(message);
    }
    return packet;
}

double timeThread(int position) {
    MessageRef message{position, 0};
    Clock::time_point start = Clock::now();
    chooseFromThread(message);
    return millisecondsSince(start);
}

void threadFigure() {
    std::string root = usePacket(threadPacket(), "brx-bench-thread");
    loadConferenceIndex(packetSession(), 0);
    // The first F9 in a conference gathers its links; the later ones use them.
    std::vector<double> firsts;
    for (int run = 0; run < RUNS; ++run) {
        forgetConferenceLinks(packetModel().links);
        firsts.push_back(timeThread(5));
    }
    double first = median(firsts);
    std::vector<double> later;
    for (int run = 0; run < 50; ++run) later.push_back(timeThread(5 + run % 300));
    double again = median(later);
    std::printf("thread list, first F9 in the conference: %.2f ms (median of %d); later ones: %.3f ms (median of 50)\n",
                first, RUNS, again);
    BenchRow firstRow{"Thread list, conference of 20,000 messages (first F9)", "ms", first, NAN,
                      TargetKind::VALUE_BELOW, 5};
    firstRow.referenceNote = "none";
    printRow(firstRow);
    BenchRow laterRow{"Thread list, conference of 20,000 messages (later F9)", "ms", again, NAN,
                      TargetKind::VALUE_BELOW, 5};
    laterRow.referenceNote = "none";
    printRow(laterRow);
    leavePacket(root);
}

}  // namespace

int main() {
    EscBackend backend;
    attachBackend(&backend);
    mouseInit(1);
    config().colorMode = 1;
    applyColorScheme();
    if (!std::getenv("BENCH_THREADS_ONLY")) findFigure();
    threadFigure();
    return 0;
}
