#include "qwk/close_packet.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "config/config.h"
#include "config/dialog_frame.h"
#include "config/work_owner.h"
#include "qwk/archiver.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/reply_aside.h"
#include "qwk/screens/packet_status.h"
#include "services/files.h"
#include "services/process_dirs.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/window.h"

namespace {

struct ProgressStep {
    const char* text;
    int row, column;
};

constexpr ProgressStep SAVING_REPLIES = {"Saving replies ...", 10, 31};
constexpr ProgressStep SAVING_DELETIONS = {"Saving Deletion Record ...", 10, 27};
constexpr ProgressStep UPDATING_PACKET = {"Updating Qwk Packet ...", 10, 28};

// The progress window of one step: open while the step runs. The console
// goes back to where it was when the window closes.
bool openProgress(TextWindow& window, ConsolePlace& place, int mode, const ProgressStep& step) {
    place = keepConsolePlace();
    window = packetWindow(15, 7, 65, 14, mode == CLOSE_FULL ? "Close Qwk Packet" : "Updating Work");
    mouseHide();
    if (!openWindow(window)) return false;
    putTextAt(step.text, step.row, step.column, 0x70);
    presentScreen();
    return true;
}

void closeProgress(TextWindow& window, const ConsolePlace& place, bool opened) {
    if (!opened) return;
    closeWindow(window);
    returnToConsolePlace(place);
}

ArchiveKind replyKind() { return archiveKindForCompression(config().compression); }

void tellReplyFailure(const std::string& bbsId, const ArchiveResult& result) {
    std::string text = "The reply packet " + bbsId + ".REP could not be written:\n\r" + noticeReason(result.reason) +
                       "\n\n\rThe replies are kept in the work directory.";
    showProblemNotice("Replies Not Saved", text.c_str());
}

// The reply and deletion record steps for one board's files; false when
// they had to stay in the work directory.
bool saveReplies(int mode, const std::string& bbsId, const std::string& workDir) {
    bool hasReplies = isRegularEntry(workDir + "/" + bbsId + ".MSG");
    bool hasDeletions = isRegularEntry(workDir + "/" + bbsId + ".SDR");
    if (!hasReplies && !hasDeletions) return true;
    TextWindow window;
    ConsolePlace place;
    bool opened = openProgress(window, place, mode, hasReplies ? SAVING_REPLIES : SAVING_DELETIONS);
    // One build packs both files into a new archive, replacing the old
    // reply packet only once the new one has been checked.
    ArchiveResult result = buildReplyPacket(replyKind(), config().replyArea, bbsId, workDir);
    closeProgress(window, place, opened);
    if (result.ok && hasReplies && hasDeletions) {
        opened = openProgress(window, place, mode, SAVING_DELETIONS);
        closeProgress(window, place, opened);
    }
    if (!result.ok) tellReplyFailure(bbsId, result);
    return result.ok;
}

void updatePacket(int mode, const std::string& workDir) {
    const PacketInfo& info = packetInfo();
    if (config().updateMode == UPDATE_NEVER) return;
    std::string messages = memberPath(workDir, "MESSAGES.DAT");
    if (messages.empty()) return;
    TextWindow window;
    ConsolePlace place;
    bool opened = openProgress(window, place, mode, UPDATING_PACKET);
    ArchiveResult result = updatePacketMessages(std::string(info.packetDir) + info.packetName, messages);
    closeProgress(window, place, opened);
    if (result.ok) return;
    std::string text = std::string("The packet ") + info.packetName + " could not be updated:\n\r" +
                       noticeReason(result.reason) + "\n\n\rIt keeps the marks of its last update.";
    showProblemNotice("Packet Not Updated", text.c_str());
}

// Reply files of a run that ended abnormally, by board: every X.MSG and
// X.SDR (but the reader's TEMP.SDR) in the work directory.
std::set<std::string> leftoverBoards(const std::string& workDir) {
    std::set<std::string> boards;
    for (const std::string& name : keepOnlyPlainFiles(workDir)) {
        if (name.size() <= 4) continue;
        std::string stem = name.substr(0, name.size() - 4), extension = name.substr(name.size() - 4);
        if (extension == ".MSG" || (extension == ".SDR" && stem != "TEMP")) boards.insert(stem);
    }
    return boards;
}

// Replies of a run that ended abnormally go into their board's reply
// packet; one already there holds replies of its own and is kept aside
// first (and put back when the new one cannot be made). The user is told.
bool saveLeftoverBoard(const std::string& bbsId, const std::string& workDir) {
    const std::string replyPacket = std::string(config().replyArea) + bbsId + ".REP";
    const bool hadOld = isRegularEntry(replyPacket);
    ReplyAside aside{false, "", ""};
    if (hadOld) aside = keepReplyPacketAside(replyPacket);
    if (hadOld && !aside.kept) {
        std::string text = "Replies an earlier run left in the work directory could\n\rnot be saved: " +
                           wrapText(replyAsideText(aside)) + "\n\rThey are kept in the work directory.";
        showProblemNotice("Replies Not Saved", text.c_str());
        return false;
    }
    if (!saveReplies(CLOSE_FULL, bbsId, workDir)) {
        if (hadOld) rename(aside.keptAs.c_str(), replyPacket.c_str());
        return false;
    }
    std::string text = "Replies an earlier run left in the work directory are\n\rsaved in\n\r" + wrapText(replyPacket);
    if (hadOld) text += "\n\r" + wrapText(replyAsideText(aside));
    showProblemNotice("Replies Recovered", text.c_str());
    return true;
}

bool saveLeftoverReplies(const std::string& workDir) {
    bool allSaved = true;
    for (const std::string& bbsId : leftoverBoards(workDir))
        if (!saveLeftoverBoard(bbsId, workDir)) allSaved = false;
    return allSaved;
}

}  // namespace

void emptyWorkDirectory() {
    releaseMessagesFile();
    std::string workDir = workDirectory();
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

void releasePacket() {
    releaseMessagesFile();
    changeDir(startupDir());
    freeConferenceIndex();
    forgetPacketMessages();
    OpenPacket& packet = openPacketState();
    std::memset(packet.conferences, 0, sizeof packet.conferences);
    std::memset(packet.conferenceLines, 0, sizeof packet.conferenceLines);
    PacketInfo& info = packet.info;
    info.personalSlot = 0;
    info.totalMessages = 0;
    info.conferenceCount = 0;
    info.textConverted = false;
    info.packetOpen = false;
}

int closePacket(int mode) {
    std::string workDir = workDirectory();
    const PacketInfo& info = packetInfo();
    if (!info.packetOpen) {
        if (mode != CLOSE_FULL) return CLOSE_DONE;
        // Someone else's directory holds no replies of ours and is left alone.
        if (isOwnWorkDir(workDir) && !saveLeftoverReplies(workDir)) return CLOSE_REPLIES_KEPT;
        emptyWorkDirectory();
        releasePacket();
        return CLOSE_DONE;
    }
    waitForMessages();
    bool saved = saveReplies(mode, info.bbsId, workDir);
    if (mode == CLOSE_SAVE_REPLIES) return saved ? CLOSE_DONE : CLOSE_REPLIES_KEPT;
    updatePacket(mode, workDir);
    if (!saved) return CLOSE_REPLIES_KEPT;
    if (mode == CLOSE_UPDATE) return CLOSE_DONE;
    emptyWorkDirectory();
    releasePacket();
    return CLOSE_DONE;
}

void runCloseCommand() { closePacket(CLOSE_FULL); }
