#include "qwk/packet.h"

int listedConferenceSlot(const OpenPacket& packet, uint16_t number) {
    for (int slot = 0; slot < packet.info.conferenceCount; ++slot)
        if (packet.conferences[slot].number == number) return slot;
    return -1;
}

std::string boardLines(const PacketInfo& info) {
    std::string text;
    text += std::string("        BBS Name: ") + info.bbsName + "\n";
    text += std::string("    BBS Location: ") + info.bbsLocation + "\n";
    text += std::string("BBS Phone Number: ") + info.bbsPhone + "\n";
    text += std::string("     Packet Date: ") + info.packetDate + "\n";
    text += std::string("     Packet Time: ") + info.packetTime + "\n";
    return text;
}
