/*
 * Runs the open of a packet on the screen: the command lets the user pick a file, closes the
 * packet that is open, and hands openPacket a set of callbacks. Through these the open step shows
 * its status window, asks its question and reports what went wrong. The texts printed between the
 * opening and closing of that window go to its confined region, while the notices of tellProblem
 * are boxes of their own. The windows are locals of openPacketOnScreen, shared by the callbacks
 * through references.
 */
#include "qwk/screens/open_screen.h"

#include <string>

#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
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

// The reason is left out when why is null or holds no text, and is cut at 48 characters to stay on
// one line of the status region.
void printFailure(const char* text, const ArchiveResult* why) {
    writeString(text);
    if (why && !why->reason.empty()) writeFormatted("\n\r%.48s", why->reason.c_str());
}

bool askToAppend() {
    writeString("NOTE: A message packet has been found in\n\ryour Reply Path.\n\n\r"
                "Press <ENTER> to append new messages to it,\n\n\rAny other key to start a new reply packet.");
    const bool append = waitEvent() == KEY_ENTER;
    clearWindow();
    return append;
}

// An append that worked needs no word and no key, so it just clears the window. Otherwise the user
// reads what became of the old reply packet, preceded by the reason when an append was asked for
// and failed.
void tellReplyPacket(const ReplyOffer& offer) {
    if (offer.appended) return clearWindow();
    if (offer.appendAsked) {
        printFailure("The reply packet could not be unpacked:", &offer.appendFailure);
        writeString("\n\r");
    }
    // 48 characters fit the region's 49 columns, 19 to 67.
    writeString(wrapText(replyAsideText(offer.aside), 48).c_str());
    if (offer.carried) writeString("\n\rIts replies go into the new one.");
    writeString("\n\n\rPress any key to continue.");
    waitEvent();
    clearWindow();
}

void tellFailure(OpenResult failure, const ArchiveResult* why) {
    switch (failure) {
    case OPEN_NO_WORK_DIR:
        return writeString("\n\n\rError: Can't create temporary subdirectory");
    case OPEN_REPLIES_KEPT:
        return writeString("\n\n\rReplies left in the work directory could not be\n\r"
                           "saved, so the packet was not opened.");
    case OPEN_BAD_CONFERENCES:
        return printFailure("\n\n\rCorrupted conference in CONTROL.DAT.", why);
    // Results without a case of their own end here too, so a new OpenResult needs its own case or
    // it is reported as a missing CONTROL.DAT.
    default:
        return printFailure("\n\n\rRequired file CONTROL.DAT not found.", why);
    }
}

void tellProblem(OpenProblemKind problem, const std::string& reason) {
    switch (problem) {
    case OPEN_NAME_NOT_KEPT:
        return showProblemNotice("Packet Error", "The name of this packet is too long to open it.");
    case OPEN_MESSAGES_NOT_UNPACKED: {
        std::string text = "MESSAGES.DAT could not be unpacked:\n\r" + noticeReason(reason);
        return showProblemNotice("Packet Error", text.c_str());
    }
    case OPEN_NO_BOARD_ID:
        return showProblemNotice("No Board Id", "CONTROL.DAT of this packet names no usable board id, so no\n\r"
                                                "reply packet can be made for it: its messages can be read,\n\r"
                                                "but replies to them cannot be saved.");
    }
}

std::string downloadArea() { return areaDirectory(config().downloadArea, startupDir()); }

// The "QWK Files" pick list: the 1-based choice, 0 for Esc or an empty list.
int choosePacket(const PacketList& list) {
    PickList pick = pickListWindow({19, 2, 42, 14, menuListColors(), PICK_BUTTONS, 9, 1, "QWK Files"});
    // The list asks for its lines by an index from 0, while the choice it returns counts from 1.
    const PickItems items = [&list](int index) { return list.items[static_cast<size_t>(index)].c_str(); };
    int choice = runPickList(pick, items, static_cast<int>(list.items.size()));
    if (pick.isOpen) closeWindow(pick);
    return choice;
}

}  // namespace

OpenResult openPacketOnScreen(const std::string& path) {
    TextWindow window;
    ProgressWindow closing{};
    // The callbacks are matched to the members of OpenView by position, so their order here must
    // follow its declaration.
    const OpenView screens = {
        closeView(closing),
        showForeignWorkDir,
        [&window](const std::string& name) {
            if (!openStatusWindow(window)) return false;
            setStatusRegion(19, 7, 67, 14);
            writeFormatted("Decompressing %s...\n\r", name.c_str());
            return true;
        },
        tellFailure,
        clearWindow,
        askToAppend,
        tellReplyPacket,
        showPacketStatus,
        [&window] { closeStatusWindow(window); },
        watchMessagesUnpacking,
        stopWatchingMessagesUnpacking,
        waitForMessagesWithProgress,
        tellProblem,
    };
    return openPacket(currentSession(), path, screens);
}

// The name is joined on as it stands, so the area's path has to end in a directory separator.
OpenResult openDownloadedPacket(const std::string& name) { return openPacketOnScreen(downloadArea() + name); }

// The choice comes before the close, so leaving the list with Esc keeps the current packet open.
// The close must then end in CLOSE_DONE before another packet is opened.
void runOpenCommand() {
    PacketList list{};
    buildPacketList(downloadArea(), config().packetExt, list);
    int choice = choosePacket(list);
    // The list was counted by items but the file is taken from names, hence the check against the
    // size of names: choice 3 opens names[2].
    if (choice <= 0 || choice > static_cast<int>(list.names.size())) return;
    if (closePacketOnScreen(CLOSE_FULL) != CLOSE_DONE) return;
    openDownloadedPacket(list.names[static_cast<size_t>(choice - 1)]);
}

}  // namespace brindlex
