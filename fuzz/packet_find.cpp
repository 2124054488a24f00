// Find and the thread of a message over a MESSAGES.DAT: the input is the
// typed text's length (one byte), the text, then MESSAGES.DAT. The
// conferences its first headers name are listed.
#include <cstdint>
#include <set>
#include <vector>

#include "fuzz_input.h"
#include "qwk/member_file.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"
#include "qwk/packet_links.h"
#include "qwk/packet_messages.h"
#include "qwk/packet_search.h"
#include "qwk/screens/session_access.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    enterFuzzWorkDir();
    // The length byte is capped at the bytes that follow it: with 5 input bytes and a first byte
    // of 9, the text takes 4 and MESSAGES.DAT is written empty.
    size_t typedBytes = data[0] < size - 1 ? data[0] : size - 1;
    std::string typed(reinterpret_cast<const char*>(data + 1), typedBytes);
    writeMember("MESSAGES.DAT", data + 1 + typedBytes, size - 1 - typedBytes);
    // One process runs many inputs, so state held from the former MESSAGES.DAT is dropped before
    // the new one is read.
    releaseMessagesFile(packetModel().files);
    forgetPacketMessages(packetModel().files);
    forgetLastSearch(lastSearch());
    forgetConferenceLinks(packetModel().links);

    OpenPacket& packet = openPacketState();
    packet = OpenPacket{};
    packet.info.packetOpen = true;
    std::set<int> listed;
    for (const WalkedMessage& walked : packetWalk(packetSession())) {
        // At most eight distinct conferences are listed, in walk order; numbers 5, 5, 9 give two
        // entries.
        if (listed.size() == 8) break;
        if (listed.insert(walked.conference).second) packet.conferences.push_back({walked.conference, 1, "FUZZ"});
    }
    packet.info.conferenceCount = static_cast<int32_t>(packet.conferences.size());

    PacketSearch search = startPacketSearch(packetSession(), typed, -1);
    // The cap bounds the run, so the checks below must hold for an unfinished search too.
    for (int step = 0; step < 100000 && !continuePacketSearch(packetSession(), search, 512); ++step) {
    }
    uint32_t last = 0;
    for (const FoundMessage& found : search.found) {
        if (found.block <= last) __builtin_trap();  // each once, in file order
        last = found.block;
    }
    if (!packetWalk(packetSession()).empty()) {
        int shownRow = -1;
        const uint32_t lastWalked = packetWalk(packetSession()).back().block;
        std::vector<ThreadMessage> thread = messageThread(packetSession(), lastWalked, shownRow);
        // The row starts at -1, so a thread with messages must have set it to one of its own rows.
        if (!thread.empty() && (shownRow < 0 || static_cast<size_t>(shownRow) >= thread.size())) __builtin_trap();
        if (!thread.empty() && thread[0].depth != 0) __builtin_trap();
        // Depth may rise by one at a time and never returns to 0: 0, 1, 2, 1 passes, while 0, 2
        // traps.
        for (size_t i = 1; i < thread.size(); ++i)
            if (thread[i].depth < 1 || thread[i].depth > thread[i - 1].depth + 1) __builtin_trap();
    }
    releaseMessagesFile(packetModel().files);
    return 0;
}
