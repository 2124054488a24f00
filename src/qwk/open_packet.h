// File "Open": the list of packets in the download area, and opening one:
// unpacking it into the work directory, reading CONTROL.DAT and the
// indexes into the packet facts and the conference table, offering to
// continue a reply packet, and showing the status.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "qwk/control_file.h"
#include "qwk/message_sources.h"
#include "qwk/packet.h"

constexpr int PACKET_LIST_ITEM_CHARS = 14;

enum OpenResult : int {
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
    int16_t count;
    char names[MAX_PACKET_FILES][PACKET_NAME_BYTES];
    char items[MAX_PACKET_FILES][PACKET_LIST_ITEM_CHARS + 1];
};

// open_packet.cpp
// The regular files of directory whose extension is extension (without
// regard to case), sorted by name, at most MAX_PACKET_FILES of them.
void buildPacketList(const char* directory, const char* extension, PacketList& list);
// Opens the packet of that name in downloadArea; an OpenResult. The user
// has seen the outcome in the status window.
int openPacket(const char* name);
// The same for a packet in another directory (ending in '/'), which then
// takes the packet's update in place of downloadArea.
int openPacketIn(const std::string& directory, const char* name);
// workArea + workDirName; empty when workDirName is not a plain name (empty,
// "." or "..", or holding a '/').
std::string workDirectory();
// Reply files and the reply packet are named after the board id: a packet
// without a usable one can be read, but nothing written to it could ever
// reach the board.
bool hasUsableBoardId();
// File "Open": the pick list, the full close of the open packet, and the
// open of the chosen one.
void runOpenCommand();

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
MessageSources findMessageSources();
// The counts of the walk through MESSAGES.DAT, waiting for its unpacking.
void walkMessages(MessageSources& sources);
// CONTROL.DAT into the packet facts and the conference table, with every
// conference's message count and list line, and the personal entry.
ControlStatus buildConferenceTable(MessageSources& sources);
// Once MESSAGES.DAT is complete: when a conference has no index file, the
// walk gives its count, and the table is built again with it.
void completeConferenceTable(MessageSources& sources);
// Index records of a conference: the personal index when the argument is
// a non-zero personalSlot, else the index of that conference number.
uint16_t countIndexRecords(int tableIndexOrNumber);
