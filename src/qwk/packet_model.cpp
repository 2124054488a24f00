/*
 * Holds the one packet model of the process, made at the first call, and gives references to its
 * parts.
 */
#include "qwk/packet_model.h"

namespace brindlex {

PacketModel& packetModel() {
    static PacketModel model = {{}, {0, -1, {}}, {}, {}, {}, {}};
    return model;
}

OpenPacket& openPacketState() { return packetModel().packet; }
MessageIndex& messageIndex() { return packetModel().index; }
MessageLines& messageLines() { return packetModel().lines; }

}  // namespace brindlex
