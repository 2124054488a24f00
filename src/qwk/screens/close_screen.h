// The close of a packet as the user sees it: a progress window for each
// step that takes a while, and a box for what could not be done.
#pragma once

#include "qwk/close_packet.h"
#include "ui/dialog.h"
#include "ui/window.h"

namespace brindlex {

// The progress window of the close step that runs.
struct CloseProgress {
    TextWindow window;
    ConsolePlace place;
    bool opened;
};

// close_screen.cpp
// The close's windows and boxes, the progress window kept in shown.
CloseView closeView(CloseProgress& shown);
// The close step with the packet's windows and boxes.
CloseOutcome closePacketOnScreen(CloseMode mode);
// File "Close".
void runCloseCommand();

}  // namespace brindlex
