// The whole open packet as one plain text file, MESSAGES.TXT, in the work
// directory, for the editor or for a copy elsewhere.
#pragma once

#include <cstdint>

namespace brindlex {

struct Session;

constexpr const char* TEXT_FILE_NAME = "MESSAGES.TXT";

enum ConvertOutcome : int16_t {
    CONVERT_DONE,              // written with at least one message
    CONVERT_NOT_CREATED,       // MESSAGES.TXT could not be opened for output
    CONVERT_NO_MESSAGES_FILE,  // MESSAGES.DAT could not be opened
    CONVERT_NO_COPYRIGHT,      // MESSAGES.DAT is shorter than its first block
    CONVERT_NO_HEADER,         // a message's header block is missing
    CONVERT_SHORT_TEXT,        // a message's text ends before its block count
    CONVERT_NOT_WRITTEN,       // MESSAGES.TXT could not be written whole
    CONVERT_NO_MESSAGES,       // the packet lists no message
};

struct ConvertResult {
    ConvertOutcome outcome;
    long publicMessages;   // messages whose header was read
    long privateMessages;
    int32_t conferenceSlot;  // CONVERT_NO_HEADER: the conference it was in
};

// Called with the number of messages written so far, before every 256th.
using ConvertProgress = void (*)(long messagesWritten);

// convert_text.cpp. Writes MESSAGES.TXT from the open packet; sets
// textConverted when it is done. MESSAGES.TXT is removed after a failure,
// except that what was written stays when MESSAGES.DAT could not be opened
// or a message's text was cut short.
ConvertResult convertPacketText(Session& session, ConvertProgress progress);

}  // namespace brindlex
