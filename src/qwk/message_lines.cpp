#include "qwk/message_index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_body.h"
#include "qwk/packet_messages.h"

namespace {

// The message's lines into the line table: a line is cut hard after 80
// characters; what does not fit in the table is left out.
void fillLines(const std::vector<std::string>& source) {
    MessageLines& lines = messageLines();
    int count = 0;
    for (const std::string& line : source) {
        if (count == MAX_MESSAGE_LINES) break;
        size_t at = 0;
        do {
            if (count == MAX_MESSAGE_LINES) break;
            size_t length = std::min(line.size() - at, static_cast<size_t>(MESSAGE_LINE_WIDTH));
            std::memcpy(lines.lines[count], line.data() + at, length);
            lines.lines[count++][length] = '\0';
            at += length;
        } while (at < line.size());
    }
    lines.lineCount = static_cast<int16_t>(count);
}

// The header block and as much text as the line table can hold, read at
// once: kludge lines above the text, and up to four bytes a cell in UTF-8.
constexpr size_t TEXT_READ_LIMIT =
    ((BODY_TOP_BYTES + 4 * MAX_MESSAGE_LINES * (MESSAGE_LINE_WIDTH + 1)) / QWK_BLOCK + 2) * QWK_BLOCK;

// The message's header block as it stands in the file and its text as the
// reader shows it (kludge lines left out, UTF-8 decoded); how many bytes
// of the header block were read.
size_t readMessage(const MessageEntry& entry, uint8_t* bytes) {
    uint64_t blocks = textBlocksInFile(entry.header, entry.block, messagesLength());
    size_t wanted = static_cast<size_t>(std::min<uint64_t>((blocks + 1) * QWK_BLOCK, TEXT_READ_LIMIT));
    size_t got = entry.block < 1 ? 0 : readMessagesAt(static_cast<uint64_t>(entry.block - 1) * QWK_BLOCK, bytes, wanted);
    size_t headerBytes = std::min(got, static_cast<size_t>(QWK_BLOCK));
    std::string_view body(reinterpret_cast<const char*>(bytes) + headerBytes, got - headerBytes);
    fillLines(decodeMessageText(body, sectionCharset(headerSectionOf(entry.block))).lines);
    return headerBytes;
}

bool writeByteAt(uint32_t block, int offset, uint8_t value) {
    if (block < 1) return false;
    if (offset != STATUS_OFFSET && offset != READ_MARK_OFFSET && offset != REPLY_MARK_OFFSET) return false;
    return writeMessagesAt(static_cast<uint64_t>(block - 1) * QWK_BLOCK + offset, &value, 1);
}

// The status, the read mark and the reply mark into the header block; the
// file is touched only where it does not hold them already, in one write of
// the bytes up to them (those between as they were just read). The reply
// mark goes with them so that a board's number in byte 126 of a message
// never shown before is not read back as a mark.
void writeReadMarks(uint32_t block, const QwkHeader& marks, uint8_t* header, size_t headerBytes) {
    const uint8_t status = static_cast<uint8_t>(marks.status);
    if (headerBytes < REPLY_MARK_OFFSET + 1) {
        writeByteAt(block, STATUS_OFFSET, status);
        writeByteAt(block, READ_MARK_OFFSET, READ_MARK);
        writeByteAt(block, REPLY_MARK_OFFSET, marks.replyMark);
        return;
    }
    bool changes = header[STATUS_OFFSET] != status || header[READ_MARK_OFFSET] != READ_MARK ||
                   header[REPLY_MARK_OFFSET] != marks.replyMark;
    if (!changes) return;
    header[STATUS_OFFSET] = status;
    header[READ_MARK_OFFSET] = READ_MARK;
    header[REPLY_MARK_OFFSET] = marks.replyMark;
    writeMessagesAt(static_cast<uint64_t>(block - 1) * QWK_BLOCK, header, REPLY_MARK_OFFSET + 1);
}

bool isBlankLine(const char* line) {
    return line[std::strspn(line, " ")] == '\0';
}

}  // namespace

void freeMessageLines() { messageLines().lineCount = 0; }

void trimBlankLines() {
    MessageLines& lines = messageLines();
    while (lines.lineCount > 1 && isBlankLine(lines.lines[lines.lineCount - 1])) --lines.lineCount;
}

bool writeHeaderByte(uint32_t block, int offset, uint8_t value) { return writeByteAt(block, offset, value); }

void loadMessageLines(int position) {
    freeMessageLines();
    MessageIndex& index = messageIndex();
    MessageEntry& entry = index.entries[position];
    uint8_t bytes[TEXT_READ_LIMIT];
    size_t headerBytes = readMessage(entry, bytes);
    trimBlankLines();
    writeReadMarks(entry.block, entry.header, bytes, headerBytes);
    entry.header.readMark = READ_MARK;
    index.gotoLines[position][GOTO_READ_COLUMN] = '*';
}

bool isQuotedLine(const char* line) {
    size_t length = std::strlen(line);
    for (size_t i = 1; i <= 3 && i < length; ++i)
        if (line[i] == '>') return true;
    if (length == 0) return false;
    uint8_t first = static_cast<uint8_t>(line[0]);
    return first == 179 || first == 213 || first == 212;
}
