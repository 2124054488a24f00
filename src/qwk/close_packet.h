// Carrying the user's work out of the work directory: the reply packet
// from bbsId.MSG and bbsId.SDR, MESSAGES.DAT with its marks back into the
// packet file, and at a full close the emptying of the work directory.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "qwk/reply_aside.h"
#include "qwk/session.h"

namespace brindlex {

enum CloseMode : int16_t {
    CLOSE_FULL = 0,          // replies, deletion record, packet update, emptying, release
    CLOSE_UPDATE = 1,        // replies, deletion record, packet update
    CLOSE_SAVE_REPLIES = 2,  // replies, deletion record
};

enum CloseOutcome : int16_t {
    CLOSE_DONE = 1,
    // The reply packet could not be written: the view has been told, the
    // replies stay in the work directory and a full close leaves the packet
    // open.
    CLOSE_REPLIES_KEPT = 0,
};

// The steps of a close that take a while.
enum CloseStep : int16_t { CLOSE_SAVING_REPLIES, CLOSE_SAVING_DELETIONS, CLOSE_UPDATING_PACKET };

enum CloseProblemKind : int16_t {
    CLOSE_REPLIES_NOT_SAVED,    // name: the board id; reason: the archiver's
    CLOSE_PACKET_NOT_UPDATED,   // name: the packet; reason: the archiver's
    CLOSE_LEFTOVERS_NOT_SAVED,  // name: the board id; aside: why its old reply packet stays
    CLOSE_LEFTOVERS_RECOVERED,  // name: the reply packet; aside: where its old one went
};

// What the user is to be told; the replies of a run that ended abnormally
// count too, saved or not.
struct CloseProblem {
    CloseProblemKind kind;
    std::string name;
    std::string reason;
    ReplyAside aside;
};

// What a close shows while it runs; a member left empty shows nothing.
struct CloseView {
    std::function<void(CloseMode mode, CloseStep step)> stepBegins;
    std::function<void()> stepEnds;
    std::function<void(const CloseProblem& problem)> problem;
};

// close_packet.cpp
// May be called with no packet open: a full close then packs reply files
// left in the work directory by a run that ended abnormally into their
// reply packets before it empties the directory.
CloseOutcome closePacket(Session& session, CloseMode mode, const CloseView& view);
// Deletes every file of the work directory (when it is the program's own),
// MESSAGES.DAT let go of first; the directory itself stays.
void emptyWorkDirectory(PacketFiles& files, const std::string& workDir);
// The conference table, its lines and the reader's message index
// released; the packet forgotten.
void releasePacket(PacketModel& model);

}  // namespace brindlex
