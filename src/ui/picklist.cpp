/*
 * Runs a list of choices as a loop over input events: a left click is first turned into the key it
 * stands for, then actOn either ends the list or moves the current item. The position is kept as
 * firstVisible plus cursorRow, and drawing, marking and moving all work from it. Item texts are
 * drawn only when a move asks for it; otherwise markPickItem just recolours a row. A mark is
 * therefore taken off before the position changes and put on again afterwards.
 */
#include "ui/picklist.h"

#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

constexpr uint8_t SCROLL_UP_ARROW = 24;
constexpr uint8_t SCROLL_DOWN_ARROW = 25;
constexpr uint8_t SCROLL_TRACK = 176;
constexpr uint8_t SCROLL_THUMB = 18;
constexpr uint8_t SCROLL_ATTRIBUTE = 0x0F;
constexpr uint8_t PLAIN_SEPARATOR = 196;

const char BUTTONS_TEXT[] = "<OK>    <ESC>";
constexpr int OK_OFFSET = 1;   // from buttonColumn to the "<" of "<OK>"
constexpr int OK_WIDTH = 4;
// Follows from BUTTONS_TEXT: it is drawn from offset 1 and "<ESC>" starts 8 characters into it, so
// 1 + 8 = 9. A change of the text must be carried over here, or clicks miss the buttons.
constexpr int ESC_OFFSET = 9;  // from buttonColumn to the "<" of "<ESC>"
constexpr int ESC_WIDTH = 5;

// Outside the results a finished list can have: 0 for cancelled, 1 and up for a choice.
constexpr int STILL_CHOOSING = -1;

// A scroll bar needs room for both arrows and a track between them.
bool hasScrollBar(const PickList& list) { return list.decorations != PICK_PLAIN && list.visibleRows >= 3; }

bool hasButtons(const PickList& list) {
    return list.decorations == PICK_BUTTONS || list.decorations == PICK_BUTTONS_FRAMED;
}

int currentIndex(const PickList& list) { return list.firstVisible + list.cursorRow; }

// Items start one row below top: with top 5 and 10 visible rows they fill rows 6 to 15.
int lastItemRow(const PickList& list) { return list.top + list.visibleRows; }

void drawScrollBar(const PickList& list) {
    putCell(list.right, list.top + 1, SCROLL_UP_ARROW, SCROLL_ATTRIBUTE);
    for (int row = list.top + 2; row < lastItemRow(list); ++row) putCell(list.right, row, SCROLL_TRACK, SCROLL_ATTRIBUTE);
    putCell(list.right, lastItemRow(list), SCROLL_DOWN_ARROW, SCROLL_ATTRIBUTE);
}

void drawSeparatorAndButtons(const PickList& list) {
    bool framed = list.decorations == PICK_BUTTONS_FRAMED;
    uint8_t line = list.frameStyle == FRAME_NONE ? PLAIN_SEPARATOR : frameCharacters(list.frameStyle)[1];
    // Packs the window's colours into one attribute byte: background 1 and foreground 15 give
    // 0x1F.
    auto attribute = static_cast<uint8_t>(framed ? list.background * 16 + list.foreground : list.normalAttribute);
    int row = lastItemRow(list) + 1;
    for (int column = list.left + 1; column < list.right; ++column) putCell(column, row, line, attribute);
    putTextAt(BUTTONS_TEXT, list.bottom - 1, list.buttonColumn + OK_OFFSET, static_cast<uint8_t>(list.normalAttribute));
}

// Keeps the current item among the items, so a list run again after its
// items changed never reads past them.
void keepInRange(PickList& list, int count) {
    if (list.firstVisible < 0) list.firstVisible = 0;
    if (list.cursorRow < 0) list.cursorRow = 0;
    if (list.cursorRow > list.visibleRows - 1) list.cursorRow = static_cast<int16_t>(list.visibleRows - 1);
    // Past the end, the last item becomes current. With 10 visible rows and 25 items, firstVisible
    // 20 and cursorRow 8 mean index 28, which becomes 15 and 9, index 24. Needs count to be at
    // least 1, which runPickList sees to.
    if (currentIndex(list) < count) return;
    bool fitsOnePage = count <= list.visibleRows;
    list.firstVisible = fitsOnePage ? 0 : count - list.visibleRows;
    list.cursorRow = static_cast<int16_t>(fitsOnePage ? count - 1 : list.visibleRows - 1);
}

