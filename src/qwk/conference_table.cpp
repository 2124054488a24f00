// The conference table of the packet being opened: CONTROL.DAT's pairs,
// each conference's message count from its index file or from the walk of
// MESSAGES.DAT, the list lines, and the personal entry.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "config/config.h"
#include "qwk/control_file.h"
#include "qwk/open_packet.h"
#include "services/files.h"
#include "services/text_field.h"

namespace {

// Records of an index file; 0 when it cannot be read. The count is held in
// 16 bits, so a file is read no further than the records that can count.
uint16_t countRecordsIn(const std::string& path) {
    constexpr size_t MOST_BYTES = (size_t{UINT16_MAX} + 1) * sizeof(NdxRecord);
    int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) return 0;
    std::string bytes;
    struct stat info;
    if (fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) bytes = readUpTo(descriptor, MOST_BYTES);
    close(descriptor);
    const auto* records = reinterpret_cast<const uint8_t*>(bytes.data());
    return static_cast<uint16_t>(std::min<uint32_t>(countNdxRecords(records, bytes.size()), UINT16_MAX));
}

uint16_t walkedCount(const MessageSources& sources, int number) {
    auto found = sources.walkedCounts.find(number);
    return found == sources.walkedCounts.end() ? 0 : static_cast<uint16_t>(std::min<uint32_t>(found->second, UINT16_MAX));
}

uint16_t messagesOf(const MessageSources& sources, int number) {
    auto index = sources.indexes.find(number);
    return index == sources.indexes.end() ? walkedCount(sources, number) : countRecordsIn(index->second);
}

void formatConferenceLine(int slot) {
    OpenPacket& packet = openPacketState();
    const Conference& conference = packet.conferences[slot];
    char line[64];
    std::snprintf(line, sizeof line, "%-15s    %4i  %4i%s", conference.name, conference.number,
                  conference.messageCount, conference.messageCount > MAX_INDEX_MESSAGES ? " *" : "");
    copyText(packet.conferenceLines[slot], line);
}

// CONTROL.DAT's pairs into the table. Under the your-conferences scope a
// conference is kept when it has an index file or the walk found mail in it.
ControlStatus readConferences(MessageSources& sources) {
    std::string control = memberPath(".", "CONTROL.DAT");
    if (control.empty()) return CONTROL_MISSING;
    ControlConferences listed{};
    KeepConference keep = nullptr;
    if (config().conferenceScope == SCOPE_YOUR_CONFERENCES)
        keep = [&sources](int number) { return sources.indexes.count(number) || walkedCount(sources, number); };
    ControlStatus status = readControlFile(control, packetInfo(), listed, keep);
    if (status != CONTROL_OK) return status;
    OpenPacket& packet = openPacketState();
    sources.walkWanted = listed.dropped > 0;
    for (int slot = 0; slot < listed.count; ++slot) {
        Conference& conference = packet.conferences[slot];
        conference.number = listed.entries[slot].number;
        copyText(conference.name, listed.entries[slot].name);
        if (!sources.indexes.count(conference.number)) sources.walkWanted = true;
    }
    packet.info.conferenceCount = listed.count;
    return CONTROL_OK;
}

void countMessages(const MessageSources& sources) {
    OpenPacket& packet = openPacketState();
    PacketInfo& info = packet.info;
    uint32_t total = 0;
    for (int slot = 0; slot < info.conferenceCount; ++slot) {
        Conference& conference = packet.conferences[slot];
        conference.messageCount = messagesOf(sources, conference.number);
        formatConferenceLine(slot);
        total += conference.messageCount;
    }
    info.totalMessages = static_cast<uint16_t>(std::min<uint32_t>(total, UINT16_MAX));
    info.personalSlot = 0;
    std::string personalIndex = memberPath(".", "PERSONAL.NDX");
    if (personalIndex.empty()) return;
    info.personalSlot = info.conferenceCount;
    Conference& personal = packet.conferences[info.personalSlot];
    personal.number = PERSONAL_CONFERENCE;
    copyText(personal.name, "PERSONAL");
    personal.messageCount = countRecordsIn(personalIndex);
}

}  // namespace

MessageSources findMessageSources() {
    MessageSources sources;
    sources.indexes = findIndexMembers(entryNames("."));
    return sources;
}

void walkMessages(MessageSources& sources) {
    sources.walkedCounts = walkedCounts(walkMessagesFile());
    sources.walked = true;
}

ControlStatus buildConferenceTable(MessageSources& sources) {
    ControlStatus status = readConferences(sources);
    if (status == CONTROL_OK) countMessages(sources);
    return status;
}

void completeConferenceTable(MessageSources& sources) {
    if (sources.walked || !sources.walkWanted) return;
    walkMessages(sources);
    buildConferenceTable(sources);
}

uint16_t countIndexRecords(int tableIndexOrNumber) {
    int slot = packetInfo().personalSlot;
    std::string name = slot != 0 && tableIndexOrNumber == slot ? memberPath(".", "PERSONAL.NDX")
                                                                : conferenceIndexMember(tableIndexOrNumber);
    return name.empty() ? 0 : countRecordsIn(name);
}
