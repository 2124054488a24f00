// The packet model: the records of the open packet, kept together in the
// session for the whole run. The packet, the message index and the message
// lines are the parts every layer above reads; the packet's files only the
// packet code.
#pragma once

#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/packet_files.h"
#include "qwk/packet_links.h"
#include "qwk/packet_search.h"

namespace brindlex {

struct PacketModel {
    OpenPacket packet{};         // the facts, the conference table and its list lines
    MessageIndex index;          // the messages of the conference being read
    MessageLines lines{};        // the text of the message on the reader screen
    PacketFiles files;           // MESSAGES.DAT's unpacking, MESSAGES.DAT and HEADERS.DAT
    LastSearch search;           // the last Find: its text and the messages found
    ConferenceLinks links;       // the threads' links of one conference
};

}  // namespace brindlex
