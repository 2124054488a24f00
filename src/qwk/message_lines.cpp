#include "qwk/message_index.h"

#include <algorithm>
#include <cstring>

#include "qwk/member_file.h"

namespace {

// Splits text bytes into lines: 0xE3 ends a line, and a line is cut hard
// after 80 characters.
struct LineSplitter {
    MessageLines& out;
    int complete = 0;
    int length = 0;

    bool full() const { return complete >= MAX_MESSAGE_LINES; }

    void endLine() {
        out.lines[complete][length] = '\0';
        ++complete;
        length = 0;
    }

    void take(uint8_t byte) {
        if (full()) return;
        if (byte == QWK_LINE_END) return endLine();
        if (length == MESSAGE_LINE_WIDTH) {
            endLine();
            if (full()) return;
        }
        out.lines[complete][length++] = static_cast<char>(byte);
    }

    int16_t finish() {
        if (!full() && length > 0) {
            out.lines[complete][length] = '\0';
            return static_cast<int16_t>(complete + 1);
        }
        return static_cast<int16_t>(complete);
    }
};

// The text blocks the header claims, but never more than the file holds.
uint64_t textBlocksOf(const MessageEntry& entry, uint64_t fileBytes) {
    long claimed = fieldNumber(entry.header.blockCount, sizeof entry.header.blockCount) - 1;
    uint64_t available = fileBytes / QWK_BLOCK;
    if (claimed <= 0 || available <= entry.block) return 0;
    return std::min<uint64_t>(static_cast<uint64_t>(claimed), available - entry.block);
}

// The header block and as much text as the line table can hold, read at
// once: at most 81 bytes make a line.
constexpr size_t TEXT_READ_LIMIT = (MAX_MESSAGE_LINES * (MESSAGE_LINE_WIDTH + 1) / QWK_BLOCK + 2) * QWK_BLOCK;

// The message's header block as it stands in the file and its text split
// into lines; how many bytes of the header block were read.
size_t readMessage(const MessageEntry& entry, uint8_t* bytes) {
    MessageLines& lines = messageLines();
    LineSplitter splitter{lines};
    uint64_t blocks = textBlocksOf(entry, messagesLength());
    size_t wanted = static_cast<size_t>(std::min<uint64_t>((blocks + 1) * QWK_BLOCK, TEXT_READ_LIMIT));
    size_t got = entry.block < 1 ? 0 : readMessagesAt(static_cast<uint64_t>(entry.block - 1) * QWK_BLOCK, bytes, wanted);
    for (size_t k = static_cast<size_t>(QWK_BLOCK); k < got && !splitter.full(); ++k) splitter.take(bytes[k]);
    lines.lineCount = splitter.finish();
    return std::min(got, static_cast<size_t>(QWK_BLOCK));
}

bool writeByteAt(uint32_t block, int offset, uint8_t value) {
    if (block < 1) return false;
    if (offset != STATUS_OFFSET && offset != READ_MARK_OFFSET && offset != REPLY_MARK_OFFSET) return false;
    return writeMessagesAt(static_cast<uint64_t>(block - 1) * QWK_BLOCK + offset, &value, 1);
}

// The status and the read mark into the header block; the file is touched
// only where it does not hold them already, and in one write when both
// change (the bytes between them as they were just read).
void writeReadMarks(uint32_t block, uint8_t status, uint8_t* header, size_t headerBytes) {
    if (headerBytes < READ_MARK_OFFSET + 1) {
        writeByteAt(block, STATUS_OFFSET, status);
        writeByteAt(block, READ_MARK_OFFSET, READ_MARK);
        return;
    }
    bool statusChanges = header[STATUS_OFFSET] != status;
    bool markChanges = header[READ_MARK_OFFSET] != READ_MARK;
    header[STATUS_OFFSET] = status;
    header[READ_MARK_OFFSET] = READ_MARK;
    uint64_t at = static_cast<uint64_t>(block - 1) * QWK_BLOCK;
    if (statusChanges && markChanges) writeMessagesAt(at, header, READ_MARK_OFFSET + 1);
    else if (statusChanges) writeByteAt(block, STATUS_OFFSET, status);
    else if (markChanges) writeByteAt(block, READ_MARK_OFFSET, READ_MARK);
}

bool isBlankLine(const char* line) {
    return line[std::strspn(line, " ")] == '\0';
}

}  // namespace

MessageLines& messageLines() {
    static MessageLines lines;
    return lines;
}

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
    static uint8_t bytes[TEXT_READ_LIMIT];
    size_t headerBytes = readMessage(entry, bytes);
    trimBlankLines();
    writeReadMarks(entry.block, static_cast<uint8_t>(entry.header.status), bytes, headerBytes);
    entry.header.readMark = READ_MARK;
    index.gotoLines[position][GOTO_READ_COLUMN] = '*';
}
