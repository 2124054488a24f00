// Opening a packet, step by step: the list of packets in the download
// area, unpacking one into the work directory, reading CONTROL.DAT and the
// indexes into the packet facts and the conference table, and continuing
// the reply packet the board's last one left. openPacket runs the steps in
// their order; the packet's screens hand it a view that shows each.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "qwk/archiver.h"
#include "qwk/close_packet.h"
#include "qwk/control_file.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"
#include "qwk/session.h"

namespace brindlex {

constexpr int PACKET_LIST_ITEM_CHARS = 14;

enum OpenResult : int16_t {
    OPEN_OK = 0,
    OPEN_NO_WORK_DIR = 1,       // the work directory cannot be created
    OPEN_NO_CONTROL = 2,        // CONTROL.DAT missing after unpacking
    OPEN_BAD_CONFERENCES = 3,   // a conference number line without a name line
    OPEN_REPLIES_KEPT = 4,      // replies still in the work directory could not be saved
    OPEN_FOREIGN_WORK_DIR = 5,  // the work directory holds files that are not the program's
    OPEN_NAME_TOO_LONG = 6,     // the packet's name or directory does not fit the packet facts
};

// What became of the reply packet a new one would replace.
struct ReplyOffer {
    bool appendAsked;           // the user chose to append new replies to it
    bool appended;              // and its replies are in the work directory
    ArchiveResult appendFailure;  // why it could not be continued, when asked
    ReplyAside aside;           // where it was kept when not continued
    bool carried;               // kept aside, its replies go into the new one all the same
};

enum OpenProblemKind : int16_t {
    OPEN_NAME_NOT_KEPT,          // the name is too long to be kept for the update
    OPEN_MESSAGES_NOT_UNPACKED,  // reason: the archiver's
    OPEN_NO_BOARD_ID,            // no reply packet can be made for the packet
};

// What an open shows while it runs; a member left empty shows nothing (and
// a question left empty is answered no).
struct OpenView {
    CloseView close;  // the full close of what the work directory still holds
    std::function<void(const std::string& workDir)> foreignWorkDir;
    // The status window of the open, naming the packet; false when it
    // cannot be shown, and the open does not go on.
    std::function<bool(const std::string& name)> statusShows;
    // Why the open stops; why, when not null, is the archiver's result.
    std::function<void(OpenResult failure, const ArchiveResult* why)> statusFails;
    std::function<void()> statusClears;  // the packet is read; what follows starts afresh
    std::function<bool()> appendToReplyPacket;
    std::function<void(const ReplyOffer& offer)> replyPacketTold;
    std::function<void()> statusTells;   // the packet's facts
    std::function<void()> statusCloses;
    // MESSAGES.DAT unpacks in the background from unpackStarts until the
    // open waits for it (waitsForMessages), or unpackAbandoned.
    std::function<void()> unpackStarts;
    std::function<void()> unpackAbandoned;
    std::function<ArchiveResult()> waitsForMessages;
    std::function<void(OpenProblemKind problem, const std::string& reason)> problem;
};

// The packets of the download area: full names, and the pick list items
// (the names filled with blanks, or cut, to 14 characters).
struct PacketList {
    std::vector<std::string> names;
    std::vector<std::string> items;
};

// open_order.cpp
// Opens the packet at path (absolute) in the session's work directory: the
// full close of what that directory still holds, the unpacking, the packet
// facts and the conference table, the reply packet a new one would
// replace, and MESSAGES.DAT complete. With OPEN_OK the packet is open, and
// the packet's own directory takes its update.
OpenResult openPacket(Session& session, const std::string& path, const OpenView& view);

// open_packet.cpp
// The regular files of directory (a path ending in '/') whose extension is
// extension (without regard to case), sorted by name.
void buildPacketList(const std::string& directory, const char* extension, PacketList& list);
// Reply files and the reply packet are named after the board id: a packet
// without a usable one can be read, but nothing written to it could ever
// reach the board.
bool hasUsableBoardId(const PacketInfo& info);
// Unpacks the packet into the session's work directory, with the last
// packet's facts reset and any reply files a board could not have sent
// removed. MESSAGES.DAT may still be unpacking then. False, with the
// archiver's result in unpacked, when CONTROL.DAT cannot be there.
bool unpackIntoWorkDir(Session& session, const std::string& packetPath, ArchiveResult& unpacked);
struct MessageSources;  // conference_table.cpp, below
// CONTROL.DAT and the message sources into the facts and the conference
// table, keeping the conferences of the session's scope; with OPEN_OK the
// packet is open under name, from directory.
OpenResult readPacket(Session& session, const std::string& directory, const std::string& name,
                      MessageSources& sources);
// A failed open: nothing of the packet stays in the work directory.
void abandonOpen(Session& session);
// The reply packet in the reply area a new one would replace; empty when
// there is none, or the packet names no usable board id.
std::string replyPacketToOffer(const Session& session);
// Moves bbsId.MSG, bbsId.SDR and the replies' HEADERS.DAT of the old reply
// packet into the work directory under the names the composer uses;
// nothing else of it. A failed move takes back what was moved, so the new
// reply packet holds none of the old one's replies twice.
ArchiveResult continueReplyPacket(const Session& session, const std::string& replyPacket);

// conference_table.cpp
// Where the open finds each conference's messages: the index files of the
// work directory, and the counts of the walk through MESSAGES.DAT once it
// has been made.
struct MessageSources {
    IndexMembers indexes;
    bool walked = false;
    bool walkWanted = false;  // a conference of the table, or one left out, has no index file
    std::map<int, uint32_t> walkedCounts;
};
// The index files of the work directory.
MessageSources findMessageSources(const std::string& workDir);
// The counts of the walk through MESSAGES.DAT, waiting for its unpacking.
void walkMessages(Session& session, MessageSources& sources);
// CONTROL.DAT into the packet facts and the conference table, with every
// conference's message count and list line, and the personal entry; under
// SCOPE_YOUR_CONFERENCES only the conferences with mail or an index file.
ControlStatus buildConferenceTable(Session& session, MessageSources& sources);
// Once MESSAGES.DAT is complete: when a conference has no index file, the
// walk gives its count, and the table is built again with it.
void completeConferenceTable(Session& session, MessageSources& sources);
// Index records of a conference: the personal index when the argument is
// a non-zero personalSlot, else the index of that conference number.
uint32_t countIndexRecords(const Session& session, int tableIndexOrNumber);

}  // namespace brindlex
