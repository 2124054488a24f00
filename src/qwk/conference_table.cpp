// The conference table of the packet being opened: CONTROL.DAT's pairs,
// each conference's message count from its index file or from the walk of
// MESSAGES.DAT, the list lines, and the personal entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "qwk/control_file.h"
#include "qwk/open_packet.h"
#include "qwk/work_directory.h"
#include "services/files.h"
#include "services/text_field.h"

namespace brindlex {

namespace {

// Records of an index file (a member's name or a path); 0 when it cannot
// be read. Read a piece at a time, so a large index costs no more memory
// than a small one.
uint32_t countRecordsIn(const std::string& path) {
    constexpr size_t PIECE_RECORDS = 4096;
    int descriptor = open(workPath(path).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return 0;
    struct stat info;
    uint32_t records = 0;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        for (;;) {
            std::string piece = readUpTo(descriptor, PIECE_RECORDS * sizeof(NdxRecord));
            const auto* bytes = reinterpret_cast<const uint8_t*>(piece.data());
            uint32_t counted = countNdxRecords(bytes, piece.size());
            records += counted;
            // A short piece is the end of the file; fewer records than its
            // groups, the end record.
            if (piece.size() < PIECE_RECORDS * sizeof(NdxRecord) || counted < PIECE_RECORDS) break;
        }
    }
    close(descriptor);
    return records;
}

uint32_t walkedCount(const MessageSources& sources, int number) {
    auto found = sources.walkedCounts.find(number);
    return found == sources.walkedCounts.end() ? 0 : found->second;
}

uint32_t messagesOf(const MessageSources& sources, int number) {
    auto index = sources.indexes.find(number);
    return index == sources.indexes.end() ? walkedCount(sources, number) : countRecordsIn(index->second);
}

// CONTROL.DAT's pairs into the table. Under the your-conferences scope a
// conference is kept when it has an index file or the walk found mail in it.
ControlStatus readConferences(MessageSources& sources, ConferenceScope scope) {
    std::string control = memberPath(workDirectory(), "CONTROL.DAT");
    if (control.empty()) return CONTROL_MISSING;
    ControlConferences listed{};
    KeepConference keep = nullptr;
    if (scope == SCOPE_YOUR_CONFERENCES)
        keep = [&sources](int number) { return sources.indexes.count(number) || walkedCount(sources, number); };
    ControlStatus status = readControlFile(control, packetInfo(), listed, keep);
    if (status != CONTROL_OK) return status;
    OpenPacket& packet = openPacketState();
    sources.walkWanted = listed.dropped > 0;
    packet.conferences.clear();
    packet.conferences.reserve(listed.entries.size() + 1);
    for (ControlConference& entry : listed.entries) {
        if (!sources.indexes.count(entry.number)) sources.walkWanted = true;
        packet.conferences.push_back({entry.number, 0, std::move(entry.name)});
    }
    packet.info.conferenceCount = static_cast<int32_t>(listed.entries.size());
    return CONTROL_OK;
}

void countMessages(const MessageSources& sources) {
    OpenPacket& packet = openPacketState();
    PacketInfo& info = packet.info;
    uint64_t total = 0;
    for (Conference& conference : packet.conferences) {
        conference.messageCount = messagesOf(sources, conference.number);
        total += conference.messageCount;
    }
    info.totalMessages = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    info.personalSlot = 0;
    std::string personalIndex = memberPath(workDirectory(), "PERSONAL.NDX");
    if (personalIndex.empty()) return;
    info.personalSlot = info.conferenceCount;
    packet.conferences.push_back({PERSONAL_CONFERENCE, countRecordsIn(personalIndex), "PERSONAL"});
}

}  // namespace

MessageSources findMessageSources() {
    MessageSources sources;
    sources.indexes = findIndexMembers(entryNames(workDirectory()));
    return sources;
}

void walkMessages(MessageSources& sources) {
    sources.walkedCounts = walkedCounts(packetWalk());
    sources.walked = true;
}

ControlStatus buildConferenceTable(MessageSources& sources, ConferenceScope scope) {
    ControlStatus status = readConferences(sources, scope);
    if (status == CONTROL_OK) countMessages(sources);
    return status;
}

void completeConferenceTable(MessageSources& sources, ConferenceScope scope) {
    if (sources.walked || !sources.walkWanted) return;
    walkMessages(sources);
    buildConferenceTable(sources, scope);
}

uint32_t countIndexRecords(int tableIndexOrNumber) {
    int slot = packetInfo().personalSlot;
    std::string name = slot != 0 && tableIndexOrNumber == slot ? memberPath(workDirectory(), "PERSONAL.NDX")
                                                                : conferenceIndexMember(tableIndexOrNumber);
    return name.empty() ? 0 : countRecordsIn(name);
}

}  // namespace brindlex
