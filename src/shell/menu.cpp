/*
 * Runs the main loop: an event is turned into a target, and the target opens the about screen or
 * one of the drop-down menus, whose pick goes to runMenuCommand. Leaving takes two steps, since
 * both Esc and File "Exit" merely ask, and the loop ends when confirmExit agrees. The marks in two
 * item texts are refreshed whenever a menu is fetched.
 */
#include "shell/menu.h"

#include <cstring>

#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "help/help_screens.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "ui/keys.h"
#include "ui/picklist.h"

namespace brindlex {

namespace {

constexpr char MARK = static_cast<char>(PICK_MARK);

// The two items that carry a mark; their texts keep their length.
char packetStatusItem[] = "Qwk Packet Status  ";
// A writable array, unlike the literals in the lists below, because setMark changes its last
// character in place.
char personalMailItem[] = "Personal Mail       ";

// The place in this list is the item number the command table uses: "Open" is item 1, "Exit" item
// 8. A change of order here must be made there as well.
const char* const FILE_ITEMS[] = {
    "Open", "Close", "Welcome Screen", "Bulletin Screen", "Log Off Screen", packetStatusItem, "Shell to Dos", "Exit",
};
const char* const MAIL_ITEMS[] = {
    "Qwk Mail", personalMailItem, "Send Message", "Read Text", "Save Text ...", "Add Conference ...",
    "Drop Conference ...", "Terminal",
};
const char* const CONFIGURE_ITEMS[] = {
    "Directories", "Compression", "Editor",  "Terminal", "Packet Extension", "Update Qwk Packet",
    "Conferences", "Quote Style", "Tagline", "Color",    "Save ...",
};
const char* const HELP_ITEMS[] = {"Keyboard", "Mouse", "Configuring", "Mail"};

// N is deduced from the array, so itemCount follows the list. The rectangle does not: its bottom
// is top + N + 1, as in 2 + 8 + 1 = 11 for the File menu, and must be moved by hand.
template <int N>
constexpr DropDownMenu menuOf(int left, int top, int right, int bottom, const char* const (&items)[N]) {
    return {left, top, right, bottom, N, items};
}

// Indexed by MenuId, so the rows must keep the order of that enumeration.
const DropDownMenu MENUS[MENU_COUNT] = {
    menuOf(19, 2, 42, 11, FILE_ITEMS),
    menuOf(26, 2, 50, 11, MAIL_ITEMS),
    menuOf(33, 2, 58, 14, CONFIGURE_ITEMS),
    menuOf(58, 2, 78, 7, HELP_ITEMS),
};

// Menu bar columns a left click on row 1 opens.
struct BarSpan {
    int firstColumn, lastColumn;
    MenuTarget target;
};

// The spans follow the bar text drawn by drawDesktop. That text starts at column 19 with three
// blanks, so "File" covers 22 to 25, and its span takes in one blank on either side. If the bar
// text moves, these columns must move too.
constexpr BarSpan BAR_SPANS[] = {
    {1, 17, TARGET_ABOUT},      {21, 26, TARGET_FILE}, {28, 33, TARGET_MAIL},
    {35, 45, TARGET_CONFIGURE}, {74, 80, TARGET_HELP},
};

MenuTarget targetForClick(int row, int column) {
    if (row != 1) return TARGET_NONE;
    for (const BarSpan& span : BAR_SPANS)
        if (column >= span.firstColumn && column <= span.lastColumn) return span.target;
    return TARGET_NONE;
}

void setMark(char* item, bool on) { item[std::strlen(item) - 1] = on ? MARK : ' '; }

void updateMarkedItems() {
    setMark(packetStatusItem, packetInfo().packetOpen);
    setMark(personalMailItem, hasPersonalMail());
}

// Drops the menu down, lets the user pick, puts the screen back and runs
// the picked command.
CommandOutcome runDropDown(MenuId menu) {
    mouseHide();
    const DropDownMenu& shape = dropDownMenu(menu);
    int choice = runDropList(dropListLayout(shape.left, shape.top, shape.right, shape.bottom), shape.items, shape.itemCount);
    // A choice of 0 needs no test here, as runMenuCommand finds no row for it.
    CommandOutcome outcome = runMenuCommand(menu, choice);
    mouseShow();
    return outcome;
}

// The "EXIT" box: true when the user confirmed with Enter or a left click.
bool confirmExit() {
    return showShellNotice("EXIT", "\n\n\r       Press <ENTER> to Quit, any key to continue") == KEY_ENTER;
}

}  // namespace

MenuTarget targetForEvent(InputEvent event, int clickRow, int clickColumn) {
    if (event == EVENT_LEFT_CLICK) return targetForClick(clickRow, clickColumn);
    if (event == EVENT_RIGHT_CLICK) return TARGET_NONE;
    switch (event) {
        case KEY_ALT_F: return TARGET_FILE;
        case KEY_ALT_M: return TARGET_MAIL;
        case KEY_ALT_C: return TARGET_CONFIGURE;
        case KEY_ALT_H:
        case KEY_F1: return TARGET_HELP;
        default: break;
    }
    // The about screen has no Alt key of its own: '!' or a click on the program name opens it.
    return keyCharacter(event) == '!' ? TARGET_ABOUT : TARGET_NONE;
}

const DropDownMenu& dropDownMenu(MenuId menu) {
    // The lists point at the marked texts, so updating those is enough to change what MENUS shows.
    updateMarkedItems();
    return MENUS[menu];
}

InputEvent showShellNotice(const char* title, const char* text) {
    const ColorScheme& colors = colorScheme();
    InputEvent answer = askDialog({10, 9, 69, 15, colors.red, colors.lightGray, -1, title, colors.yellowOnRed, text});
    mouseShow();
    return answer;
}

void runMainMenu() {
    for (;;) {
        InputEvent event = pollEvent();
        if (event == EVENT_NONE) continue;
        const MouseState& mouse = mouseState();
        MenuTarget target = targetForEvent(event, mouse.clickRow, mouse.clickColumn);
        bool asksExit = event == KEY_ESC;
        if (target == TARGET_ABOUT) {
            showAbout();
        } else if (target != TARGET_NONE) {
            // The cast holds because the targets 0 to 3 equal the menu ids; TARGET_ABOUT, which is
            // 4 and would index past MENUS, was taken by the branch above.
            if (runDropDown(static_cast<MenuId>(target)) == COMMAND_ASKS_EXIT) asksExit = true;
        }
        if (asksExit && confirmExit()) return;
    }
}

}  // namespace brindlex
