#include "qwk/packet.h"

OpenPacket& openPacketState() {
    static OpenPacket packet;
    return packet;
}
