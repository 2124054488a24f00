#include "qwk/screens/conference_pick.h"

#include <algorithm>
#include <string>

#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/picklist.h"
#include "ui/screen.h"

namespace brindlex {

namespace {

constexpr int CLASSIC_LEFT = 26;
constexpr int CLASSIC_SPAN = 36;  // right - left
// The item area is three columns narrower than the span; two more are
// kept for the " *" of a large conference.
constexpr int SPAN_BEYOND_LINE = 5;
constexpr int NUMBER_AND_BLANKS = 10;  // the number's 8 columns and the 2 blanks after it
constexpr int SHADOW_COLUMNS = 2;

struct ListPlace {
    int left, right;
    ConferenceColumns columns;
};

// The classic place, widened to the right for long names and counts, then
// moved left when it would leave the screen; names are cut only when even
// the whole screen is too narrow.
ListPlace listPlace(const OpenPacket& packet) {
    ListPlace place{CLASSIC_LEFT, 0, conferenceColumns(packet)};
    const int widest = SCREEN_COLUMNS - SHADOW_COLUMNS - 1;
    int fixed = NUMBER_AND_BLANKS + place.columns.countWidth + SPAN_BEYOND_LINE;
    place.columns.nameWidth = std::min(place.columns.nameWidth, widest - fixed);
    int span = std::max(CLASSIC_SPAN, place.columns.nameWidth + fixed);
    place.left = std::min(CLASSIC_LEFT, SCREEN_COLUMNS - SHADOW_COLUMNS - span);
    place.right = place.left + span;
    return place;
}

// The heading in the list's top frame line: "num" and "msg" end over the
// last digits of their columns, "name" stands five columns into the items.
void drawHeading(const PickList& list, const ConferenceColumns& columns) {
    std::string heading = " name";
    heading.resize(static_cast<size_t>(columns.nameWidth + 1), ' ');
    heading += "num";
    heading.resize(static_cast<size_t>(columns.nameWidth + 6 + columns.countWidth - 3), ' ');
    heading += "msg ";
    putTextAt(heading.c_str(), list.top, list.left + 6, static_cast<uint8_t>(list.background * 16 + list.foreground));
}

}  // namespace

int pickConference(bool withFind) {
    OpenPacket& packet = openPacketState();
    const ColorScheme& colors = colorScheme();
    const ListPlace place = listPlace(packet);
    const auto left = static_cast<int16_t>(place.left), right = static_cast<int16_t>(place.right);
    DialogLayout outerLayout = {left, 2, right, 15, colors.black, colors.lightGray, 0, "Choose Conference", 0, nullptr};
    outerLayout.titlePlacement = TITLE_TOP;
    TextWindow outer = dialogWindow(outerLayout);
    PickList list = pickListWindow({left, 3, right, 15, menuListColors(), PICK_BUTTONS_FRAMED, 9, 0});
    std::string line;
    const PickItems items = [&](int index) {
        line = conferenceLine(packet.conferences[static_cast<size_t>(index)], place.columns);
        return line.c_str();
    };
    static constexpr uint16_t READING_KEYS[] = {KEY_F2, KEY_ALT_R};
    if (withFind) {
        list.endKeys = READING_KEYS;
        list.endKeyCount = 2;
    }
    mouseHide();
    int chosen = 0;
    if (openWindow(outer)) {
        if (openPickList(list)) {
            drawHeading(list, place.columns);
            chosen = runPickList(list, items, packet.info.conferenceCount);
        }
        mouseHide();
        closeWindow(outer);
    }
    if (list.endedBy == KEY_ALT_R) return PICK_REPLIES;
    return list.endedBy == KEY_F2 ? PICK_FIND : chosen;
}

}  // namespace brindlex
