// The packet model: the records of the open packet that every layer above
// reads, kept together for the whole run. openPacketState(), messageIndex()
// and messageLines() are its parts.
#pragma once

#include "qwk/message_index.h"
#include "qwk/packet.h"

struct PacketModel {
    OpenPacket packet;   // the facts, the conference table and its list lines
    MessageIndex index;  // the messages of the conference being read
    MessageLines lines;  // the text of the message on the reader screen
};

// packet_model.cpp
PacketModel& packetModel();
