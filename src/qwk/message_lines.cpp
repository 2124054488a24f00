#include "qwk/message_index.h"

#include <algorithm>
#include <cstdio>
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
long textBlocksOf(const MessageEntry& entry, long fileBytes) {
    long claimed = fieldNumber(entry.header.blockCount, sizeof entry.header.blockCount) - 1;
    long available = fileBytes / QWK_BLOCK - static_cast<long>(entry.block);
    return std::max(0L, std::min(claimed, available));
}

void readText(FILE* messages, const MessageEntry& entry) {
    MessageLines& lines = messageLines();
    LineSplitter splitter{lines};
    long blocks = textBlocksOf(entry, fileLength(messages));
    if (blocks > 0 && std::fseek(messages, static_cast<long>(entry.block) * QWK_BLOCK, SEEK_SET) == 0) {
        uint8_t block[QWK_BLOCK];
        for (long k = 0; k < blocks && !splitter.full(); ++k) {
            if (std::fread(block, QWK_BLOCK, 1, messages) != 1) break;
            for (uint8_t byte : block) splitter.take(byte);
        }
    }
    lines.lineCount = splitter.finish();
}

bool writeByteAt(FILE* messages, uint32_t block, int offset, uint8_t value) {
    if (offset != STATUS_OFFSET && offset != READ_MARK_OFFSET && offset != REPLY_MARK_OFFSET) return false;
    long at = static_cast<long>(block - 1) * QWK_BLOCK + offset;
    if (std::fseek(messages, at, SEEK_SET) != 0) return false;
    return std::fputc(value, messages) != EOF;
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

bool writeHeaderByte(uint32_t block, int offset, uint8_t value) {
    FILE* messages = openMessagesFile("r+b");
    if (!messages) return false;
    bool written = writeByteAt(messages, block, offset, value);
    return std::fclose(messages) == 0 && written;
}

void loadMessageLines(int position) {
    freeMessageLines();
    MessageIndex& index = messageIndex();
    MessageEntry& entry = index.entries[position];
    // A read-only copy of the packet is still shown; only the marks are lost.
    FILE* messages = openMessagesFile("r+b");
    bool writable = messages != nullptr;
    if (!messages) messages = openMessagesFile("rb");
    if (messages) {
        readText(messages, entry);
        trimBlankLines();
        if (writable) {
            writeByteAt(messages, entry.block, STATUS_OFFSET, static_cast<uint8_t>(entry.header.status));
            writeByteAt(messages, entry.block, READ_MARK_OFFSET, READ_MARK);
        }
        std::fclose(messages);
    }
    entry.header.readMark = READ_MARK;
    index.gotoLines[position][GOTO_READ_COLUMN] = '*';
}
