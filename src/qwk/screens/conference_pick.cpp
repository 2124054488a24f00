#include "qwk/screens/conference_pick.h"

#include "config/color_scheme.h"
#include "config/dialog_frame.h"
#include "qwk/packet.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/picklist.h"

int16_t pickConference(bool withFind) {
    OpenPacket& packet = openPacketState();
    const ColorScheme& colors = colorScheme();
    DialogLayout outerLayout = {26, 2, 62, 15, colors.black, colors.lightGray, 0, "Choose Conference", 0, nullptr};
    outerLayout.titlePlacement = TITLE_TOP;
    TextWindow outer = dialogWindow(outerLayout);
    PickList list =
        pickListWindow({26, 3, 62, 15, menuListColors(), PICK_BUTTONS_FRAMED, 9, 0, "name           num   msg"});
    static constexpr uint16_t FIND_KEY[] = {KEY_F2};
    if (withFind) {
        list.endKeys = FIND_KEY;
        list.endKeyCount = 1;
    }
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
    return list.endedBy == KEY_F2 ? PICK_FIND : chosen;
}
