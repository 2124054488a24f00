// The main menu loop: the menu bar's four drop-down menus, the about
// screen, and the confirmed exit.
#pragma once

#include "shell/commands.h"
#include "ui/events.h"

namespace brindlex {

// What one event of the loop asks for.
enum MenuTarget : int {
    TARGET_NONE = -1,
    TARGET_FILE = MENU_FILE,
    TARGET_MAIL = MENU_MAIL,
    TARGET_CONFIGURE = MENU_CONFIGURE,
    TARGET_HELP = MENU_HELP,
    TARGET_ABOUT = MENU_COUNT,
};

struct DropDownMenu {
    int left, top, right, bottom;
    int itemCount;
    const char* const* items;
};

// menu.cpp
// The target of an event; clicks are read at clickRow and clickColumn.
MenuTarget targetForEvent(InputEvent event, int clickRow, int clickColumn);
// The menu's rectangle and items, with the marked item texts brought up to
// date for the open packet.
const DropDownMenu& dropDownMenu(MenuId menu);
// The shell's red notice box with the title and text, shown with the
// pointer until a key or click, which it returns.
InputEvent showShellNotice(const char* title, const char* text);
// Runs until the user confirms the exit.
void runMainMenu();

}  // namespace brindlex
