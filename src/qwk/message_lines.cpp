#include "qwk/message_index.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "qwk/formats.h"
#include "qwk/long_fields.h"
#include "qwk/member_file.h"
#include "qwk/message_body.h"
#include "qwk/message_text.h"
#include "qwk/packet_messages.h"
#include "qwk/session.h"

namespace brindlex {

namespace {

bool holdsNul(const std::string& text) { return std::memchr(text.data(), '\0', text.size()) != nullptr; }

// A line of text into spans of at most 80 characters, cut hard; a NUL
// byte ends what each span shows (nuls: the text holds one somewhere).
// An empty line is one empty span.
void addLine(MessageLines& lines, size_t start, size_t length, bool nuls) {
    size_t at = 0;
    do {
        size_t piece = std::min(length - at, static_cast<size_t>(MESSAGE_LINE_WIDTH));
        const void* nul = nuls ? std::memchr(lines.text.data() + start + at, '\0', piece) : nullptr;
        size_t shown = nul ? static_cast<size_t>(static_cast<const char*>(nul) - (lines.text.data() + start + at)) : piece;
        lines.spans.push_back({static_cast<uint32_t>(start + at), static_cast<uint32_t>(shown)});
        at += piece;
    } while (at < length);
}

// A body that reads right byte for byte: its lines are spans of the bytes
// as read, ended by 0xE3, or by a line feed (a carriage return before it
// dropped) in a body that holds no 0xE3.
void spanClassicLines(MessageLines& lines) {
    const bool nuls = holdsNul(lines.text);
    forEachCp437Line(lines.text, [&](size_t at, size_t length) { addLine(lines, at, length, nuls); });
}

// A body that must be decoded (UTF-8, or kludge lines at its top): its
// decoded lines back to back.
void decodeLines(MessageLines& lines, BodyCharset marked) {
    MessageText decoded = decodeMessageText(lines.text, marked);
    lines.text.clear();
    for (const std::string& line : decoded.lines) lines.text += line;
    const bool nuls = holdsNul(lines.text);
    size_t start = 0;
    for (const std::string& line : decoded.lines) {
        addLine(lines, start, line.size(), nuls);
        start += line.size();
    }
    lines.kludges = std::move(decoded.kludges);
    lines.utf8 = decoded.utf8;
}

bool writeByteAt(Session& session, uint32_t block, int offset, uint8_t value) {
    if (block < 1) return false;
    if (offset != STATUS_OFFSET && offset != READ_MARK_OFFSET && offset != REPLY_MARK_OFFSET) return false;
    return writeMessagesAt(session, static_cast<uint64_t>(block - 1) * QWK_BLOCK + offset, &value, 1);
}

// The status, the read mark and the reply mark into the header block; the
// file is touched only where it does not hold them already, in one write of
// the bytes up to them (those between as they were just read). The reply
// mark goes with them so that a board's number in byte 126 of a message
// never shown before is not read back as a mark.
void writeReadMarks(Session& session, const MessageEntry& entry, uint8_t* header, size_t headerBytes) {
    const uint8_t status = static_cast<uint8_t>(entry.status);
    if (headerBytes < REPLY_MARK_OFFSET + 1) {
        writeByteAt(session, entry.block, STATUS_OFFSET, status);
        writeByteAt(session, entry.block, READ_MARK_OFFSET, READ_MARK);
        writeByteAt(session, entry.block, REPLY_MARK_OFFSET, entry.replyMark);
        return;
    }
    bool changes = header[STATUS_OFFSET] != status || header[READ_MARK_OFFSET] != READ_MARK ||
                   header[REPLY_MARK_OFFSET] != entry.replyMark;
    if (!changes) return;
    header[STATUS_OFFSET] = status;
    header[READ_MARK_OFFSET] = READ_MARK;
    header[REPLY_MARK_OFFSET] = entry.replyMark;
    writeMessagesAt(session, static_cast<uint64_t>(entry.block - 1) * QWK_BLOCK, header, REPLY_MARK_OFFSET + 1);
}

bool isBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

void freeMessageLines(MessageLines& lines) {
    lines.lineCount = 0;
    lines.text.clear();
    lines.spans.clear();
    lines.kludges = KludgeFields{};
    lines.utf8 = false;
}

void trimBlankLines(MessageLines& lines) {
    while (lines.lineCount > 1 && isBlankLine(messageLine(lines, lines.lineCount - 1))) --lines.lineCount;
    lines.spans.resize(static_cast<size_t>(lines.lineCount));
}

bool writeHeaderByte(Session& session, uint32_t block, int offset, uint8_t value) {
    return writeByteAt(session, block, offset, value);
}

void loadMessageLines(Session& session, int position) {
    MessageLines& lines = session.model.lines;
    freeMessageLines(lines);
    MessageEntry& entry = session.model.index.entries[static_cast<size_t>(position)];
    // The header block as it stands in the file, then the text it claims.
    const uint64_t at = static_cast<uint64_t>(entry.block - 1) * QWK_BLOCK;
    QwkHeader header;
    const size_t headerBytes = readMessagesAhead(session, at, &header, QWK_BLOCK);
    if (headerBytes == QWK_BLOCK) {
        const size_t textBytes =
            static_cast<size_t>(textBlocksInFile(header, entry.block, messagesLength(session)) * QWK_BLOCK);
        lines.text.resize(textBytes);
        lines.text.resize(readMessagesAhead(session, at + QWK_BLOCK, lines.text.data(), textBytes));
    }
    BodyCharset marked = sectionCharset(headerSectionOf(session, entry.block));
    if (needsDecoding(lines.text, marked)) decodeLines(lines, marked);
    else spanClassicLines(lines);
    lines.lineCount = static_cast<int32_t>(lines.spans.size());
    trimBlankLines(lines);
    writeReadMarks(session, entry, reinterpret_cast<uint8_t*>(&header), headerBytes);
    entry.readMark = READ_MARK;
    if (headerBytes < QWK_BLOCK) std::memset(&header, ' ', sizeof header);
    header.status = entry.status;
    header.readMark = entry.readMark;
    header.replyMark = entry.replyMark;
    lines.header = header;
}

std::vector<std::string> messageUtf8Lines(Session& session, int position) {
    const MessageEntry& entry = session.model.index.entries[static_cast<size_t>(position)];
    const QwkHeader header = messageHeader(session, position);
    uint64_t blocks = textBlocksInFile(header, entry.block, messagesLength(session));
    std::string body = readMessageBody(session, header, entry.block, static_cast<size_t>(blocks * QWK_BLOCK));
    std::vector<std::string> lines;
    for (const std::string& line : decodeUtf8Lines(body, sectionCharset(headerSectionOf(session, entry.block)))) {
        size_t at = 0;
        do {
            // A piece of the line's first 80 characters, continuation bytes not counted.
            size_t end = at;
            for (int cells = 0; end < line.size() && cells < MESSAGE_LINE_WIDTH; ++cells) {
                ++end;
                while (end < line.size() && (static_cast<uint8_t>(line[end]) & 0xC0) == 0x80) ++end;
            }
            lines.push_back(line.substr(at, end - at));
            at = end;
        } while (at < line.size());
    }
    while (lines.size() > 1 && lines.back().find_first_not_of(' ') == std::string::npos) lines.pop_back();
    return lines;
}

bool isQuotedLine(std::string_view line) {
    for (size_t i = 1; i <= 3 && i < line.size(); ++i)
        if (line[i] == '>') return true;
    if (line.empty()) return false;
    uint8_t first = static_cast<uint8_t>(line[0]);
    return first == 179 || first == 213 || first == 212;
}

}  // namespace brindlex
