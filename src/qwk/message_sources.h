// Where the messages of a conference are found: its index file, under
// whatever zero-padded name the board gave it, or, for a conference without
// one, a walk through the headers of MESSAGES.DAT. Both are pure functions
// over names and bytes; the work-directory helpers call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "qwk/formats.h"

namespace brindlex {

struct Session;

// index_names.cpp
// The conference an index member name stands for: decimal digits with any
// zero padding, then ".ndx" in any case ("7.ndx", "007.NDX", "0007.ndx");
// -1 for any other name and for numbers a header cannot hold (above 65535).
int indexNameConference(const std::string& name);
// Conference number to index member name.
using IndexMembers = std::map<int, std::string>;
// The index member of each conference among the names of a listing. When
// several names stand for one conference, the classic spelling ("007.ndx",
// "1000.ndx", in any case) wins, then the shorter name, then the first in
// byte order, so the choice never depends on the order of the listing.
IndexMembers findIndexMembers(const std::vector<std::string>& names);
// The index member of that conference in workDir; empty when it has none.
std::string conferenceIndexMember(const std::string& workDir, int number);

// message_walk.cpp
struct WalkedMessage {
    uint32_t block;       // 1-based number of the header block
    uint16_t conference;  // the header's conference field
};
// A block that can be a message header: the active flag of one, or a block
// count of blank-padded digits. Marks written into a block of text would
// damage the message, so nothing else is taken for a header.
bool looksLikeHeader(const QwkHeader& header);
// The blocks a message takes with its header: its block count, at least 1.
uint32_t messageSpan(const QwkHeader& header);
// The messages in the bytes of a MESSAGES.DAT, in file order: header after
// header from block 2, each next one after the blocks of the one before.
// The walk ends at the end of the bytes, at an incomplete header block or
// at a block that does not look like a header.
std::vector<WalkedMessage> walkMessageHeaders(const uint8_t* data, size_t size);
// The same walk over MESSAGES.DAT of the open packet, once any unpacking of
// it has finished: made on first use, read through a window of the file,
// and kept (eight bytes a message) until the packet is closed. Empty when
// the file cannot be read.
const std::vector<WalkedMessage>& packetWalk(Session& session);
// How many walked messages each conference has.
std::map<int, uint32_t> walkedCounts(const std::vector<WalkedMessage>& walk);

}  // namespace brindlex
