#include "reader/conference_list.h"

#include <cstdio>

#include "config/color_scheme.h"
#include "config/dialog_frame.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "reader/reader_screen.h"
#include "ui/events.h"
#include "ui/picklist.h"

namespace {

int16_t pickConference() {
    OpenPacket& packet = openPacketState();
    const ColorScheme& colors = colorScheme();
    DialogLayout outerLayout = {26, 2, 62, 15, colors.black, colors.lightGray, 0, "Choose Conference", 0, nullptr};
    outerLayout.titlePlacement = TITLE_TOP;
    TextWindow outer = dialogWindow(outerLayout);
    PickList list =
        pickListWindow({26, 3, 62, 15, menuListColors(), PICK_BUTTONS_FRAMED, 9, 0, "name           num   msg"});
    const char* items[MAX_CONFERENCES];
    int count = packet.info.conferenceCount;
    for (int i = 0; i < count; ++i) items[i] = packet.conferenceLines[i];
    mouseHide();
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
    if (!packet.info.packetOpen || slot == 0 || packet.conferences[slot].messageCount < 1) return;
    loadConferenceIndex(slot);
    runReader();
}
