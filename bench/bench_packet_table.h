// The packet table the benchmarks set up without opening a packet.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>

#include "fixture/fixture.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"

namespace brindlex {

// The table openPacket would build: the conferences in CONTROL.DAT order
// with the messages of each following each other in MESSAGES.DAT.
inline void fillPacketTable(const fixture::Packet& packet) {
    std::map<int, int> counts;
    for (const fixture::Message& message : packet.messages) ++counts[message.conference];
    OpenPacket& state = openPacketState();
    state = OpenPacket{};
    PacketInfo& info = state.info;
    std::snprintf(info.bbsName, sizeof info.bbsName, "%s", packet.bbsName.c_str());
    std::snprintf(info.bbsId, sizeof info.bbsId, "%s", packet.bbsId.c_str());
    info.declaredConferences = static_cast<int16_t>(packet.conferences.size());
    for (const fixture::Conference& conference : packet.conferences)
        state.conferences.push_back({conference.number, static_cast<uint32_t>(counts[conference.number]), conference.name});
    info.conferenceCount = static_cast<int32_t>(state.conferences.size());
    info.packetOpen = true;
}

}  // namespace brindlex
