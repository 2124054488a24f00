/*
 * Draws the status window on the mail packet and the texts that go into it. The window is opened
 * first, then writing is confined to a region inside it, then the facts are printed from the
 * session's packet, and closeStatusWindow waits for a key and undoes both. The packet open makes
 * these calls one by one as its steps proceed, while the File menu command runs them in one go.
 */
#include "qwk/screens/packet_status.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/screen.h"

namespace brindlex {

namespace {

TextWindow statusWindow(const char* text) { return packetWindow(11, 5, 69, 15, "Status on Mail Packet", text); }

}  // namespace

TextWindow packetWindow(int16_t left, int16_t top, int16_t right, int16_t bottom, const char* title, const char* text) {
    const ColorScheme& colors = colorScheme();
    return dialogWindow({left, top, right, bottom, colors.black, colors.lightGray, -1, title, colors.blackOnWhite, text});
}

// With left 11 and right 69 the line is 57 wide; a text of 10 gets 47 / 2 = 23 blanks before it
// and 24 after. A text longer than the width is cut at its end.
void putCentredLine(const char* text, int row, int left, int right) {
    const int width = right - left - 1;
    std::string line(static_cast<size_t>(width), ' ');
    size_t length = std::min(std::strlen(text), static_cast<size_t>(width));
    line.replace(static_cast<size_t>(width - static_cast<int>(length)) / 2, length, text, length);
    putTextAt(line.c_str(), row, left + 1, 0x70);
}

bool openStatusWindow(TextWindow& window) {
    window = statusWindow(nullptr);
    return openMessageWindow(window);
}

void setStatusRegion(int left, int top, int right, int bottom) {
    const ColorScheme& colors = colorScheme();
    setWindow(left, top, right, bottom);
    setAttribute(static_cast<uint8_t>(colors.lightGray * 16 + colors.black));
}

void closeStatusWindow(TextWindow& window) {
    waitEvent();
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    closeWindow(window);
    mouseShow();
}

void showPacketStatus() {
    const OpenPacket& packet = openPacketState();
    const PacketInfo& info = packet.info;
    setStatusRegion(21, 7, 67, 14);
    writeFormatted(" BBS Name : %s\n\r", info.bbsName);
    writeFormatted(" Location : %s\n\r", info.bbsLocation);
    writeFormatted("BBS Phone : %s\n\r", info.bbsPhone);
    writeFormatted("     Date : %s   %s\n\n\r", info.packetDate, info.packetTime);
    writeFormatted("You have access to %i conferences.\n\r", info.conferenceCount);
    writeFormatted("This Packet contains %u messages.", info.totalMessages);
    // Slot 0 stands for no personal conference, so the facts end here.
    if (info.personalSlot == 0) return;
    uint32_t personal = packet.conferences[static_cast<size_t>(info.personalSlot)].messageCount;
    if (personal > 0) writeFormatted("\n\rYou Have %u Personal %s.", personal, personal == 1 ? "Message" : "Messages");
}

void runPacketStatusCommand() {
    bool open = packetInfo().packetOpen;
    // With a packet open the window starts without text, because showPacketStatus prints into it
    // afterwards.
    TextWindow window = statusWindow(open ? nullptr : "\n\n\r      No Mail Packet Has Been Opened");
    if (!openMessageWindow(window)) return;
    if (open) showPacketStatus();
    closeStatusWindow(window);
}

// A reason of 60 characters whose last blank within the first 56 is at index 50 gives a first line
// of 50, and a second of the 9 from index 51 on. Without such a blank the first line is cut at 56.
// What the second line cannot hold is dropped.
std::string noticeReason(const std::string& reason) {
    constexpr size_t WIDTH = 56;
    std::string first = reason.substr(0, WIDTH);
    std::string rest;
    if (reason.size() > WIDTH) {
        size_t space = first.rfind(' ');
        // A blank at index 0 is no place to break, as it would leave the first line empty.
        if (space != std::string::npos && space > 0) first.resize(space);
        // The index is within reason, which is longer than 56 here while first is at most that;
        // the blank at the break is skipped.
        rest = reason.substr(first.size() + (reason[first.size()] == ' ' ? 1 : 0), WIDTH);
    }
    return rest.empty() ? first : first + "\n\r" + rest;
}

}  // namespace brindlex
