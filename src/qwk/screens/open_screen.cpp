#include "qwk/screens/open_screen.h"

#include <malloc.h>

#include <string>

#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "config/work_owner.h"
#include "qwk/archiver.h"
#include "qwk/open_packet.h"
#include "qwk/reply_aside.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/session_access.h"
#include "qwk/screens/unpack_progress.h"
#include "services/process_dirs.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/picklist.h"

namespace brindlex {

namespace {

void printFailure(const char* text, const ArchiveResult* why) {
    writeString(text);
    if (why && !why->reason.empty()) writeFormatted("\n\r%.48s", why->reason.c_str());
}

// The reply packet a new one would replace: continued with Enter, else kept
// aside under a numbered name, and so too when it cannot be unpacked.
void offerReplyPacket(const Session& session) {
    const std::string replyPacket = replyPacketToOffer(session);
    if (replyPacket.empty()) return;
    writeString("NOTE: A message packet has been found in\n\ryour Reply Path.\n\n\r"
                "Press <ENTER> to append new messages to it,\n\n\rAny other key to start a new reply packet.");
    const bool append = waitEvent() == KEY_ENTER;
    clearWindow();
    if (append) {
        ArchiveResult result = continueReplyPacket(session, replyPacket);
        if (result.ok) return clearWindow();
        printFailure("The reply packet could not be unpacked:", &result);
        writeString("\n\r");
    }
    ReplyAside aside = keepReplyPacketAside(replyPacket);
    writeString(wrapText(replyAsideText(aside), 48).c_str());
    if (!aside.kept && !append && continueReplyPacket(session, replyPacket).ok)
        writeString("\n\rIts replies go into the new one.");
    writeString("\n\n\rPress any key to continue.");
    waitEvent();
    clearWindow();
}

// A failed open: nothing of the packet stays in the work directory.
OpenResult failOpen(Session& session, OpenResult result, const char* text, const ArchiveResult* why) {
    printFailure(text, why);
    stopWatchingMessagesUnpacking();
    abandonOpen(session);
    return result;
}

OpenResult unpackAndRead(Session& session, const std::string& directory, const std::string& name,
                         MessageSources& sources) {
    ArchiveResult unpacked;
    const bool inPlace = unpackIntoWorkDir(session, directory + name, unpacked);
    watchMessagesUnpacking();
    if (!inPlace) return failOpen(session, OPEN_NO_CONTROL, "\n\n\rRequired file CONTROL.DAT not found.", &unpacked);
    sources = findMessageSources(session.workDir);
    // Without index files the counts can only come from MESSAGES.DAT.
    if (sources.indexes.empty()) {
        waitForMessagesWithProgress();
        walkMessages(session, sources);
    }
    const OpenResult read = readPacket(session, directory, name, sources);
    if (read == OPEN_NO_CONTROL) return failOpen(session, read, "\n\n\rRequired file CONTROL.DAT not found.", nullptr);
    if (read == OPEN_BAD_CONFERENCES) return failOpen(session, read, "\n\n\rCorrupted conference in CONTROL.DAT.", nullptr);
    clearWindow();
    offerReplyPacket(session);
    showPacketStatus();
    return OPEN_OK;
}

// After the status was read: MESSAGES.DAT has to be complete before the
// reader or a close touches it.
void finishMessages() {
    ArchiveResult result = waitForMessagesWithProgress();
    if (result.ok) return;
    std::string text = "MESSAGES.DAT could not be unpacked:\n\r" + noticeReason(result.reason);
    showProblemNotice("Packet Error", text.c_str());
}

void tellWithoutBoardId(const PacketInfo& info) {
    if (hasUsableBoardId(info)) return;
    showProblemNotice("No Board Id", "CONTROL.DAT of this packet names no usable board id, so no\n\r"
                                    "reply packet can be made for it: its messages can be read,\n\r"
                                    "but replies to them cannot be saved.");
}

// The "QWK Files" pick list: the 1-based choice, 0 for Esc or an empty list.
int choosePacket(const PacketList& list) {
    PickList pick = pickListWindow({19, 2, 42, 14, menuListColors(), PICK_BUTTONS, 9, 1, "QWK Files"});
    const PickItems items = [&list](int index) { return list.items[static_cast<size_t>(index)].c_str(); };
    int choice = runPickList(pick, items, static_cast<int>(list.items.size()));
    if (pick.isOpen) closeWindow(pick);
    return choice;
}

OpenResult openAndRead(const std::string& directory, const char* rawName) {
    std::string name = trimTrailingSpace(rawName);
    Session& session = currentSession();
    const std::string& workDir = session.workDir;
    if (workDirState(workDir) == WORK_FOREIGN) {
        showForeignWorkDir(workDir);
        return OPEN_FOREIGN_WORK_DIR;
    }
    TextWindow window;
    if (!openStatusWindow(window)) return OPEN_NO_WORK_DIR;
    setStatusRegion(19, 7, 67, 14);
    writeFormatted("Decompressing %s...\n\r", name.c_str());
    OpenResult result = OPEN_OK;
    MessageSources sources;
    if (!claimWorkDir(workDir)) {
        writeString("\n\n\rError: Can't create temporary subdirectory");
        result = OPEN_NO_WORK_DIR;
    } else if (closePacketOnScreen(CLOSE_FULL) != CLOSE_DONE || session.model.packet.info.packetOpen) {
        writeString("\n\n\rReplies left in the work directory could not be\n\rsaved, so the packet was not opened.");
        result = OPEN_REPLIES_KEPT;
    } else {
        result = unpackAndRead(session, directory, name, sources);
    }
    closeStatusWindow(window);
    if (result != OPEN_OK) return result;
    finishMessages();
    completeConferenceTable(session, sources);
    tellWithoutBoardId(session.model.packet.info);
    return result;
}

}  // namespace

OpenResult openPacket(const char* name) { return openPacketIn(config().downloadArea, name); }

OpenResult openPacketIn(const std::string& directory, const char* rawName) {
    const OpenResult result = openAndRead(directory, rawName);
    // What the open went through (listings, index pieces, the archiver's
    // output) goes back to the system: the open packet keeps its tables.
    malloc_trim(0);
    return result;
}

void runOpenCommand() {
    PacketList list{};
    // An empty area is the start-up directory, as every area's default.
    const std::string area = *config().downloadArea ? config().downloadArea : std::string(startupDir()) + "/";
    buildPacketList(area, config().packetExt, list);
    int choice = choosePacket(list);
    if (choice <= 0 || choice > static_cast<int>(list.names.size())) return;
    if (closePacketOnScreen(CLOSE_FULL) != CLOSE_DONE) return;
    openPacket(list.names[static_cast<size_t>(choice - 1)].c_str());
}

}  // namespace brindlex
