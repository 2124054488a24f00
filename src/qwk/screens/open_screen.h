// File "Open" as the user sees it: the "QWK Files" list, and the open of a
// packet in the status window, with the reply packet question, the
// packet's facts and the notices that follow.
#pragma once

#include <string>

#include "qwk/open_packet.h"

namespace brindlex {

// open_screen.cpp
// Opens the packet of that name in downloadArea. The user has seen the
// outcome in the status window.
OpenResult openPacket(const char* name);
// The same for a packet in another directory (ending in '/'), which then
// takes the packet's update in place of downloadArea.
OpenResult openPacketIn(const std::string& directory, const char* name);
// File "Open": the pick list, the full close of the open packet, and the
// open of the chosen one.
void runOpenCommand();

}  // namespace brindlex
