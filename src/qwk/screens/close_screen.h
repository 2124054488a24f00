// The close of a packet as the user sees it: a progress window for each
// step that takes a while, and a box for what could not be done.
#pragma once

#include "qwk/close_packet.h"
#include "qwk/screens/progress_window.h"

namespace brindlex {

// close_screen.cpp
// The close's windows and boxes, the progress window of the step that
// runs kept in shown.
CloseView closeView(ProgressWindow& shown);
// The close step with the packet's windows and boxes.
CloseOutcome closePacketOnScreen(CloseMode mode);
// File "Close".
void runCloseCommand();

}  // namespace brindlex
