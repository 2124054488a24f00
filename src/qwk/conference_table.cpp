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
#include "qwk/session.h"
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
    int descriptor = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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

uint32_t messagesOf(const std::string& workDir, const MessageSources& sources, int number) {
    auto index = sources.indexes.find(number);
    return index == sources.indexes.end() ? walkedCount(sources, number)
                                          : countRecordsIn(workFilePath(workDir, index->second));
}

// CONTROL.DAT's pairs into the table. Under the your-conferences scope a
// conference is kept when it has an index file or the walk found mail in it.
ControlStatus readConferences(Session& session, MessageSources& sources) {
    std::string control = memberPath(session.workDir, "CONTROL.DAT");
    if (control.empty()) return CONTROL_MISSING;
    ControlConferences listed{};
    KeepConference keep = nullptr;
    if (session.scope == SCOPE_YOUR_CONFERENCES)
        keep = [&sources](int number) { return sources.indexes.count(number) || walkedCount(sources, number); };
    OpenPacket& packet = session.model.packet;
    ControlStatus status = readControlFile(control, packet.info, listed, keep);
    if (status != CONTROL_OK) return status;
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

void countMessages(Session& session, const MessageSources& sources) {
    OpenPacket& packet = session.model.packet;
    PacketInfo& info = packet.info;
    uint64_t total = 0;
    for (Conference& conference : packet.conferences) {
        conference.messageCount = messagesOf(session.workDir, sources, conference.number);
        total += conference.messageCount;
    }
    info.totalMessages = static_cast<uint32_t>(std::min<uint64_t>(total, UINT32_MAX));
    info.personalSlot = 0;
    std::string personalIndex = memberPath(session.workDir, "PERSONAL.NDX");
    if (personalIndex.empty()) return;
    info.personalSlot = info.conferenceCount;
    packet.conferences.push_back({PERSONAL_CONFERENCE, countRecordsIn(personalIndex), "PERSONAL"});
}

}  // namespace

MessageSources findMessageSources(const std::string& workDir) {
    MessageSources sources;
    sources.indexes = findIndexMembers(entryNames(workDir));
    return sources;
}

void walkMessages(Session& session, MessageSources& sources) {
    sources.walkedCounts = walkedCounts(packetWalk(session));
    sources.walked = true;
}

ControlStatus buildConferenceTable(Session& session, MessageSources& sources) {
    ControlStatus status = readConferences(session, sources);
    if (status == CONTROL_OK) countMessages(session, sources);
    return status;
}

void completeConferenceTable(Session& session, MessageSources& sources) {
    if (sources.walked || !sources.walkWanted) return;
    walkMessages(session, sources);
    buildConferenceTable(session, sources);
}

uint32_t countIndexRecords(const Session& session, int tableIndexOrNumber) {
    int slot = session.model.packet.info.personalSlot;
    if (slot != 0 && tableIndexOrNumber == slot) {
        std::string personal = memberPath(session.workDir, "PERSONAL.NDX");
        return personal.empty() ? 0 : countRecordsIn(personal);
    }
    std::string name = conferenceIndexMember(session.workDir, tableIndexOrNumber);
    return name.empty() ? 0 : countRecordsIn(workFilePath(session.workDir, name));
}

}  // namespace brindlex
