#include "qwk/message_index.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"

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

int readBlockNumbers(const std::string& indexName, int wanted, uint32_t* blocks) {
    FILE* ndx = openMember(indexName.c_str(), "rb");
    if (!ndx) return 0;
    int read = 0;
    NdxRecord record;
    while (read < wanted && std::fread(&record, sizeof record, 1, ndx) == 1) {
        if (isEndOfFileRecord(record)) break;
        blocks[read++] = mbfToLong(record.block);
    }
    std::fclose(ndx);
    return read;
}

// A conference without an index file: its messages in MESSAGES.DAT order.
int walkedBlockNumbers(int conference, int wanted, uint32_t* blocks) {
    int found = 0;
    for (const WalkedMessage& message : walkMessagesFile()) {
        if (found == wanted) break;
        if (message.conference == conference) blocks[found++] = message.block;
    }
    return found;
}

// The header blocks of the conference's first wanted messages.
int blockNumbersOf(const OpenPacket& packet, int position, int wanted, uint32_t* blocks) {
    if (packet.info.personalSlot != 0 && position == packet.info.personalSlot)
        return readBlockNumbers(personalIndexFileName(), wanted, blocks);
    int number = packet.conferences[position].number;
    std::string indexName = conferenceIndexMember(number);
    if (indexName.empty()) return walkedBlockNumbers(number, wanted, blocks);
    return readBlockNumbers(indexName, wanted, blocks);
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

    uint32_t blocks[MAX_INDEX_MESSAGES];
    int records = blockNumbersOf(packet, position, wanted, blocks);
    if (records < 1) return;

    uint64_t length = messagesLength();
    for (int r = 0; r < records; ++r) {
        uint32_t block = blocks[r];
        if (block < 2 || static_cast<uint64_t>(block) * QWK_BLOCK > length) continue;
        MessageEntry& entry = index.entries[index.count];
        if (readMessagesAt(static_cast<uint64_t>(block - 1) * QWK_BLOCK, &entry.header, QWK_BLOCK) != QWK_BLOCK)
            continue;
        if (!looksLikeHeader(entry.header)) continue;
        if (!holdsOwnMarks(entry.header)) entry.header.readMark = entry.header.replyMark = 0;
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
