#include "qwk/message_index.h"

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/session.h"
#include "qwk/work_directory.h"

namespace brindlex {

namespace {

bool isEndOfFileRecord(const NdxRecord& record) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](uint8_t b) { return b == 0x1A; });
}

bool isLoadablePosition(const OpenPacket& packet, int position) {
    if (position < 0) return false;
    if (position < packet.info.conferenceCount) return true;
    return packet.info.personalSlot != 0 && position == packet.info.personalSlot;
}

// The block numbers of an index file, up to its end record, read a piece
// at a time.
std::vector<uint32_t> readBlockNumbers(const std::string& indexPath) {
    std::vector<uint32_t> blocks;
    FILE* ndx = openMember(indexPath, "rb");
    if (!ndx) return blocks;
    blocks.reserve(static_cast<size_t>(fileLength(ndx)) / sizeof(NdxRecord));
    NdxRecord records[4096];
    size_t got;
    while ((got = std::fread(records, sizeof(NdxRecord), std::size(records), ndx)) > 0) {
        for (size_t r = 0; r < got; ++r) {
            if (isEndOfFileRecord(records[r])) {
                std::fclose(ndx);
                return blocks;
            }
            blocks.push_back(mbfToLong(records[r].block));
        }
    }
    std::fclose(ndx);
    return blocks;
}

// A conference without an index file: its messages in MESSAGES.DAT order.
std::vector<uint32_t> walkedBlockNumbers(Session& session, int conference) {
    const std::vector<WalkedMessage>& walk = packetWalk(session);
    std::vector<uint32_t> blocks;
    blocks.reserve(static_cast<size_t>(std::count_if(
        walk.begin(), walk.end(), [conference](const WalkedMessage& message) { return message.conference == conference; })));
    for (const WalkedMessage& message : walk)
        if (message.conference == conference) blocks.push_back(message.block);
    return blocks;
}

// The header blocks of the conference's messages.
std::vector<uint32_t> blockNumbersOf(Session& session, int position) {
    const OpenPacket& packet = session.model.packet;
    if (packet.info.personalSlot != 0 && position == packet.info.personalSlot)
        return readBlockNumbers(workFilePath(session.workDir, personalIndexFileName()));
    int number = packet.conferences[static_cast<size_t>(position)].number;
    std::string indexName = conferenceIndexMember(session.workDir, number);
    if (indexName.empty()) return walkedBlockNumbers(session, number);
    return readBlockNumbers(workFilePath(session.workDir, indexName));
}

// Copies a field into the Go To line as stored, a NUL shown as a blank so
// that the marks keep their columns.
void copyField(char* out, const char* field, int width) {
    for (int i = 0; i < width; ++i) out[i] = field[i] == '\0' ? ' ' : field[i];
}

// A whole field from HEADERS.DAT, in the field's width, blank-padded.
void copyWhole(char* out, const std::string& value, int width) {
    std::string cut = value.substr(0, static_cast<size_t>(width));
    cut.resize(static_cast<size_t>(width), ' ');
    copyField(out, cut.data(), width);
}

// The number's field ends at column 4; from five digits on the columns
// after it move right, and the line keeps to the list's width.
constexpr int GOTO_NUMBER_END = 4;
constexpr int GOTO_NUMBER_DIGITS = 4;
constexpr size_t GOTO_LINE_MOST = GOTO_LINE_WIDTH + 2;

struct StatusChange {
    char before;
    const char* label;
    char after;
};

constexpr StatusChange STATUS_CHANGES[] = {
    {' ', " Public unread ", '-'},
    {'-', " Public read   ", '-'},
    {'+', " Private unread", '*'},
    {'*', " Private read  ", '*'},
};

// The index's entries: the blocks that hold a plausible header, read
// through a window of the file, so a large conference costs one read of
// its pages and not one read a message.
void fillIndex(Session& session, const std::vector<uint32_t>& blocks) {
    MessageIndex& index = session.model.index;
    index.entries.reserve(blocks.size());
    MessagesWindow window;
    for (uint32_t block : blocks) {
        if (block < 2) continue;
        const QwkHeader* read = headerThrough(session, window, block);
        if (!read || !looksLikeHeader(*read)) continue;
        QwkHeader header = *read;
        if (!holdsOwnMarks(header)) header.readMark = header.replyMark = 0;
        index.entries.push_back({block, header.status, header.readMark, header.replyMark});
    }
    index.entries.shrink_to_fit();
}

}  // namespace

