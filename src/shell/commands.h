// The command table: one row per item of the drop-down menus, with the
// condition under which it runs and the function that does the work.
#pragma once

namespace brindlex {

enum MenuId : int { MENU_FILE = 0, MENU_MAIL = 1, MENU_CONFIGURE = 2, MENU_HELP = 3, MENU_COUNT = 4 };

// When a command may run; otherwise picking it does nothing at all.
enum CommandGuard : int {
    ANY_TIME,
    WITH_PACKET,          // a packet is open
    WITHOUT_PACKET,       // no packet is open
    WITH_PERSONAL_MAIL,   // the open packet has personal mail
    WITH_ADD_REQUEST,     // the open packet's door takes add requests
    WITH_DROP_REQUEST,    // the open packet's door takes drop requests
};

using CommandFunction = void (*)();

struct CommandRow {
    MenuId menu;
    int item;  // 1-based, as the menu returns it
    CommandGuard guard;
    CommandFunction run;  // nullptr: nothing to run (the exit is the loop's)
    bool asksExit;
};

enum CommandOutcome : int { COMMAND_DONE, COMMAND_ASKS_EXIT };

// commands.cpp
bool guardHolds(CommandGuard guard);
// True when the open packet has a PERSONAL entry with messages.
bool hasPersonalMail();
// Runs the command of the item picked from a menu (item 0 runs nothing).
CommandOutcome runMenuCommand(MenuId menu, int item);

}  // namespace brindlex
