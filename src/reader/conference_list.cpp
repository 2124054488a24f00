/*
 * Lets the user pick a conference from a list and starts the reader on it. pickConference shows
 * the list and gives a 1-based choice; chooseConference turns that into a 0-based table index and
 * loads the conference's message index, which has to happen before runReader. readPersonalMail
 * skips the list and goes straight to the packet's personal slot.
 */
#include "reader/conference_list.h"

#include <cstdio>

#include "config/color_scheme.h"
#include "qwk/packet.h"
#include "reader/message_index.h"
#include "reader/reader_screen.h"
#include "ui/events.h"
#include "ui/picklist.h"

namespace {

// Frameless and one row taller than the list: row 2 stays free for this title while the list fills
// rows 3 to 15.
void describeOuterWindow(TextWindow& outer) {
    const ColorScheme& colors = colorScheme();
    outer.left = 26, outer.top = 2, outer.right = 62, outer.bottom = 15;
    outer.foreground = colors.black;
    outer.background = colors.lightGray;
    outer.frameStyle = FRAME_NONE;
    outer.hasShadow = 1;
    outer.hasTitle = 1;
    std::snprintf(outer.title, sizeof outer.title, "Choose Conference");
    outer.titlePlacement = TITLE_TOP;
    outer.titleAttribute = 0;
}

void describeList(PickList& list) {
    const ColorScheme& colors = colorScheme();
    list.left = 26, list.top = 3, list.right = 62, list.bottom = 15;
    list.foreground = colors.black;
    list.background = colors.lightGray;
    list.frameStyle = FRAME_SINGLE;
    list.hasShadow = 0;
    list.hasTitle = 1;
    std::snprintf(list.title, sizeof list.title, "name           num   msg");
    list.titlePlacement = TITLE_TOP;
    list.titleAttribute = 0;
    list.decorations = PICK_BUTTONS_FRAMED;
    list.normalAttribute = colors.blackOnGray;
    list.highlightAttribute = colors.white;
    list.visibleRows = 9;
    list.firstVisible = 0, list.cursorRow = 0, list.isOpen = 0;
}

int16_t pickConference() {
    OpenPacket& packet = openPacketState();
    TextWindow outer = {};
    describeOuterWindow(outer);
    PickList list = {};
    describeList(list);
    // The items point at the packet's own lines, not at copies, so the packet must stay open while
    // the list runs.
    const char* items[MAX_CONFERENCES];
    int count = packet.info.conferenceCount;
    for (int i = 0; i < count; ++i) items[i] = packet.conferenceLines[i];
    mouseHide();
    // Stays 0, the same as a cancelled list, when the window cannot be opened.
    int16_t chosen = 0;
    if (openWindow(outer)) {
        chosen = runPickList(list, items, count);
        mouseHide();
        closeWindow(outer);
    }
    return chosen;
}

}  // namespace

int16_t chooseConference(int16_t selectOnly) {
    int16_t chosen = pickConference();
    if (chosen < 1 || selectOnly) return chosen;
    // Choice 3 is conferences[2]. An empty conference gives -1 before any index is loaded, and
    // readQwkMail then shows the list again.
    if (openPacketState().conferences[chosen - 1].messageCount < 1) return -1;
    loadConferenceIndex(chosen - 1);
    return chosen;
}

void readQwkMail() {
    if (!packetInfo().packetOpen) return;
    for (;;) {
        int16_t chosen = chooseConference(0);
        if (chosen == 0) return;
        if (chosen > 0) runReader();
        mouseShow();
    }
}

void readPersonalMail() {
    const OpenPacket& packet = openPacketState();
    int slot = packet.info.personalSlot;
    // Slot 0 stands for no personal conference, so it is never read as a table index here.
    if (!packet.info.packetOpen || slot == 0 || packet.conferences[slot].messageCount < 1) return;
    loadConferenceIndex(slot);
    runReader();
}
