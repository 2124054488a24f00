// The order of an open's steps, each shown through the view.
#include <malloc.h>

#include <string>

#include "config/work_owner.h"
#include "qwk/open_packet.h"
#include "qwk/reply_aside.h"
#include "qwk/session.h"

namespace brindlex {

namespace {

void tellFailure(const OpenView& view, OpenResult failure, const ArchiveResult* why) {
    if (view.statusFails) view.statusFails(failure, why);
}

void tellProblem(const OpenView& view, OpenProblemKind problem, const std::string& reason = "") {
    if (view.problem) view.problem(problem, reason);
}

ArchiveResult waitForUnpacking(Session& session, const OpenView& view) {
    return view.waitsForMessages ? view.waitsForMessages() : waitForMessages(session.model.files);
}

// A failed open: nothing of the packet stays in the work directory.
OpenResult failOpen(Session& session, const OpenView& view, OpenResult failure, const ArchiveResult* why) {
    tellFailure(view, failure, why);
    if (view.unpackAbandoned) view.unpackAbandoned();
    abandonOpen(session);
    return failure;
}

// The reply packet a new one would replace: continued when the user asks,
// else kept aside under a numbered name, and so too when it cannot be
// unpacked.
void offerReplyPacket(Session& session, const OpenView& view) {
    const std::string replyPacket = replyPacketToOffer(session);
    if (replyPacket.empty()) return;
    ReplyOffer offer{};
    offer.appendAsked = view.appendToReplyPacket && view.appendToReplyPacket();
    if (offer.appendAsked) {
        offer.appendFailure = continueReplyPacket(session, replyPacket);
        offer.appended = offer.appendFailure.ok;
    }
    if (!offer.appended) {
        offer.aside = keepReplyPacketAside(replyPacket);
        offer.carried = !offer.aside.kept && !offer.appendAsked && continueReplyPacket(session, replyPacket).ok;
    }
    if (view.replyPacketTold) view.replyPacketTold(offer);
}

OpenResult unpackAndRead(Session& session, const std::string& path, const std::string& directory,
                         const std::string& name, MessageSources& sources, const OpenView& view) {
    ArchiveResult unpacked;
    const bool inPlace = unpackIntoWorkDir(session, path, unpacked);
    if (view.unpackStarts) view.unpackStarts();
    if (!inPlace) return failOpen(session, view, OPEN_NO_CONTROL, &unpacked);
    sources = findMessageSources(session.workDir);
    // Without index files the counts can only come from MESSAGES.DAT.
    if (sources.indexes.empty()) {
        waitForUnpacking(session, view);
        walkMessages(session, sources);
    }
    const OpenResult read = readPacket(session, directory, name, sources);
    if (read != OPEN_OK) return failOpen(session, view, read, nullptr);
    if (view.statusClears) view.statusClears();
    offerReplyPacket(session, view);
    if (view.statusTells) view.statusTells();
    return OPEN_OK;
}

// The steps up to the status shown; MESSAGES.DAT may still be unpacking.
OpenResult openUpToStatus(Session& session, const std::string& path, const OpenView& view, MessageSources& sources) {
    const size_t slash = path.rfind('/');
    const std::string directory = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    // Names are kept in a fixed field: a cut name would point the update
    // at another file.
    if (name.size() >= PACKET_NAME_BYTES || directory.size() >= PACKET_DIR_BYTES) {
        tellProblem(view, OPEN_NAME_NOT_KEPT);
        return OPEN_NAME_TOO_LONG;
    }
    if (workDirState(session.workDir) == WORK_FOREIGN) {
        if (view.foreignWorkDir) view.foreignWorkDir(session.workDir);
        return OPEN_FOREIGN_WORK_DIR;
    }
    if (view.statusShows && !view.statusShows(name)) return OPEN_NO_WORK_DIR;
    OpenResult result = OPEN_OK;
    if (!claimWorkDir(session.workDir)) {
        result = OPEN_NO_WORK_DIR;
        tellFailure(view, result, nullptr);
    } else if (closePacket(session, CLOSE_FULL, view.close) != CLOSE_DONE || session.model.packet.info.packetOpen) {
        result = OPEN_REPLIES_KEPT;
        tellFailure(view, result, nullptr);
    } else {
        result = unpackAndRead(session, path, directory, name, sources, view);
    }
    if (view.statusCloses) view.statusCloses();
    return result;
}

}  // namespace

OpenResult openPacket(Session& session, const std::string& path, const OpenView& view) {
    MessageSources sources;
    const OpenResult result = openUpToStatus(session, path, view, sources);
    if (result == OPEN_OK) {
        // MESSAGES.DAT has to be complete before the reader or a close
        // touches it.
        const ArchiveResult messages = waitForUnpacking(session, view);
        if (!messages.ok) tellProblem(view, OPEN_MESSAGES_NOT_UNPACKED, messages.reason);
        completeConferenceTable(session, sources);
        if (!hasUsableBoardId(session.model.packet.info)) tellProblem(view, OPEN_NO_BOARD_ID);
    }
    // What the open went through (listings, index pieces, the archiver's
    // output) goes back to the system: the open packet keeps its tables.
    malloc_trim(0);
    return result;
}

}  // namespace brindlex
