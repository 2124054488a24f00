#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "config/dialogs/dialogs.h"
#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/reply_members.h"
#include "qwk/screens/session_access.h"
#include "qwk/work_directory.h"
#include "reader/reader_commands.h"
#include "ui/window.h"

namespace brindlex {

namespace {

constexpr int DELETED_ROW = 2;
constexpr int DELETED_COLUMN = 71;

// Only the user's own mail may be deleted from the queue: the addressee,
// or failing that the author, begins with the user's name. An empty user
// name would match every message, so it matches none.
bool isUsersMessage(const QwkHeader& header) {
    const char* user = packetInfo().userName;
    size_t length = std::strlen(user);
    if (length == 0 || length > sizeof header.toName) return false;
    return std::memcmp(header.toName, user, length) == 0 || std::memcmp(header.fromName, user, length) == 0;
}

uint16_t conferenceNumberOf(int conference, const QwkHeader& header) {
    if (conference >= 0) return static_cast<uint16_t>(openPacketState().conferences[conference].number);
    return headerConference(header);
}

bool appendDeletionRecord(const DeletionRecord& record) {
    FILE* file = openOwnFile(deletionFileName().c_str(), "ab");
    if (!file) return false;
    bool written = writeBytes(file, record.bytes, sizeof record.bytes);
    return closeChecked(file) && written;
}

// Copies every other record to TEMP.SDR; true when at least one matched.
bool copyOtherRecords(FILE* from, FILE* to, const DeletionRecord& record) {
    bool matched = false;
    uint8_t bytes[sizeof record.bytes];
    while (std::fread(bytes, sizeof bytes, 1, from) == 1) {
        if (std::memcmp(bytes, record.bytes, sizeof bytes) == 0) {
            matched = true;
        } else {
            std::fwrite(bytes, sizeof bytes, 1, to);
        }
    }
    return matched;
}

// Drops the record from the file; true when it was there. The file is
// replaced by the copy with one rename, so it is never half written.
bool removeRecord(const DeletionRecord& record) {
    std::string name = deletionFileName();
    FILE* from = openOwnFile(name.c_str(), "rb");
    if (!from) return false;
    const std::string temporary = workPath(TEMP_DELETION_FILE);
    FILE* to = openOwnFile(temporary.c_str(), "wb");
    if (!to) {
        std::fclose(from);
        return false;
    }
    bool matched = copyOtherRecords(from, to, record);
    std::fclose(from);
    bool copied = std::fclose(to) == 0;
    if (matched && copied && std::rename(temporary.c_str(), name.c_str()) == 0) return true;
    std::remove(temporary.c_str());
    return false;
}

// No empty deletion-record file is left behind.
void removeIfEmpty() {
    std::string name = deletionFileName();
    FILE* file = openOwnFile(name.c_str(), "rb");
    if (!file) return;
    bool empty = fileLength(file) < static_cast<long>(sizeof(DeletionRecord::bytes));
    std::fclose(file);
    if (empty) std::remove(name.c_str());
}

}  // namespace

DeletionRecord makeDeletionRecord(uint16_t conferenceNumber, long messageNumber) {
    uint32_t number = static_cast<uint32_t>(messageNumber) & 0xFFFFFF;
    return DeletionRecord{{static_cast<uint8_t>(conferenceNumber & 0xFF), static_cast<uint8_t>(conferenceNumber >> 8),
                           static_cast<uint8_t>(number & 0xFF), static_cast<uint8_t>((number >> 8) & 0xFF),
                           static_cast<uint8_t>(number >> 16), 0}};
}

std::string deletionFileName() {
    // Named after the board like the reply packet it goes into; none without a usable id.
    if (!hasUsableBoardId(packetInfo())) return "";
    return workPath(replyMemberName(packetInfo().bbsId, REPLY_DELETIONS));
}

void setMessageFlag(MessageRef message, uint8_t flag) {
    MessageEntry& entry = messageIndex().entries[static_cast<size_t>(message.position)];
    // A read-only packet copy keeps the mark in memory and on the screen.
    writeHeaderByte(packetSession(), entry.block, REPLY_MARK_OFFSET, flag);
    entry.replyMark = flag;
    putTextAt(flag == REPLY_MARK_DELETED ? "Deleted" : "       ", DELETED_ROW, DELETED_COLUMN,
              static_cast<uint8_t>(colorScheme().greenOnBlue));
}

void toggleDeletion(MessageRef message) {
    if (packetInfo().lakotaDoor == 0) return;
    const QwkHeader header = messageHeader(packetSession(), message.position);
    if (!isUsersMessage(header)) return;
    DeletionRecord record = makeDeletionRecord(conferenceNumberOf(message.conference, header),
                                               fieldNumber(header.msgNumber, sizeof header.msgNumber));
    uint8_t mark = header.replyMark;
    if (mark == REPLY_MARK_BOTH) return;
    if (mark != REPLY_MARK_DELETED) {
        if (!appendDeletionRecord(record)) return showFileError();
        return setMessageFlag(message, REPLY_MARK_DELETED);
    }
    if (removeRecord(record)) setMessageFlag(message, ' ');
    removeIfEmpty();
}

}  // namespace brindlex
