// The messages of the conference being read, and the text of the message
// on the reader screen split into lines.
#pragma once

#include <cstdint>

#include "qwk/formats.h"

constexpr int MAX_INDEX_MESSAGES = 400;
constexpr int MAX_MESSAGE_LINES = 451;
constexpr int MESSAGE_LINE_WIDTH = 80;
constexpr int GOTO_LINE_WIDTH = 67;

struct MessageEntry {
    QwkHeader header;  // as read from MESSAGES.DAT, then updated with the marks
    uint32_t block;    // 1-based header block number
};

struct MessageIndex {
    int16_t count;
    MessageEntry entries[MAX_INDEX_MESSAGES];
    char gotoLines[MAX_INDEX_MESSAGES][GOTO_LINE_WIDTH + 1];
};

struct MessageLines {
    int16_t lineCount;
    char lines[MAX_MESSAGE_LINES][MESSAGE_LINE_WIDTH + 1];
};

MessageIndex& messageIndex();
MessageLines& messageLines();
