// Reader benchmark: loading the index of a 400-message conference, and
// showing 1,000 messages one after another through the scripted backend
// with every screen encoded for the terminal and written to a pipe. The
// reference is reading the same messages' blocks with plain reads. Peak
// resident memory is taken with a 20,000-message packet open.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_clock.h"
#include "bench_row.h"
#include "bench_settings.h"
#include "config/color_scheme.h"
#include "config/config.h"
#include "fixture/fixture.h"
#include "qwk/close_packet.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/session_access.h"
#include "reader/reader_screen.h"
#include "services/files.h"
#include "support/scripted_backend.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/terminal_backend.h"

using namespace brindlex;

namespace {

constexpr int PACKET_MESSAGES = 20000;
constexpr int CONFERENCES = 50;  // 400 messages each
constexpr int BODY_LINES = 20;
constexpr int SHOWN_MESSAGES = 1000;
constexpr int SHOWING_ROUNDS = 5;
constexpr int INDEX_LOADS = 200;

// Every screen the program would show goes through the encoder into a pipe.
struct EncodingBackend : ScriptedBackend {
    int pipeOut = -1;
    OutputProfile profile = standardProfile(256, true);
    ScreenGrid shown = {};
    bool hasShown = false;
    long long bytes = 0;

    void waitForInput(const ScreenGrid& grid) override {
        std::string out = encodeScreen(grid, hasShown ? &shown : nullptr, profile);
        for (size_t done = 0; done < out.size();) {
            ssize_t written = write(pipeOut, out.data() + done, out.size() - done);
            if (written <= 0) break;
            done += static_cast<size_t>(written);
        }
        bytes += static_cast<long long>(out.size());
        shown = grid;
        hasShown = true;
        ScriptedBackend::waitForInput(grid);
    }
};

// The packet is written by a child process, so that building it does not
// count in this process's peak memory.
bool writePacket(const std::string& dir) {
    pid_t child = fork();
    if (child == 0) {
        fixture::Packet packet = fixture::bigPacket(PACKET_MESSAGES, CONFERENCES, BODY_LINES);
        // Mail differs from one message to the next: each line has words and
        // a length of its own, so each screen redraws the text area as well
        // as the header.
        const char* const words[] = {"mail",   "reply",   "board",      "packet", "offline",  "reader",
                                     "thanks", "message", "conference", "sysop",  "question", "answer"};
        for (size_t i = 0; i < packet.messages.size(); ++i) {
            std::vector<std::string>& lines = packet.messages[i].lines;
            for (size_t k = 0; k < lines.size(); ++k) {
                size_t length = 20 + (i * 7 + k * 13) % 55;
                std::string line;
                for (size_t w = i * 5 + k * 3; line.size() < length; ++w) line += std::string(words[w % 12]) + " ";
                lines[k] = line;
            }
        }
        fixture::writeMembers(packet, dir);
        _exit(0);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The packet state as opening the packet leaves it.
void fillPacketState() {
    OpenPacket& packet = openPacketState();
    packet = OpenPacket{};
    std::snprintf(packet.info.bbsId, sizeof packet.info.bbsId, "BIGBBS");
    for (int c = 0; c < CONFERENCES; ++c)
        packet.conferences.push_back({c + 1, PACKET_MESSAGES / CONFERENCES, "Conference " + std::to_string(c + 1)});
    packet.info.conferenceCount = CONFERENCES;
    packet.info.totalMessages = PACKET_MESSAGES;
    packet.info.packetOpen = true;
}

// Right through the conference, Home back to the start, and again.
void queueShowings(ScriptedBackend& script, int count) {
    int position = 0;
    for (int shown = 1; shown < count; ++shown) {
        bool last = position == messagesIndexed(messageIndex()) - 1;
        script.queueKey(last ? KEY_HOME : KEY_RIGHT);
        position = last ? 0 : position + 1;
    }
    script.queueKey(KEY_ESC);
}

double referenceReads(int count) {
    FILE* messages = std::fopen("MESSAGES.DAT", "rb");
    if (!messages) return 0;
    Clock::time_point start = Clock::now();
    uint8_t block[QWK_BLOCK];
    for (int shown = 0; shown < count; ++shown) {
        const MessageEntry& entry = messageIndex().entries[static_cast<size_t>(shown % messagesIndexed(messageIndex()))];
        QwkHeader header;
        std::fseek(messages, static_cast<long>(entry.block - 1) * QWK_BLOCK, SEEK_SET);
        if (std::fread(&header, sizeof header, 1, messages) != 1) break;
        long blocks = fieldNumber(header.blockCount, sizeof header.blockCount) - 1;
        for (long k = 0; k < blocks; ++k)
            if (std::fread(block, sizeof block, 1, messages) != 1) break;
    }
    double elapsed = millisecondsSince(start);
    std::fclose(messages);
    return elapsed;
}

long peakResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

}  // namespace

int main() {
    std::string dir = fixture::makeTempDir("brx-bench-reader");
    if (!writePacket(dir)) {
        std::printf("reader: could not write the benchmark packet\n");
        return 0;
    }
    config().colorMode = 1;
    useBenchWorkDirectory(dir);
    applyColorScheme();
    fillPacketState();

    Clock::time_point start = Clock::now();
    for (int i = 0; i < INDEX_LOADS; ++i) loadConferenceIndex(packetSession(), i % CONFERENCES);
    double indexMs = millisecondsSince(start) / INDEX_LOADS;
    loadConferenceIndex(packetSession(), 0);

    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) return 0;
    std::thread drain([reader = pipeEnds[0]] {
        char buffer[65536];
        while (read(reader, buffer, sizeof buffer) > 0) {
        }
    });
    EncodingBackend backend;
    backend.pipeOut = pipeEnds[1];
    attachBackend(&backend);
    mouseInit(1);
    // Several rounds of showings, the median reported, as the other
    // benchmarks do: one round is short enough for the machine to disturb.
    std::vector<double> rounds, processorRounds;
    for (int round = 0; round < SHOWING_ROUNDS; ++round) {
        queueShowings(backend, SHOWN_MESSAGES);
        start = Clock::now();
        double processorStart = threadProcessorMs();
        runReader();
        processorRounds.push_back(threadProcessorMs() - processorStart);
        rounds.push_back(millisecondsSince(start));
    }
    double showMs = median(rounds);
    double showProcessorMs = median(processorRounds);
    close(pipeEnds[1]);
    drain.join();
    close(pipeEnds[0]);

    loadConferenceIndex(packetSession(), 0);
    double referenceMs = referenceReads(SHOWN_MESSAGES);
    long peakKb = peakResidentKilobytes();

    std::printf("reader: index of %d messages loaded in %.3f ms\n", messagesIndexed(messageIndex()), indexMs);
    std::printf("reader: %d messages shown, %.4f ms per message, %.4f ms of processor time (target < 0.03, median of "
                "%d rounds), %.0f bytes written per message\n",
                SHOWN_MESSAGES, showMs / SHOWN_MESSAGES, showProcessorMs / SHOWN_MESSAGES, SHOWING_ROUNDS,
                double(backend.bytes) / (SHOWN_MESSAGES * SHOWING_ROUNDS));
    std::printf("reader: reference plain block reads %.4f ms per message, ratio %.1f\n",
                referenceMs / SHOWN_MESSAGES, referenceMs > 0 ? showMs / referenceMs : 0.0);
    std::printf("reader: peak resident memory %.2f MB with a %d-message packet open (target < 6 MB)\n",
                peakKb / 1024.0, PACKET_MESSAGES);
    printRow({"reader: processor time per message (ref: block reads)", "ms", showProcessorMs / SHOWN_MESSAGES,
              referenceMs / SHOWN_MESSAGES, TargetKind::VALUE_BELOW, 0.03});
    // Closed as the program closes it: the work directory is emptied.
    closePacketOnScreen(CLOSE_FULL);
    fixture::removeAll(dir);
    return 0;
}
