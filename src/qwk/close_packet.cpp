#include "qwk/close_packet.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "config/work_owner.h"
#include "qwk/archiver.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/packet_links.h"
#include "qwk/packet_messages.h"
#include "qwk/packet_search.h"
#include "qwk/reply_aside.h"
#include "qwk/reply_members.h"
#include "qwk/session.h"
#include "services/files.h"

namespace brindlex {

namespace {

void announceStep(const CloseView& view, CloseMode mode, CloseStep step) {
    if (view.stepBegins) view.stepBegins(mode, step);
}

void announceStepEnd(const CloseView& view) {
    if (view.stepEnds) view.stepEnds();
}

void reportProblem(const CloseView& view, const CloseProblem& problem) {
    if (view.problem) view.problem(problem);
}

// The reply and deletion record steps for one board's files; false when
// they had to stay in the work directory.
bool saveReplies(const Session& session, CloseMode mode, const std::string& bbsId, const CloseView& view) {
    const std::string& workDir = session.workDir;
    bool hasReplies = isRegularEntry(workDir + "/" + replyMemberName(bbsId, REPLY_MESSAGES));
    bool hasDeletions = isRegularEntry(workDir + "/" + replyMemberName(bbsId, REPLY_DELETIONS));
    if (!hasReplies && !hasDeletions) return true;
    announceStep(view, mode, hasReplies ? CLOSE_SAVING_REPLIES : CLOSE_SAVING_DELETIONS);
    // One build packs both files into a new archive, replacing the old
    // reply packet only once the new one has been checked.
    ArchiveResult result = buildReplyPacket(session.replyKind, session.replyArea, bbsId, workDir);
    announceStepEnd(view);
    if (result.ok && hasReplies && hasDeletions) {
        announceStep(view, mode, CLOSE_SAVING_DELETIONS);
        announceStepEnd(view);
    }
    if (!result.ok) reportProblem(view, {CLOSE_REPLIES_NOT_SAVED, bbsId, result.reason, {}});
    return result.ok;
}

void updatePacket(Session& session, CloseMode mode, const CloseView& view) {
    const PacketInfo& info = session.model.packet.info;
    if (session.updateMode == UPDATE_NEVER) return;
    std::string messages = memberPath(session.workDir, "MESSAGES.DAT");
    if (messages.empty()) return;
    announceStep(view, mode, CLOSE_UPDATING_PACKET);
    ArchiveResult result = updatePacketMessages(std::string(info.packetDir) + info.packetName, messages);
    announceStepEnd(view);
    if (!result.ok) reportProblem(view, {CLOSE_PACKET_NOT_UPDATED, info.packetName, result.reason, {}});
}

// Reply files of a run that ended abnormally, by board: every X.MSG,
// X.SDR (but the reader's TEMP.SDR) and any other member packed on its
// own, in the work directory.
std::set<std::string> leftoverBoards(const std::string& workDir) {
    std::set<std::string> boards;
    for (const std::string& name : keepOnlyPlainFiles(workDir)) {
        if (name == "TEMP.SDR") continue;
        for (const ReplyMember& member : REPLY_MEMBERS) {
            const size_t length = std::strlen(member.extension);
            if (member.packedAlone && name.size() > length && name.ends_with(member.extension))
                boards.insert(name.substr(0, name.size() - length));
        }
    }
    return boards;
}

// Replies of a run that ended abnormally go into their board's reply
// packet; one already there holds replies of its own and is kept aside
// first (and put back when the new one cannot be made). The user is told.
bool saveLeftoverBoard(Session& session, const std::string& bbsId, const CloseView& view) {
    const std::string replyPacket = session.replyArea + replyPacketName(bbsId);
    const bool hadOld = isRegularEntry(replyPacket);
    ReplyAside aside{false, "", ""};
    if (hadOld) aside = keepReplyPacketAside(replyPacket);
    if (hadOld && !aside.kept) {
        reportProblem(view, {CLOSE_LEFTOVERS_NOT_SAVED, bbsId, "", aside});
        return false;
    }
    if (!saveReplies(session, CLOSE_FULL, bbsId, view)) {
        if (hadOld) rename(aside.keptAs.c_str(), replyPacket.c_str());
        return false;
    }
    reportProblem(view, {CLOSE_LEFTOVERS_RECOVERED, replyPacket, "", aside});
    return true;
}

bool saveLeftoverReplies(Session& session, const CloseView& view) {
    bool allSaved = true;
    for (const std::string& bbsId : leftoverBoards(session.workDir))
        if (!saveLeftoverBoard(session, bbsId, view)) allSaved = false;
    return allSaved;
}

}  // namespace

void emptyWorkDirectory(PacketFiles& files, const std::string& workDir) {
    releaseMessagesFile(files);
    if (!isOwnWorkDir(workDir)) return;
    DIR* listing = opendir(workDir.c_str());
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        if (std::strcmp(entry->d_name, WORK_MARK_NAME) == 0) continue;
        std::string path = workDir + "/" + entry->d_name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) unlink(path.c_str());
    }
    closedir(listing);
}

void releasePacket(PacketModel& model) {
    releaseMessagesFile(model.files);
    freeConferenceIndex(model.index);
    forgetPacketMessages(model.files);
    forgetLastSearch(model.search);
    forgetConferenceLinks(model.links);
    OpenPacket& packet = model.packet;
    std::vector<Conference>().swap(packet.conferences);
    PacketInfo& info = packet.info;
    info.personalSlot = 0;
    info.totalMessages = 0;
    info.conferenceCount = 0;
    info.textConverted = false;
    info.packetOpen = false;
}

CloseOutcome closePacket(Session& session, CloseMode mode, const CloseView& view) {
    const PacketInfo& info = session.model.packet.info;
    if (!info.packetOpen) {
        if (mode != CLOSE_FULL) return CLOSE_DONE;
        // Someone else's directory holds no replies of ours and is left alone.
        if (isOwnWorkDir(session.workDir) && !saveLeftoverReplies(session, view)) return CLOSE_REPLIES_KEPT;
        emptyWorkDirectory(session.model.files, session.workDir);
        releasePacket(session.model);
        return CLOSE_DONE;
    }
    waitForMessages(session.model.files);
    bool saved = saveReplies(session, mode, info.bbsId, view);
    if (mode == CLOSE_SAVE_REPLIES) return saved ? CLOSE_DONE : CLOSE_REPLIES_KEPT;
    updatePacket(session, mode, view);
    if (!saved) return CLOSE_REPLIES_KEPT;
    if (mode == CLOSE_UPDATE) return CLOSE_DONE;
    emptyWorkDirectory(session.model.files, session.workDir);
    releasePacket(session.model);
    return CLOSE_DONE;
}

}  // namespace brindlex
