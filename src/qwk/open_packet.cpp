#include "qwk/open_packet.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "config/config.h"
#include "config/dialog_frame.h"
#include "config/dialogs.h"
#include "config/work_owner.h"
#include "qwk/archiver.h"
#include "qwk/close_packet.h"
#include "qwk/control_file.h"
#include "qwk/door_id.h"
#include "qwk/formats.h"
#include "qwk/message_index.h"
#include "qwk/reply_aside.h"
#include "qwk/reply_headers.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/unpack_progress.h"
#include "services/files.h"
#include "services/text_field.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/picklist.h"

namespace {

bool hasExtension(const std::string& name, const char* extension) {
    size_t dot = name.rfind('.');
    if (!*extension) return dot == std::string::npos;
    return dot != std::string::npos && strcasecmp(name.c_str() + dot + 1, extension) == 0;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

void printFailure(const char* text, const ArchiveResult* why) {
    writeString(text);
    if (why && !why->reason.empty()) writeFormatted("\n\r%.48s", why->reason.c_str());
}

// The facts a new open fills; the three names of the last packet
// (bbsId, packetName, packetDir) stay until they are overwritten.
void resetPacketFacts() {
    PacketInfo& info = packetInfo();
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
void removeReplyLookalikes() {
    for (const std::string& name : keepOnlyPlainFiles(".")) {
        size_t dot = name.rfind('.');
        if (dot == std::string::npos) continue;
        const char* extension = name.c_str() + dot + 1;
        if (!strcasecmp(extension, "MSG") || !strcasecmp(extension, "SDR") || !strcasecmp(extension, "HDR"))
            unlink(name.c_str());
    }
}

// Moves bbsId.MSG, bbsId.SDR and the replies' HEADERS.DAT of the old reply
// packet into the work directory under the names the composer uses;
// nothing else of it. A failed move takes back what was moved, so the new
// reply packet holds none of the old one's replies twice.
ArchiveResult continueReplyPacket(const std::string& replyPacket, const std::string& workDir) {
    std::string staging = makePrivateDir(parentDir(workDir), ".brx-reply-");
    if (staging.empty()) return {false, ARCHIVE_SYSTEM_ERROR, "cannot make a directory beside the work directory"};
    ArchiveResult result = extractArchive(replyPacket, staging);
    const std::string bbsId = packetInfo().bbsId;
    const std::pair<std::string, std::string> kept[] = {
        {bbsId + ".MSG", bbsId + ".MSG"},
        {bbsId + ".SDR", bbsId + ".SDR"},
        {REPLY_HEADERS_MEMBER, replyHeadersFileName(bbsId)},
    };
    std::vector<std::string> moved;
    for (const auto& [stored, workName] : kept) {
        if (!result.ok) break;
        std::string found = memberPath(staging, stored);
        if (found.empty()) continue;
        ArchiveResult entered = moveFile(found, workDir + "/" + workName);
        if (entered.ok) moved.push_back(workDir + "/" + workName);
        else result = entered;
    }
    if (!result.ok)
        for (const std::string& path : moved) unlink(path.c_str());
    removeTree(staging);
    return result;
}

// The reply packet a new one would replace: continued with Enter, else kept
// aside under a numbered name, and so too when it cannot be unpacked.
void offerReplyPacket(const std::string& workDir) {
    const PacketInfo& info = packetInfo();
    if (!hasUsableBoardId()) return;
    std::string replyPacket = std::string(config().replyArea) + info.bbsId + ".REP";
    if (!isRegularFile(replyPacket)) return;
    writeString("NOTE: A message packet has been found in\n\ryour Reply Path.\n\n\r"
                "Press <ENTER> to append new messages to it,\n\n\rAny other key to start a new reply packet.");
    const bool append = waitEvent() == KEY_ENTER;
    clearWindow();
    if (append) {
        ArchiveResult result = continueReplyPacket(replyPacket, workDir);
        if (result.ok) return clearWindow();
        printFailure("The reply packet could not be unpacked:", &result);
        writeString("\n\r");
    }
    ReplyAside aside = keepReplyPacketAside(replyPacket);
    writeString(wrapText(replyAsideText(aside), 48).c_str());
    if (!aside.kept && !append && continueReplyPacket(replyPacket, workDir).ok)
        writeString("\n\rIts replies go into the new one.");
    writeString("\n\n\rPress any key to continue.");
    waitEvent();
    clearWindow();
}

// A failed open: nothing of the packet stays in the work directory.
int abandonOpen(int result) {
    stopWatchingMessagesUnpacking();
    abandonMessages();
    emptyWorkDirectory();
    releasePacket();
    return result;
}

int unpackAndRead(const std::string& directory, const std::string& name, const std::string& workDir,
                  MessageSources& sources) {
    ArchiveResult unpacked = unpackPacket(directory + name, workDir);
    watchMessagesUnpacking();
    if (!changeDir(workDir.c_str()) || !unpacked.ok) {
        printFailure("\n\n\rRequired file CONTROL.DAT not found.", &unpacked);
        return abandonOpen(OPEN_NO_CONTROL);
    }
    resetPacketFacts();
    removeReplyLookalikes();
    sources = findMessageSources();
    // Without index files the counts can only come from MESSAGES.DAT.
    if (sources.indexes.empty()) {
        waitForMessagesWithProgress();
        walkMessages(sources);
    }
    ControlStatus status = buildConferenceTable(sources);
    if (status == CONTROL_MISSING) {
        printFailure("\n\n\rRequired file CONTROL.DAT not found.", nullptr);
        return abandonOpen(OPEN_NO_CONTROL);
    }
    if (status == CONTROL_CORRUPTED) {
        printFailure("\n\n\rCorrupted conference in CONTROL.DAT.", nullptr);
        return abandonOpen(OPEN_BAD_CONFERENCES);
    }
    PacketInfo& info = packetInfo();
    info.lakotaDoor = detectLakotaDoor();
    info.controlTypes = readControlInfo();
    info.packetOpen = true;
    copyText(info.packetName, name);
    clearWindow();
    offerReplyPacket(workDir);
    copyText(info.packetDir, directory);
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

void tellWithoutBoardId() {
    if (hasUsableBoardId()) return;
    showProblemNotice("No Board Id", "CONTROL.DAT of this packet names no usable board id, so no\n\r"
                                    "reply packet can be made for it: its messages can be read,\n\r"
                                    "but replies to them cannot be saved.");
}

// The "QWK Files" pick list: the 1-based choice, 0 for Esc or an empty list.
int choosePacket(const PacketList& list) {
    PickList pick = pickListWindow({19, 2, 42, 14, menuListColors(), PICK_BUTTONS, 9, 1, "QWK Files"});
    const char* items[MAX_PACKET_FILES];
    for (int i = 0; i < list.count; ++i) items[i] = list.items[i];
    int choice = runPickList(pick, items, list.count);
    if (pick.isOpen) closeWindow(pick);
    return choice;
}

}  // namespace

bool hasUsableBoardId() { return isSimpleMemberName(packetInfo().bbsId); }

std::string workDirectory() {
    // The work directory is emptied file by file: it has to be a directory
    // of its own inside workArea, never workArea itself or a place above it.
    if (!isPlainFileName(config().workDirName)) return "";
    return std::string(config().workArea) + config().workDirName;
}

void buildPacketList(const char* directory, const char* extension, PacketList& list) {
    list.count = 0;
    std::vector<std::string> names;
    DIR* listing = opendir(*directory ? directory : ".");
    if (!listing) return;
    while (const dirent* entry = readdir(listing)) {
        std::string name = entry->d_name;
        if (!hasExtension(name, extension)) continue;
        if (isRegularFile(std::string(directory) + name)) names.push_back(name);
    }
    closedir(listing);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) < 0; });
    for (const std::string& name : names) {
        if (list.count == MAX_PACKET_FILES) break;
        copyText(list.names[list.count], name);
        std::snprintf(list.items[list.count], sizeof list.items[0], "%-*.*s", PACKET_LIST_ITEM_CHARS,
                      PACKET_LIST_ITEM_CHARS, name.c_str());
        ++list.count;
    }
}

