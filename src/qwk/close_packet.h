// Carrying the user's work out of the work directory: the reply packet
// from bbsId.MSG and bbsId.SDR, MESSAGES.DAT with its marks back into the
// packet file, and at a full close the emptying of the work directory.
#pragma once

enum CloseMode : int {
    CLOSE_FULL = 0,          // replies, deletion record, packet update, emptying, release
    CLOSE_UPDATE = 1,        // replies, deletion record, packet update
    CLOSE_SAVE_REPLIES = 2,  // replies, deletion record
};

enum CloseOutcome : int {
    CLOSE_DONE = 1,
    // The reply packet could not be written: the box has told the user, the
    // replies stay in the work directory and a full close leaves the packet
    // open.
    CLOSE_REPLIES_KEPT = 0,
};

// close_packet.cpp
// May be called with no packet open: a full close then packs reply files
// left in the work directory by a run that ended abnormally into their
// reply packets before it empties the directory.
int closePacket(int mode);
// Deletes every file of the work directory; the directory itself stays.
void emptyWorkDirectory();
// Back to the start-up directory; the conference table, its lines and the
// reader's message index released; the packet forgotten.
void releasePacket();
// File "Close".
void runCloseCommand();
