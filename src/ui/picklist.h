// Lists of choices in a window: drop-down menus, small choice menus and
// long scrolling lists with a scroll bar and OK/ESC buttons.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/window.h"

namespace brindlex {

enum PickDecorations : int16_t {
    PICK_PLAIN = 0,
    PICK_SCROLLBAR = 1,
    PICK_BUTTONS = 2,
    PICK_BUTTONS_FRAMED = 3,
};

constexpr uint8_t PICK_MARK = 174;  // '«', marks the current setting in an item

struct PickList : WindowHead {
    int16_t decorations;
    int16_t normalAttribute;
    int16_t highlightAttribute;
    int32_t firstVisible;  // the caller sets 0 before the first call
    int16_t cursorRow;     // 0-based row of the current item within the page
    int16_t visibleRows;
    int32_t itemCount;
    int16_t thumbRow;
    int16_t buttonColumn;
    int16_t isOpen;
    // Keys beside Enter and Esc that end the list (result 0), set by the
    // caller; the one that ended it is left in endedBy.
    const uint16_t* endKeys = nullptr;
    int16_t endKeyCount = 0;
    uint16_t endedBy = 0;
};

// The text of the item at a 0-based index, made when the item is drawn: a
// long list keeps no text of the items off the screen. The pointer lasts
// until the next call.
using PickItems = std::function<const char*(int index)>;

// picklist.cpp. Returns the 1-based choice, or 0 when cancelled or when the
// window does not fit the screen. The window stays on the screen for the
// caller to close.
int runPickList(PickList& list, const PickItems& items, int count);
int runPickList(PickList& list, const char* const* items, int count);
// A list of texts run as above, opened anew (also after an earlier run)
// with the pointer hidden, so the window keeps what lies under it and not
// the pointer; its window is closed afterwards.
int pickFromLines(PickList& list, const std::vector<std::string>& lines);
// False, with nothing drawn, when the window does not fit (see openWindow).
bool openPickList(PickList& list);
void drawPickItems(PickList& list, const PickItems& items);
void markPickItem(PickList& list, bool on);

}  // namespace brindlex