// Each move changes the position and says whether the items must be redrawn.
bool moveUp(PickList& list, int) {
    if (--list.cursorRow >= 0) return false;
    list.cursorRow = 0;
    if (list.firstVisible == 0) return false;
    --list.firstVisible;
    return true;
}

// Moves within the page until the last row, then scrolls by one: with 10 rows and firstVisible 3,
// a step from row 9 stays on row 9 and firstVisible becomes 4, so index 12 becomes 13.
bool moveDown(PickList& list, int count) {
    if (++list.cursorRow <= list.visibleRows - 1) return false;
    list.cursorRow = static_cast<int16_t>(list.visibleRows - 1);
    if (count - list.firstVisible <= list.visibleRows) return false;
    ++list.firstVisible;
    return true;
}

bool moveHome(PickList& list, int) {
    list.cursorRow = 0;
    list.firstVisible = 0;
    return true;
}

bool moveEnd(PickList& list, int count) {
    if (count < list.visibleRows) {
        list.cursorRow = static_cast<int16_t>(count - 1 - list.firstVisible);
    } else {
        list.cursorRow = static_cast<int16_t>(list.visibleRows - 1);
        list.firstVisible = count - list.visibleRows;
    }
    return true;
}

// The first press goes to the top of the page without a redraw; only from there does the list turn
// back a page, stopping at 0: with 10 rows, firstVisible 25 becomes 15 and 7 becomes 0.
bool pageUp(PickList& list, int) {
    if (list.cursorRow > 0) {
        list.cursorRow = 0;
        return false;
    }
    list.firstVisible = list.firstVisible > list.visibleRows ? list.firstVisible - list.visibleRows : 0;
    return true;
}

bool pageDown(PickList& list, int count) {
    int lastRow = list.visibleRows - 1;
    // The page is not full, so its last item is the last of the list.
    if (count - list.firstVisible < list.visibleRows) {
        list.cursorRow = static_cast<int16_t>(count - 1 - list.firstVisible);
    } else if (list.cursorRow != lastRow) {
        list.cursorRow = static_cast<int16_t>(lastRow);
    } else {
        // From the last row the list turns a whole page, or less so that the final page stays
        // full. With 25 items and 10 rows, index 9 gives 9 + 10 < 24 and firstVisible goes from 0
        // to 10; index 19 fails the test and firstVisible becomes 25 - 10 = 15.
        bool fullPageFollows = currentIndex(list) + list.visibleRows < count - 1;
        list.firstVisible = fullPageFollows ? list.firstVisible + list.visibleRows : count - list.visibleRows;
        list.cursorRow = static_cast<int16_t>(lastRow);
    }
    return true;
}

// Ties a key to its move and to the end of the list where that move has nothing left to do;
// runMove checks that edge before calling apply.
struct PickMove {
    uint16_t key;
    bool edgeIsLastItem;  // else the edge is the first item
    bool (*apply)(PickList&, int count);
};

const PickMove pickMoves[] = {
    {KEY_UP, false, moveUp},     {KEY_DOWN, true, moveDown}, {KEY_HOME, false, moveHome},
    {KEY_END, true, moveEnd},    {KEY_PGUP, false, pageUp},  {KEY_PGDN, true, pageDown},
};

const PickMove* findMove(uint16_t key) {
    for (const PickMove& move : pickMoves)
        if (move.key == key) return &move;
    return nullptr;
}