void freeConferenceIndex(MessageIndex& index) {
    index.conference = -1;
    std::vector<MessageEntry>().swap(index.entries);
}

void loadConferenceIndex(Session& session, int position) {
    MessageIndex& index = session.model.index;
    freeConferenceIndex(index);
    const OpenPacket& packet = session.model.packet;
    if (!isLoadablePosition(packet, position)) return;
    index.conference = position;
    if (packet.conferences[static_cast<size_t>(position)].messageCount < 1) return;

    fillIndex(session, blockNumbersOf(session, position));
    // The block numbers read and the index this one replaced go back to
    // the system: a large conference leaves no free heap behind.
    malloc_trim(0);
}

QwkHeader messageHeader(Session& session, int position) {
    const MessageEntry& entry = session.model.index.entries[static_cast<size_t>(position)];
    QwkHeader header;
    if (readMessagesAt(session, static_cast<uint64_t>(entry.block - 1) * QWK_BLOCK, &header, QWK_BLOCK) != QWK_BLOCK)
        std::memset(&header, ' ', sizeof header);
    header.status = entry.status;
    header.readMark = entry.readMark;
    header.replyMark = entry.replyMark;
    return header;
}

std::optional<QwkHeader> answeredHeader(Session& session, MessageRef answered) {
    if (answered.position < 0 || answered.position >= messagesIndexed(session.model.index)) return std::nullopt;
    return messageHeader(session, answered.position);
}

std::string gotoLine(Session& session, int position) {
    const MessageEntry& entry = session.model.index.entries[static_cast<size_t>(position)];
    const QwkHeader header = messageHeader(session, position);
    const std::string number = std::to_string(position + 1);
    const int shift = std::max(0, static_cast<int>(number.size()) - GOTO_NUMBER_DIGITS);
    std::string text(static_cast<size_t>(GOTO_LINE_WIDTH + shift), ' ');
    char* line = text.data();
    std::memcpy(line + GOTO_NUMBER_END + 1 + shift - number.size(), number.data(), number.size());
    // The 25 columns of the layout stay, filled from HEADERS.DAT when the
    // packet has it: the header's own bytes may be UTF-8 cut mid-character.
    const HeaderSection* section = headerSectionOf(session, entry.block);
    if (section) {
        MessageText noText;
        noText.utf8 = section->charset == CHARSET_UTF8;
        LongFields fields = chooseLongFields(header, section, noText);
        copyWhole(line + 6 + shift, fields.from, 20);
        copyWhole(line + 27 + shift, fields.subject, 25);
    } else {
        copyField(line + 6 + shift, header.fromName, 20);
        copyField(line + 27 + shift, header.subject, 25);
    }
    copyField(line + 53 + shift, header.date, 8);
    if (entry.readMark == READ_MARK) line[GOTO_READ_COLUMN] = '*';
    if (isRepliedMark(entry.replyMark)) line[GOTO_REPLIED_COLUMN + shift] = 'r';
    if (isDeletedMark(entry.replyMark)) line[GOTO_DELETED_COLUMN + shift] = 'd';
    if (text.size() > GOTO_LINE_MOST) text.resize(GOTO_LINE_MOST);
    return text;
}

void markShown(MessageIndex& index, int position, char* label) {
    MessageEntry& entry = index.entries[static_cast<size_t>(position)];
    const StatusChange* change = &STATUS_CHANGES[0];  // any other value: public unread
    for (const StatusChange& candidate : STATUS_CHANGES) {
        if (candidate.before == entry.status) change = &candidate;
    }
    size_t length = std::min(std::strlen(change->label), static_cast<size_t>(STATUS_LABEL_BYTES - 1));
    std::memcpy(label, change->label, length);
    label[length] = '\0';
    entry.status = change->after;
}

}  // namespace brindlex
