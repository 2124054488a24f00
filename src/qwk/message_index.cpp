#include "qwk/message_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"

namespace {

constexpr uint8_t INACTIVE_FLAG = 0xE2;

bool isEndOfFileRecord(const NdxRecord& record) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&record);
    return std::all_of(bytes, bytes + sizeof record, [](uint8_t b) { return b == 0x1A; });
}

// A block count of digits padded with blanks, as every header carries.
bool isDecimalField(const char* field, int size) {
    int i = 0;
    while (i < size && field[i] == ' ') ++i;
    int digits = 0;
    while (i < size && field[i] >= '0' && field[i] <= '9') ++i, ++digits;
    while (i < size && field[i] == ' ') ++i;
    return digits > 0 && i == size;
}

// Tells a header block from a block of message text that a wrong index
// record points at; marks written into text would damage the message.
bool looksLikeHeader(const QwkHeader& header) {
    if (header.activeFlag == QWK_ACTIVE || header.activeFlag == INACTIVE_FLAG) return true;
    return isDecimalField(header.blockCount, sizeof header.blockCount);
}

bool isLoadablePosition(const OpenPacket& packet, int position) {
    if (position < 0) return false;
    if (position < packet.info.conferenceCount) return true;
    return packet.info.personalSlot != 0 && position == packet.info.personalSlot;
}

std::string indexNameFor(const OpenPacket& packet, int position) {
    if (packet.info.personalSlot != 0 && position == packet.info.personalSlot) return personalIndexFileName();
    return indexFileName(packet.conferences[position].number);
}

int readBlockNumbers(FILE* ndx, int wanted, uint32_t* blocks) {
    int read = 0;
    NdxRecord record;
    while (read < wanted && std::fread(&record, sizeof record, 1, ndx) == 1) {
        if (isEndOfFileRecord(record)) break;
        blocks[read++] = mbfToLong(record.block);
    }
    return read;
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

void buildGotoLine(int position) {
    MessageIndex& index = messageIndex();
    const QwkHeader& header = index.entries[position].header;
    // The 25 columns of the layout stay, filled from HEADERS.DAT when the
    // packet has it: the header's own bytes may be UTF-8 cut mid-character.
    const HeaderSection* section = headerSectionOf(index.entries[position].block);
    char* line = index.gotoLines[position];
    std::memset(line, ' ', GOTO_LINE_WIDTH);
    line[GOTO_LINE_WIDTH] = '\0';
    char number[12];  // room for any int
    std::snprintf(number, sizeof number, "%3i", position + 1);
    std::memcpy(line + 2, number, 3);
    if (section) {
        MessageText noText;
        noText.utf8 = section->charset == CHARSET_UTF8;
        LongFields fields = chooseLongFields(header, section, noText);
        copyWhole(line + 6, fields.from, 20);
        copyWhole(line + 27, fields.subject, 25);
    } else {
        copyField(line + 6, header.fromName, 20);
        copyField(line + 27, header.subject, 25);
    }
    copyField(line + 53, header.date, 8);
    if (header.readMark == READ_MARK) line[GOTO_READ_COLUMN] = '*';
    refreshGotoMarks(position);
}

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

}  // namespace

MessageIndex& messageIndex() {
    static MessageIndex index = {0, -1, {}, {}};
    return index;
}

void freeConferenceIndex() {
    MessageIndex& index = messageIndex();
    index.count = 0;
    index.conference = -1;
}

void loadConferenceIndex(int position) {
    freeConferenceIndex();
    const OpenPacket& packet = openPacketState();
    if (!isLoadablePosition(packet, position)) return;
    MessageIndex& index = messageIndex();
    index.conference = static_cast<int16_t>(position);
    int wanted = std::min<int>(packet.conferences[position].messageCount, MAX_INDEX_MESSAGES);
    if (wanted < 1) return;

    FILE* ndx = openMember(indexNameFor(packet, position).c_str(), "rb");
    if (!ndx) return;
    uint32_t blocks[MAX_INDEX_MESSAGES];
    int records = readBlockNumbers(ndx, wanted, blocks);
    std::fclose(ndx);

    uint64_t length = messagesLength();
    for (int r = 0; r < records; ++r) {
        uint32_t block = blocks[r];
        if (block < 2 || static_cast<uint64_t>(block) * QWK_BLOCK > length) continue;
        MessageEntry& entry = index.entries[index.count];
        if (readMessagesAt(static_cast<uint64_t>(block - 1) * QWK_BLOCK, &entry.header, QWK_BLOCK) != QWK_BLOCK)
            continue;
        if (!looksLikeHeader(entry.header)) continue;
        entry.block = block;
        buildGotoLine(index.count);
        ++index.count;
    }
}

void markShown(int position, char* label) {
    QwkHeader& header = messageIndex().entries[position].header;
    const StatusChange* change = &STATUS_CHANGES[0];  // any other value: public unread
    for (const StatusChange& candidate : STATUS_CHANGES) {
        if (candidate.before == header.status) change = &candidate;
    }
    std::snprintf(label, STATUS_LABEL_BYTES, "%s", change->label);
    header.status = change->after;
}

void refreshGotoMarks(int position) {
    MessageIndex& index = messageIndex();
    uint8_t mark = index.entries[position].header.replyMark;
    char* line = index.gotoLines[position];
    line[GOTO_REPLIED_COLUMN] = isRepliedMark(mark) ? 'r' : ' ';
    line[GOTO_DELETED_COLUMN] = isDeletedMark(mark) ? 'd' : ' ';
}
