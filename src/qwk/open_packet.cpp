/*
 * Carries out the single steps of an open on the session's work directory and packet facts, and
 * lists the packets to choose from. unpackIntoWorkDir extracts the archive and resets old facts,
 * then readPacket fills them from the unpacked files and marks the packet open. Only after that
 * does the board id belong to this packet, so replyPacketToOffer and continueReplyPacket, which
 * build file names from it, have to come later. abandonOpen clears up after an open that failed.
 */
#include "qwk/open_packet.h"

#include <dirent.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "qwk/archiver.h"
#include "qwk/close_packet.h"
#include "qwk/control_file.h"
#include "qwk/door_id.h"
#include "qwk/reply_members.h"
#include "qwk/session.h"
#include "services/files.h"
#include "services/text_field.h"

namespace brindlex {

namespace {

// The extension comes without its dot, and an empty one matches only names that have no dot at
// all.
bool hasExtension(const std::string& name, const char* extension) {
    size_t dot = name.rfind('.');
    if (!*extension) return dot == std::string::npos;
    return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension) == 0;
}

// The facts a new open fills; the three names of the last packet
// (bbsId, packetName, packetDir) stay until they are overwritten.
void resetPacketFacts(PacketInfo& info) {
    info.sysopName[0] = '\0';
    info.conferenceCount = 0;
    info.totalMessages = 0;
    info.personalSlot = 0;
    info.lakotaDoor = 0;
    info.controlTypes = 0;
    info.controlName[0] = '\0';
    info.textConverted = false;
}

// A board never sends reply files; such members would otherwise be packed
// into the reply packet as if the user had written them.
void removeReplyLookalikes(const std::string& workDir) {
    for (const std::string& name : keepOnlyPlainFiles(workDir)) {
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        // The comparison starts at the dot itself, so these extensions carry theirs, unlike the
        // one hasExtension takes.
        for (const ReplyMember& member : REPLY_MEMBERS)
            if (!strcasecmp(name.c_str() + dot, member.extension)) unlink((workDir + "/" + name).c_str());
    }
}

}  // namespace

bool hasUsableBoardId(const PacketInfo& info) { return isSimpleMemberName(info.bbsId); }

void buildPacketList(const std::string& dir, const char* extension, PacketList& list) {
    list = PacketList{};
    std::vector<std::string> names;
    DIR* listing = opendir(dir.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (!hasExtension(name, extension)) continue;
        if (isRegularFile(dir + name)) names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : names) {
        std::string item = name.substr(0, PACKET_LIST_ITEM_CHARS);
        item.resize(PACKET_LIST_ITEM_CHARS, ' ');
        list.items.push_back(std::move(item));
    }
    // Moved only now, since the loop above still reads the names; an item and its full name share
    // the same index.
    list.names = std::move(names);
}

ArchiveResult continueReplyPacket(const Session& session, const std::string& replyPacket) {
    const std::string& workDir = session.workDir;
    // Extracting beside the work directory keeps the archive's other members out of it; only the
    // reply members found below are moved over.
    std::string staging = makePrivateDir(parentDir(workDir), ".brx-reply-");
    if (staging.empty()) return {false, ARCHIVE_SYSTEM_ERROR, "cannot make a directory beside the work directory"};
    ArchiveResult result = extractArchive(replyPacket, staging);
    const std::string bbsId = session.model.packet.info.bbsId;
    std::vector<std::string> moved;
    for (const ReplyMember& member : REPLY_MEMBERS) {
        if (!result.ok) break;
        std::string found = memberPath(staging, replyMemberStoredName(bbsId, member));
        // A reply packet need not hold each kind of reply member, so a missing one is no failure.
        if (found.empty()) continue;
        const std::string workName = replyMemberName(bbsId, member);
        ArchiveResult entered = moveFile(found, workDir + "/" + workName);
        if (entered.ok) moved.push_back(workDir + "/" + workName);
        else result = entered;
    }
    if (!result.ok)
        for (const std::string& path : moved) unlink(path.c_str());
    // Reached after a failure too, so the staging directory goes whatever the outcome.
    removeTree(staging);
    return result;
}

void abandonOpen(Session& session) {
    // The background unpacking is given up first, as a run still going could put files into the
    // directory being emptied.
    abandonMessages(session.model.files);
    emptyWorkDirectory(session.model.files, session.workDir);
    releasePacket(session.model);
}

bool unpackIntoWorkDir(Session& session, const std::string& packetPath, ArchiveResult& unpacked) {
    unpacked = unpackPacket(session.model.files, packetPath, session.workDir);
    if (!unpacked.ok) return false;
    // Done only after a successful unpacking, so a failed one leaves the facts as they were.
    resetPacketFacts(session.model.packet.info);
    removeReplyLookalikes(session.workDir);
    return true;
}

OpenResult readPacket(Session& session, const std::string& directory, const std::string& name,
                      MessageSources& sources) {
    ControlStatus status = buildConferenceTable(session, sources);
    if (status == CONTROL_MISSING) return OPEN_NO_CONTROL;
    if (status == CONTROL_CORRUPTED) return OPEN_BAD_CONFERENCES;
    PacketInfo& info = session.model.packet.info;
    info.lakotaDoor = detectLakotaDoor(session.workDir);
    info.controlTypes = readControlInfo(session.workDir, info);
    // Set only once both failure returns are behind, so a packet whose CONTROL.DAT cannot be used
    // is not marked open here.
    info.packetOpen = true;
    copyText(info.packetName, name);
    copyText(info.packetDir, directory);
    return OPEN_OK;
}

std::string replyPacketToOffer(const Session& session) {
    const PacketInfo& info = session.model.packet.info;
    if (!hasUsableBoardId(info)) return "";
    std::string replyPacket = session.replyArea + replyPacketName(info.bbsId);
    return isRegularFile(replyPacket) ? replyPacket : "";
}

}  // namespace brindlex
