// The close of a packet as the user sees it: a progress window for each
// step that takes a while, and a box for what could not be done.
#pragma once

#include "qwk/close_packet.h"

namespace brindlex {

// close_screen.cpp
// The close step with the packet's windows and boxes.
CloseOutcome closePacketOnScreen(CloseMode mode);
// File "Close".
void runCloseCommand();

}  // namespace brindlex
