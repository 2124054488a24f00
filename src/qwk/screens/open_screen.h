// File "Open" as the user sees it: the "QWK Files" list, and the open of a
// packet in the status window, with the reply packet question, the
// packet's facts and the notices that follow.
#pragma once

#include <string>

#include "qwk/open_packet.h"

namespace brindlex {

// open_screen.cpp
// The open step for the packet at path (absolute), with the status window,
// the questions and the boxes; its own directory takes the update.
OpenResult openPacketOnScreen(const std::string& path);
// The same for the packet of that name in the download area.
OpenResult openDownloadedPacket(const std::string& name);
// File "Open": the pick list, the full close of the open packet, and the
// open of the chosen one.
void runOpenCommand();

}  // namespace brindlex