// The old row is unmarked first because markPickItem finds it through the position that apply
// changes. Marking comes last because a redraw paints the items in the normal attribute.
void runMove(PickList& list, const PickItems& items, const PickMove& move) {
    int edge = move.edgeIsLastItem ? list.itemCount - 1 : 0;
    if (currentIndex(list) == edge) return;
    markPickItem(list, false);
    if (move.apply(list, list.itemCount)) drawPickItems(list, items);
    markPickItem(list, true);
}

bool within(int value, int low, int high) { return value >= low && value <= high; }

// Arrows step by one item and the track pages towards the click; the thumb itself does nothing.
// With top 5, 10 rows and the thumb on row 9, rows 6 and 15 are the arrows, 7 and 8 page up, 10 to
// 14 page down. thumbRow is the one left by the last markPickItem.
InputEvent scrollBarClick(const PickList& list, int row) {
    if (row == list.top + 1) return KEY_UP;
    if (row == lastItemRow(list)) return KEY_DOWN;
    if (row > list.thumbRow && row < lastItemRow(list)) return KEY_PGDN;
    if (row < list.thumbRow && row > list.top + 1) return KEY_PGUP;
    return EVENT_NONE;
}

// What a left click means where it fell; EVENT_NONE when it only moved the
// current item or fell nowhere that counts.
InputEvent translatePickListClick(PickList& list) {
    int row = mouseState().clickRow;
    int column = mouseState().clickColumn;
    if (hasButtons(list) && row == list.bottom - 1) {
        if (within(column, list.buttonColumn + OK_OFFSET, list.buttonColumn + OK_OFFSET + OK_WIDTH - 1)) return KEY_ENTER;
        if (within(column, list.buttonColumn + ESC_OFFSET, list.buttonColumn + ESC_OFFSET + ESC_WIDTH - 1)) return KEY_ESC;
    }
    // The rows that hold items; a page is full except when the list is short.
    int itemsOnPage = list.itemCount - list.firstVisible;
    // Keeps clicks on the blank rows below a short list from choosing an item that does not exist.
    int shownRows = itemsOnPage < list.visibleRows ? itemsOnPage : list.visibleRows;
    if (within(row, list.top + 1, list.top + shownRows) && within(column, list.left + 2, list.right - 2)) {
        // Only the old mark is removed here; the new row is marked by actOn, or by runPickList
        // when the click ends the list.
        markPickItem(list, false);
        list.cursorRow = static_cast<int16_t>(row - list.top - 1);
        // Asked before the timer is started again for this click.
        bool doubleClick = withinDoubleClick();
        startClickTimer();
        return doubleClick ? KEY_ENTER : EVENT_NONE;
    }
    if (hasScrollBar(list) && column == list.right) return scrollBarClick(list, row);
    return EVENT_NONE;
}

bool isEndKey(const PickList& list, InputEvent code) {
    for (int i = 0; i < list.endKeyCount; ++i)
        if (list.endKeys[i] == code) return true;
    return false;
}

// The result once the list is finished, else STILL_CHOOSING.
int actOn(PickList& list, const PickItems& items, InputEvent code) {
    if (code == KEY_ENTER) return currentIndex(list) + 1;
    if (code == KEY_ESC || code == EVENT_RIGHT_CLICK) return 0;
    // Tested before the moves, so a caller can claim a key such as KEY_UP to end the list, but not
    // Enter or Esc, which are handled above.
    if (code != EVENT_NONE && isEndKey(list, code)) {
        list.endedBy = code;
        return 0;
    }
    if (const PickMove* move = findMove(code)) {
        runMove(list, items, *move);
        return STILL_CHOOSING;
    }
    // Also reached after a click on an item, which has unmarked the old row and set cursorRow.
    markPickItem(list, true);
    return STILL_CHOOSING;
}

}  // namespace

int runPickList(PickList& list, const char* const* items, int count) {
    return runPickList(list, [items](int index) { return items[index]; }, count);
}

