/*
 * Turns keys and mouse clicks into command codes and runs them on the message being read.
 * readMessage is the loop: commandFor translates the event, then the command either jumps, steps
 * to a neighbour, leaves, or goes to carryOut, which stays on the message. Jumps yield a position
 * counted from 0, or -1 to stay, and the caller learns the outcome from the returned step and the
 * updated position. Commands that open other windows are followed by setting the text area again,
 * as the console has one current window.
 */
#include "reader/reader_commands.h"

#include "composer/compose.h"
#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "help/help_screens.h"
#include "qwk/close_packet.h"
#include "qwk/message_index.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/session_access.h"
#include "reader/export.h"
#include "reader/find.h"
#include "reader/thread_list.h"
#include "reader/reader_screen.h"
#include "reader/stored_list.h"
#include "ui/backend.h"
#include "ui/console.h"
#include "ui/keys.h"
#include "ui/picklist.h"

namespace brindlex {

namespace {

enum ClickCondition { ALWAYS, CTRL_HELD, ALT_HELD, NOT_LAST, NOT_FIRST };

// Rows and columns count from 1, and both ends belong to the area.
struct ClickArea {
    int firstRow, lastRow, firstColumn, lastColumn;
    ClickCondition condition;
    uint16_t command;
};

// The first matching line applies. The gaps on row 25 are the separators
// of the button bar.
constexpr ClickArea CLICK_AREAS[] = {
    {16, 24, 1, 80, ALWAYS, KEY_DOWN},
    {7, 15, 1, 80, ALWAYS, KEY_UP},
    {25, 25, 74, 80, CTRL_HELD, KEY_CTRL_RIGHT},
    {25, 25, 1, 7, CTRL_HELD, KEY_CTRL_LEFT},
    {25, 25, 74, 80, NOT_LAST, KEY_RIGHT},
    {25, 25, 1, 7, NOT_FIRST, KEY_LEFT},
    {25, 25, 9, 17, ALWAYS, KEY_F1},
    {25, 25, 19, 29, ALT_HELD, KEY_ALT_F4},
    {25, 25, 19, 29, ALWAYS, KEY_F4},
    {25, 25, 31, 39, CTRL_HELD, KEY_CTRL_F5},
    {25, 25, 31, 39, ALWAYS, KEY_F5},
    {25, 25, 41, 50, CTRL_HELD, KEY_CTRL_F6},
    {25, 25, 41, 50, ALWAYS, KEY_F6},
    {25, 25, 52, 61, ALWAYS, KEY_F7},
    {25, 25, 63, 72, ALWAYS, KEY_ESC},
};

// position counts from 0: with five messages, NOT_LAST holds for 0 to 3 and NOT_FIRST for 1 to 4.
bool conditionHolds(ClickCondition condition, uint8_t shift, int position, int count) {
    switch (condition) {
    case ALWAYS: return true;
    case CTRL_HELD: return (shift & SHIFT_CTRL) != 0;
    case ALT_HELD: return (shift & SHIFT_ALT) != 0;
    case NOT_LAST: return position < count - 1;
    case NOT_FIRST: return position > 0;
    }
    return false;
}

// Tests the read mark in the loaded index, not whether the message is on the screen now.
bool isShown(int position) { return messageIndex().entries[static_cast<size_t>(position)].readMark == READ_MARK; }

// The first position from the start that is unread and not the one given.
int firstUnreadExcept(int skipped) {
    // Starts at 0 whichever message is open, so the result may lie before it.
    for (int p = 0; p < messagesIndexed(messageIndex()); ++p)
        if (!isShown(p) && p != skipped) return p;
    return -1;
}

uint16_t commandFor(InputEvent event, int position) {
    int count = messagesIndexed(messageIndex());
    uint16_t command = event;
    if (event == EVENT_RIGHT_CLICK) command = KEY_ESC;
    if (event == EVENT_LEFT_CLICK) {
        const MouseState& mouse = mouseState();
        command = translateClick(mouse.clickRow, mouse.clickColumn, shiftState(), position, count);
    }
    // Arrow keys have not passed the NOT_FIRST and NOT_LAST tests that clicks go through, so moves
    // past either end are dropped here. The 0 ends in carryOut's default case.
    if (command == KEY_LEFT && position == 0) return 0;
    if (command == KEY_RIGHT && position == count - 1) return 0;
    return command;
}

// Must agree with the cases of jumpTarget: a key missing here goes to carryOut, which ignores it,
// and one missing there yields -1.
bool isJump(uint16_t command) {
    return command == KEY_F7 || command == KEY_CTRL_RIGHT || command == KEY_CTRL_LEFT || command == KEY_HOME ||
           command == KEY_END || command == KEY_F2 || command == KEY_F3 || command == KEY_F9;
}

// A jump to a message chosen in a list or found: its position, or -1.
int chosenPosition(bool (*choose)(MessageRef&), MessageRef message) {
    // choose fills this function's own copy, so a cancelled choice leaves the caller's message
    // alone.
    bool chosen = choose(message);
    setWindow(1, TEXT_AREA_TOP, SCREEN_COLUMNS, TEXT_AREA_BOTTOM);
    return chosen ? message.position : -1;
}

// Alt-F: the ruler shows the columns while the format options are edited.
void formattedReplyOn() {
    // Hidden before the cells are read, so that the pointer is not saved and later put back with
    // them.
    mouseHide();
    uint8_t savedRows[4 * SCREEN_COLUMNS * 2];
    readCells(1, 22, SCREEN_COLUMNS, 25, savedRows);
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    moveCursor(1, 24);
    std::string ruler = "----+----";
    // Makes 9 + 7 * 10 = 79 characters, with a bar at columns 10, 20 and so on up to 70.
    for (int i = 0; i < 7; ++i) ruler += "|----+----";
    writeString(ruler.c_str());
    editFormatOptions();
    mouseHide();
    writeCells(1, 22, SCREEN_COLUMNS, 25, savedRows);
    mouseShow();
    setFormattedReply(true);
}

// A reply to the message; its marks at once, before any carbon copy.
bool replyAndShowMarks(MessageRef message) {
    bool stored = composeReply(message);
    // The mark is read after composeReply has returned, so a change it made to the index is shown.
    showReplyMarks(messageIndex().entries[static_cast<size_t>(message.position)].replyMark, stored);
    return stored;
}

// Runs a command that leaves the reader on this message.
void carryOut(uint16_t command, MessageRef message, PageState& page) {
    switch (command) {
    // Paging can return at once because drawPage ends by entering the text area. The pointer is
    // hidden here since both page functions clear the area before drawPage hides it.
    case KEY_DOWN: mouseHide(); return pageForward(page, message);
    case KEY_UP: mouseHide(); return pageBack(page, message);
    case KEY_F1: showMailHelp(); break;
    case KEY_F4: exportMessage(message, false); break;
    case KEY_ALT_F4: exportMessage(message, true); break;
    case KEY_F5: composeMessage(COMPOSE_NEW); break;
    case KEY_CTRL_F5:
        if (composeMessage(COMPOSE_NEW)) composeCarbonCopies();
        break;
    case KEY_F6: replyAndShowMarks(message); break;
    case KEY_CTRL_F6:
        if (replyAndShowMarks(message)) composeCarbonCopies();
        break;
    case KEY_ALT_F: formattedReplyOn(); break;
    case KEY_CTRL_F: setFormattedReply(false); break;
    case KEY_F8: toggleDeletion(message); break;
    case KEY_F10: closePacketOnScreen(CLOSE_SAVE_REPLIES); break;
    case KEY_ALT_F10: closePacketOnScreen(CLOSE_UPDATE); break;
    case KEY_ALT_R: showStoredReplies(); break;
    case KEY_ALT_T: keepShownTagline(); break;
    default: break;
    }
    // formattedReplyOn, for one, leaves the whole screen as the window.
    setWindow(1, TEXT_AREA_TOP, SCREEN_COLUMNS, TEXT_AREA_BOTTOM);
}

// The new position a jump command asks for, or -1 when none qualifies.
// Find and its next may load another conference's index for it.
int jumpTarget(uint16_t command, MessageRef message) {
    const int position = message.position;
    int count = messagesIndexed(messageIndex());
    switch (command) {
    case KEY_F2: return chosenPosition(findFromReader, message);
    case KEY_F3: return chosenPosition(findNext, message);
    case KEY_F9: return chosenPosition(chooseFromThread, message);
    case KEY_F7: {
        int chosen = chooseMessage();
        setWindow(1, TEXT_AREA_TOP, SCREEN_COLUMNS, TEXT_AREA_BOTTOM);
        // The list counts from 1 and gives 0 for no choice: 5 becomes position 4, and 0 becomes
        // -1.
        return chosen > 0 ? chosen - 1 : -1;
    }
    case KEY_CTRL_RIGHT: return firstUnreadExcept(position);
    case KEY_CTRL_LEFT: {
        int unread = firstUnreadExcept(position - 1);
        // Lands just before the unread message found: one at 3 gives 2. Nothing lies before one at
        // 0, so that counts as no target, like -1.
        return unread > 0 ? unread - 1 : -1;
    }
    // Already being there gives -1, so the message stays open instead of being left and shown
    // anew.
    case KEY_HOME: return position != 0 ? 0 : -1;
    case KEY_END: return position != count - 1 ? count - 1 : -1;
    default: return -1;
    }
}

}  // namespace

// When a condition fails the search goes on, so the Ctrl and Alt lines must stand before the plain
// line for the same columns. A click at row 25, column 76 gives KEY_CTRL_RIGHT with Ctrl held;
// without it, KEY_RIGHT, or 0 on the last message.
uint16_t translateClick(int row, int column, uint8_t shift, int position, int count) {
    for (const ClickArea& area : CLICK_AREAS) {
        if (row < area.firstRow || row > area.lastRow) continue;
        if (column < area.firstColumn || column > area.lastColumn) continue;
        if (conditionHolds(area.condition, shift, position, count)) return area.command;
    }
    return 0;
}

int chooseMessage() {
    PickList list = pickListWindow({4, 7, 76, 24, menuListColors(), PICK_BUTTONS_FRAMED, 14, 1});
    std::string line;
    const PickItems items = [&line](int position) {
        // Each call overwrites line, so a returned pointer is good until the next call.
        line = gotoLine(packetSession(), position);
        return line.c_str();
    };
    mouseHide();
    int chosen = runPickList(list, items, messagesIndexed(messageIndex()));
    mouseHide();
    closeWindow(list);
    return chosen;
}

ReaderStep readMessage(MessageRef& message) {
    PageState page = openingPage(message);
    drawPage(page, message);
    for (;;) {
        mouseShow();
        InputEvent event = pollEvent();
        if (event == EVENT_NONE) continue;
        uint16_t command = commandFor(event, message.position);
        // The jump branch keeps this value; the other branches that leave replace it.
        ReaderStep step = STEP_JUMPED;
        if (isJump(command)) {
            int target = jumpTarget(command, message);
            // Without a target the loop goes on with the same message and page state.
            if (target < 0) continue;
            message.position = target;
        } else if (command == KEY_ESC) {
            step = STEP_LEAVE;
        } else if (command == KEY_LEFT) {
            step = STEP_PREVIOUS;
        } else if (command == KEY_RIGHT) {
            step = STEP_NEXT;
        } else {
            carryOut(command, message, page);
            continue;
        }
        mouseHide();
        // Freed on the way out and not before, because paging and export read these lines while
        // the message stays open.
        freeMessageLines(messageLines());
        return step;
    }
}

}  // namespace brindlex
