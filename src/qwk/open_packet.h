// Opening a packet, step by step: the list of packets in the download
// area, unpacking one into the work directory, reading CONTROL.DAT and the
// indexes into the packet facts and the conference table, and continuing
// the reply packet the board's last one left. The packet's screens run the
// steps and show what each returns.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qwk/archiver.h"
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
};

// The packets of the download area: full names, and the pick list items
// (the names filled with blanks, or cut, to 14 characters).
struct PacketList {
    std::vector<std::string> names;
    std::vector<std::string> items;
};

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