int openPacket(const char* name) { return openPacketIn(config().downloadArea, name); }

int openPacketIn(const std::string& directory, const char* rawName) {
    std::string name = trimTrailingSpace(rawName);
    if (workDirState(workDirectory()) == WORK_FOREIGN) {
        showForeignWorkDir(workDirectory());
        return OPEN_FOREIGN_WORK_DIR;
    }
    TextWindow window;
    if (!openStatusWindow(window)) return OPEN_NO_WORK_DIR;
    setStatusRegion(19, 7, 67, 14);
    writeFormatted("Decompressing %s...\n\r", name.c_str());
    int result = OPEN_OK;
    std::string workDir = workDirectory();
    MessageSources sources;
    if (!claimWorkDir(workDir)) {
        writeString("\n\n\rError: Can't create temporary subdirectory");
        result = OPEN_NO_WORK_DIR;
    } else if (closePacket(CLOSE_FULL) != CLOSE_DONE || packetInfo().packetOpen) {
        writeString("\n\n\rReplies left in the work directory could not be\n\rsaved, so the packet was not opened.");
        result = OPEN_REPLIES_KEPT;
    } else {
        result = unpackAndRead(directory, name, workDir, sources);
    }
    closeStatusWindow(window);
    if (result != OPEN_OK) return result;
    finishMessages();
    completeConferenceTable(sources);
    tellWithoutBoardId();
    return result;
}

void runOpenCommand() {
    static PacketList list;
    buildPacketList(config().downloadArea, config().packetExt, list);
    int choice = choosePacket(list);
    if (choice <= 0 || choice > list.count) return;
    if (closePacket(CLOSE_FULL) != CLOSE_DONE) return;
    openPacket(list.names[choice - 1]);
}
