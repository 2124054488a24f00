// What the reader fuzz programs share: a packet of one listed conference,
// read through the reader's index with the lines of every message in it.
#pragma once

#include <cstdint>
#include <cstring>

#include "qwk/member_file.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/screens/session_access.h"

namespace brindlex {

inline void readOneConference(int number, uint32_t messageCount) {
    // The members were written anew for this input, as an open unpacks them.
    releaseMessagesFile(packetModel().files);
    forgetPacketMessages(packetModel().files);
    OpenPacket& packet = openPacketState();
    std::memset(&packet.info, 0, sizeof packet.info);
    packet.info.conferenceCount = 1;
    packet.info.packetOpen = true;
    packet.conferences = {{number, messageCount, "FUZZ"}};
    loadConferenceIndex(packetSession(), 0);
    for (int position = 0; position < messagesIndexed(messageIndex()); ++position) {
        gotoLine(packetSession(), position);
        loadMessageLines(packetSession(), position);
        freeMessageLines(messageLines());
    }
    freeConferenceIndex(messageIndex());
}

}  // namespace brindlex
