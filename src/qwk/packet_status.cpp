/*
 * Shows the open packet's facts and packet problems in windows over the current screen. The status
 * window is used in steps: open it, confine writing to a region inside it, print, then close it,
 * which is also where the wait for a key happens. A notice box does all of this in one call and
 * puts the console back as it was, so it can appear in the middle of other output. The facts are
 * read from the shared packet state and never changed here.
 */
#include "qwk/packet_status.h"

#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "qwk/packet.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/screen.h"

namespace {

void describeStatusWindow(TextWindow& window, const char* text) {
    // The window is zeroed first because the steps below set only some of its fields; without a
    // text, hasText stays 0.
    std::memset(&window, 0, sizeof window);
    describePacketWindow(window, 11, 5, 69, 15, "Status on Mail Packet");
    window.textColor = -1;
    if (text) {
        window.hasText = 1;
        std::snprintf(window.text, sizeof window.text, "%s", text);
    }
}

}  // namespace

void describePacketWindow(WindowHead& window, int left, int top, int right, int bottom, const char* title) {
    const ColorScheme& colors = colorScheme();
    window.left = static_cast<int16_t>(left);
    window.top = static_cast<int16_t>(top);
    window.right = static_cast<int16_t>(right);
    window.bottom = static_cast<int16_t>(bottom);
    window.frameStyle = 0;
    window.hasShadow = 1;
    window.foreground = colors.black;
    window.background = colors.lightGray;
    std::snprintf(window.title, sizeof window.title, "%s", title);
    window.hasTitle = 1;
    window.titlePlacement = TITLE_BAR;
    window.titleAttribute = colors.blackOnWhite;
}

ConsolePlace keepConsolePlace() { return ConsolePlace{queryConsole(), cursorColumn(), cursorRow()}; }

void returnToConsolePlace(const ConsolePlace& place) {
    restoreConsole(place.state);
    // The cursor is moved last, so that restoring the window and colours cannot displace it.
    moveCursor(place.column, place.row);
}

bool openStatusWindow(TextWindow& window) {
    describeStatusWindow(window, nullptr);
    return openMessageWindow(window);
}

void setStatusRegion(int left, int top, int right, int bottom) {
    const ColorScheme& colors = colorScheme();
    setWindow(left, top, right, bottom);
    // The background goes into the upper four bits and the text colour into the lower: 7 and 0
    // make 7 * 16 + 0 = 112.
    setAttribute(static_cast<uint8_t>(colors.lightGray * 16 + colors.black));
}

void closeStatusWindow(TextWindow& window) {
    waitEvent();
    // Writing is still confined to the inner region here, so the whole screen is made the region
    // again before the window goes.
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
    writeFormatted("This Packet contains %i messages.", info.totalMessages);
    // Slot 0 belongs to an ordinary conference and so can stand for no personal index.
    if (info.personalSlot == 0) return;
    int personal = packet.conferences[info.personalSlot].messageCount;
    if (personal > 0) writeFormatted("\n\rYou Have %i Personal %s.", personal, personal == 1 ? "Message" : "Messages");
}

void runPacketStatusCommand() {
    TextWindow window;
    bool open = packetInfo().packetOpen;
    // The window carries a text of its own only when there are no facts to print into it.
    describeStatusWindow(window, open ? nullptr : "\n\n\r      No Mail Packet Has Been Opened");
    if (!openMessageWindow(window)) return;
    if (open) showPacketStatus();
    closeStatusWindow(window);
}

std::string noticeReason(const std::string& reason) {
    constexpr size_t WIDTH = 56;
    std::string first = reason.substr(0, WIDTH);
    std::string rest;
    if (reason.size() > WIDTH) {
        // The line is broken at its last blank, or at 56 characters when it has none. A reason of
        // 80 characters with that blank at position 50 gives a first line of 50; the blank is
        // dropped and the second line takes the 29 characters from position 51. Anything beyond
        // the second line is cut off.
        size_t space = first.rfind(' ');
        if (space != std::string::npos && space > 0) first.resize(space);
        rest = reason.substr(first.size() + (reason[first.size()] == ' ' ? 1 : 0), WIDTH);
    }
    return rest.empty() ? first : first + "\n\r" + rest;
}

void showPacketNotice(const char* title, const char* text) {
    const ColorScheme& colors = colorScheme();
    TextWindow box;
    std::memset(&box, 0, sizeof box);
    box.left = 8;
    box.top = 8;
    box.right = 72;
    box.bottom = 17;
    box.frameStyle = FRAME_SINGLE;
    box.hasShadow = 1;
    box.foreground = colors.red;
    box.background = colors.lightGray;
    std::snprintf(box.title, sizeof box.title, "%s", title);
    box.hasTitle = 1;
    box.titlePlacement = TITLE_BAR;
    box.titleAttribute = colors.yellowOnRed;
    box.textColor = colors.black;
    box.hasText = 1;
    std::snprintf(box.text, sizeof box.text, "\n\r%s\n\n\r                 Press any key to continue", text);
    // Taken before the box opens, since opening and writing it may move the cursor and change the
    // colours.
    ConsolePlace place = keepConsolePlace();
    if (!openMessageWindow(box)) return;
    waitEvent();
    closeWindow(box);
    returnToConsolePlace(place);
    mouseShow();
}
