// The status window on the open packet: opened by the packet open, the
// text conversion and the File menu, filled with the packet's facts.
#pragma once

#include <string>

#include "ui/dialog.h"

namespace brindlex {

// packet_status.cpp
// The windows of the packet's own steps: no frame, a shadow, black on
// light gray, the title as a bar in black on white.
TextWindow packetWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* title,
                        const char* text = nullptr);
// A line centred between the columns of such a window (its frame columns
// left and right), the rest of its width blanked, black on light gray.
void putCentredLine(const char* text, int row, int left, int right);
// Opens the "Status on Mail Packet" window (columns 11-69, rows 5-15). The
// caller closes it with closeStatusWindow.
bool openStatusWindow(TextWindow& window);
// Confines writing to the region (left,top)-(right,bottom) in black on
// light gray.
void setStatusRegion(int left, int top, int right, int bottom);
// Waits for a key, gives the console its whole screen back, restores what
// the window covered and shows the mouse pointer.
void closeStatusWindow(TextWindow& window);
// Prints the packet's facts into the open status window; does not wait.
void showPacketStatus();
// A reason for such a box in at most two lines of 56 characters, broken
// between words ("\n\r" between the lines).
std::string noticeReason(const std::string& reason);
// File "Qwk Packet Status": the status window with the facts, or the
// notice that no packet is open, until a key.
void runPacketStatusCommand();

}  // namespace brindlex
