// The messages of the conference being read, and the text of the message
// on the reader screen split into lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "qwk/formats.h"
#include "qwk/kludge_lines.h"
#include "qwk/packet.h"

namespace brindlex {

struct Session;

// A position in the index that names no message.
constexpr int NO_MESSAGE = -1;

// A message of the conference being read: its position in the index and
// the table position of its conference.
struct MessageRef {
    int position;  // NO_MESSAGE: none
    int conference;
};
// A reference to no message.
constexpr MessageRef NO_MESSAGE_REF{NO_MESSAGE, 0};
constexpr int MESSAGE_LINE_WIDTH = 80;
constexpr int GOTO_LINE_WIDTH = 67;
constexpr int STATUS_LABEL_BYTES = 16;

// Columns of the Go To line that carry marks.
constexpr int GOTO_READ_COLUMN = 0;
constexpr int GOTO_REPLIED_COLUMN = 64;
constexpr int GOTO_DELETED_COLUMN = 65;

// A message of the index: where its header is and the three header bytes
// the reader changes. The rest of the header stays in MESSAGES.DAT and is
// read when it is needed (messageHeader), so a conference costs eight
// bytes a message however many it has.
struct MessageEntry {
    uint32_t block;     // 1-based header block number
    char status;        // as read, then in its read form once shown
    uint8_t readMark;   // READ_MARK once shown
    uint8_t replyMark;  // this program's reply and deletion marks
};

// The messages of the conference being read, in the order of its index
// file (or of MESSAGES.DAT for a conference without one): position p is
// shown to the user as message p + 1.
struct MessageIndex {
    int32_t conference = -1;  // table position of the conference loaded; -1 when none
    std::vector<MessageEntry> entries;
};

// The number of messages in the index, as the reader counts them.
inline int messagesIndexed(const MessageIndex& index) { return static_cast<int>(index.entries.size()); }

// Where a line of the message lies in MessageLines::text.
struct LineSpan {
    uint32_t start;
    uint32_t length;  // at most MESSAGE_LINE_WIDTH, up to a NUL byte
};

// The text of the message on the reader screen, every line of it: the
// lines' bytes back to back in one string, so a message costs one
// allocation however many lines it has. The kludge lines at its top are
// left out and their fields kept, for the header and the reply.
struct MessageLines {
    QwkHeader header;  // the message's header block, with the status and marks the index holds
    int32_t lineCount;
    std::string text;
    std::vector<LineSpan> spans;
    KludgeFields kludges;
    bool utf8;  // the message's text is UTF-8 (shown in code page 437)
};

// Line i (0-based, below lineCount) of the message lines.
inline std::string_view messageLine(const MessageLines& lines, int i) {
    const LineSpan& span = lines.spans[static_cast<size_t>(i)];
    return std::string_view(lines.text).substr(span.start, span.length);
}

// message_index.cpp
// How the packet model gives a message: loadConferenceIndex(table position)
// fills the session's message index with every message of that conference;
// for each position below messagesIndexed(index), messageHeader() is the
// whole header and loadMessageLines() the text (which also marks the
// message read, as the reader shows it). Nothing of a message but its
// MessageEntry stays in memory between these calls.
//
// The header of the message at this position, read from MESSAGES.DAT, with
// the status and marks the index holds; blanks where it cannot be read.
QwkHeader messageHeader(Session& session, int position);
// The header of the answered message; none for a reference to none.
std::optional<QwkHeader> answeredHeader(Session& session, MessageRef answered);
// Replaces the index by the messages of the conference at this table
// position (the personal slot included). Records that do not lead to a
// complete, plausible header block in MESSAGES.DAT are left out, so a
// broken index never makes the reader write into the text of a message.
void loadConferenceIndex(Session& session, int position);
void freeConferenceIndex(MessageIndex& index);
// Writes the status label the message had before this showing (15
// characters and a NUL) and turns the in-memory status into its read form.
void markShown(MessageIndex& index, int position, char* label);
// The message's line of the Go To list, made from its header when it is
// drawn: number, From, Subject and date, with the read, replied and
// deleted marks. A number of more than four digits moves the rest right.
std::string gotoLine(Session& session, int position);

// message_lines.cpp
// Fills the lines with the message's header and text, read in one go where
// the message is not long, and writes its status and read mark into
// MESSAGES.DAT (silently skipped when the file is read-only).
void loadMessageLines(Session& session, int position);
void trimBlankLines(MessageLines& lines);
void freeMessageLines(MessageLines& lines);
// The message's text in UTF-8, for a quote that keeps its characters: the
// lines as loadMessageLines cuts them (80 characters, trailing blank lines
// dropped), nothing written.
std::vector<std::string> messageUtf8Lines(Session& session, int position);
// The header bytes the reader writes back into MESSAGES.DAT.
constexpr int STATUS_OFFSET = 0;
constexpr int READ_MARK_OFFSET = 125;
constexpr int REPLY_MARK_OFFSET = 126;
// Writes one byte of the message's header block in MESSAGES.DAT; false when
// the file cannot be opened for writing. The three offsets above only.
bool writeHeaderByte(Session& session, uint32_t block, int offset, uint8_t value);
// A quoted line: a '>' among its second to fourth characters, or a line
// that begins with a frame character of a quoted box.
bool isQuotedLine(std::string_view line);

}  // namespace brindlex
