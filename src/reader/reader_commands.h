// The reader's command loop for the message on the screen: paging, moves
// to other messages, Go To and the jumps, export, the formatted-reply
// switches, the deletion toggle and the two update keys.
#pragma once

#include <cstdint>
#include <string>

#include "qwk/message_index.h"
#include "ui/events.h"

namespace brindlex {

// One request to the mail door to delete a message: 6 bytes, little-endian.
struct DeletionRecord {
    uint8_t bytes[6];  // conference number (2), message number (low 24 bits of 4)
};

constexpr const char* TEMP_DELETION_FILE = "TEMP.SDR";

// Where the reader goes once it leaves a message.
enum ReaderStep : int16_t {
    STEP_LEAVE,     // back to the conference list
    STEP_PREVIOUS,  // the message before it
    STEP_NEXT,      // the message after it
    STEP_JUMPED,    // the message's position already names the message to show
};

// reader_commands.cpp
// Owns the message, its lines loaded, until a command moves elsewhere.
ReaderStep readMessage(MessageRef& message);
// The Go To list; the 1-based position chosen, or 0.
int chooseMessage();
// What a left click on the reader screen asks for; 0 when nothing.
uint16_t translateClick(int row, int column, uint8_t shift, int position, int count);

// deletion.cpp
DeletionRecord makeDeletionRecord(uint16_t conferenceNumber, long messageNumber);
// The path of "<bbsId>.SDR" in the work directory; empty without a usable
// board id.
std::string deletionFileName();
// F8: adds or removes the message's deletion request.
void toggleDeletion(MessageRef message);
// Writes replyMark into MESSAGES.DAT and memory, and shows "Deleted" or
// blanks at row 2, column 71.
void setMessageFlag(MessageRef message, uint8_t flag);

}  // namespace brindlex
