// The messages of the conference being read, and the text of the message
// on the reader screen split into lines.
#pragma once

#include <cstdint>

#include "qwk/formats.h"
#include "qwk/packet.h"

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
constexpr int MAX_MESSAGE_LINES = 451;
constexpr int MESSAGE_LINE_WIDTH = 80;
constexpr int GOTO_LINE_WIDTH = 67;
constexpr int STATUS_LABEL_BYTES = 16;

// Columns of the Go To line that carry marks.
constexpr int GOTO_READ_COLUMN = 0;
constexpr int GOTO_REPLIED_COLUMN = 64;
constexpr int GOTO_DELETED_COLUMN = 65;

struct MessageEntry {
    QwkHeader header;  // as read from MESSAGES.DAT, then updated with the marks
    uint32_t block;    // 1-based header block number
};

struct MessageIndex {
    int16_t count;
    int16_t conference;  // table position of the conference loaded; -1 when none
    MessageEntry entries[MAX_INDEX_MESSAGES];
    char gotoLines[MAX_INDEX_MESSAGES][GOTO_LINE_WIDTH + 1];
};

struct MessageLines {
    int16_t lineCount;
    char lines[MAX_MESSAGE_LINES][MESSAGE_LINE_WIDTH + 1];
};

// packet_model.cpp: their parts of the packet model.
MessageIndex& messageIndex();
MessageLines& messageLines();

// The header of the answered message; nullptr for a reference to none.
inline const QwkHeader* answeredHeader(MessageRef answered) {
    return answered.position < 0 ? nullptr : &messageIndex().entries[answered.position].header;
}

// message_index.cpp
// Replaces the index by the messages of the conference at this table
// position (the personal slot included). Records that do not lead to a
// complete, plausible header block in MESSAGES.DAT are left out, so a
// broken index never makes the reader write into the text of a message.
void loadConferenceIndex(int position);
void freeConferenceIndex();
// Writes the status label the message had before this showing (15
// characters and a NUL) and turns the in-memory status into its read form.
void markShown(int position, char* label);
// Sets the 'r' and 'd' columns of the message's Go To line from its
// replyMark; the composer calls it after marking a message replied.
void refreshGotoMarks(int position);

// message_lines.cpp
// Fills the lines with the message's text and writes its status and read
// mark into MESSAGES.DAT (silently skipped when the file is read-only).
void loadMessageLines(int position);
void trimBlankLines();
void freeMessageLines();
// The header bytes the reader writes back into MESSAGES.DAT.
constexpr int STATUS_OFFSET = 0;
constexpr int READ_MARK_OFFSET = 125;
constexpr int REPLY_MARK_OFFSET = 126;
// Writes one byte of the message's header block in MESSAGES.DAT; false when
// the file cannot be opened for writing. The three offsets above only.
bool writeHeaderByte(uint32_t block, int offset, uint8_t value);
// A quoted line: a '>' among its second to fourth characters, or a line
// that begins with a frame character of a quoted box.
bool isQuotedLine(const char* line);