int pickFromLines(PickList& list, const std::vector<std::string>& lines) {
    mouseHide();
    // An earlier run leaves isOpen at 1, which would make runPickList skip opening the window.
    list.isOpen = 0;
    int chosen = runPickList(
        list, [&lines](int index) { return lines[static_cast<size_t>(index)].c_str(); }, static_cast<int>(lines.size()));
    closeWindow(list);
    return chosen;
}

int runPickList(PickList& list, const PickItems& listed, int count) {
    bool notFound = count < 1;
    const PickItems notFoundItem = [](int) { return "Not Found"; };
    const PickItems& items = notFound ? notFoundItem : listed;
    if (notFound) count = 1;
    uint8_t attributeBefore = currentAttribute();
    list.itemCount = count;
    list.endedBy = 0;
    // A list still open from an earlier run is used again as it stands, with its position kept.
    if (!list.isOpen && !openPickList(list)) return 0;
    keepInRange(list, count);
    drawPickItems(list, items);
    markPickItem(list, true);
    startClickTimer();
    int result = STILL_CHOOSING;
    while (result == STILL_CHOOSING) {
        mouseShow();
        InputEvent event = pollEvent();
        if (event == EVENT_NONE) continue;
        if (event == EVENT_LEFT_CLICK) event = translatePickListClick(list);
        result = actOn(list, items, event);
    }
    // A double click leaves its row unmarked; this shows the choice in the window, which may stay
    // open.
    markPickItem(list, true);
    setAttribute(attributeBefore);
    mouseHide();
    return notFound ? 0 : result;
}

bool openPickList(PickList& list) {
    // Refusing a list without rows lets the position arithmetic count on at least one.
    if (list.visibleRows < 1 || !openWindow(list)) return false;
    // Centres the 13 characters of the buttons: left 10 and right 50 give 10 + 15 - 2 = 23, so the
    // text covers columns 24 to 36 around the middle, 30.
    list.buttonColumn = static_cast<int16_t>(list.left + ((list.right - list.left) - 10) / 2 - 2);
    if (hasScrollBar(list)) drawScrollBar(list);
    if (hasButtons(list)) drawSeparatorAndButtons(list);
    list.isOpen = 1;
    return true;
}

void drawPickItems(PickList& list, const PickItems& items) {
    mouseHide();
    auto attribute = static_cast<uint8_t>(list.normalAttribute);
    int row = 0;
    // Asks for the first item without a check, so the list must hold at least one. Each text is
    // put on the screen before the next is asked for, as its pointer lasts no longer.
    do {
        putTextAt(items(list.firstVisible + row), list.top + 1 + row, list.left + 2, attribute);
        ++row;
    } while (row < list.visibleRows && list.firstVisible + row < list.itemCount);
    mouseShow();
}

void markPickItem(PickList& list, bool on) {
    mouseHide();
    if (hasScrollBar(list)) {
        // The thumb's place on the track follows the current item's share of the list.
        int count = list.itemCount > 0 ? list.itemCount : 1;
        // The track has visibleRows - 2 rows, at least 1 because hasScrollBar asks for 3. With 100
        // items and 12 rows each track row stands for 10 items, so index 57 puts the thumb 5 rows
        // below the track's start.
        double itemsPerRow = static_cast<double>(count) / (list.visibleRows - 2);
        int row = list.top + 2 + static_cast<int>(currentIndex(list) / itemsPerRow);
        if (row > lastItemRow(list) - 1) row = lastItemRow(list) - 1;
        putCell(list.right, row, on ? SCROLL_THUMB : SCROLL_TRACK, SCROLL_ATTRIBUTE);
        list.thumbRow = static_cast<int16_t>(row);
    }
    auto attribute = static_cast<uint8_t>(on ? list.highlightAttribute : list.normalAttribute);
    int row = list.top + 1 + list.cursorRow;
    // Only the attribute changes and the character is read back from the screen, so no item text
    // is needed here.
    for (int column = list.left + 2; column <= list.right - 2; ++column)
        putCell(column, row, getCell(column, row).character, attribute);
    mouseShow();
}

}  // namespace brindlex
