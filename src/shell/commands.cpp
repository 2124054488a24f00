/*
 * Turns a menu pick into work. runMenuCommand looks up the table row for the menu and item, tests
 * the row's guard against the state of the open packet, and then either calls the row's function
 * or tells the loop that the exit was asked for. The guard is read at the moment of the pick, so a
 * command that opens or closes a packet changes what the next pick may run.
 */
#include "shell/commands.h"

#include "composer/compose.h"
#include "config/config.h"
#include "config/dialogs/dialogs.h"
#include "help/help_screens.h"
#include "qwk/close_packet.h"
#include "qwk/open_packet.h"
#include "qwk/packet.h"
#include "qwk/screens/close_screen.h"
#include "qwk/screens/open_screen.h"
#include "qwk/screens/packet_status.h"
#include "qwk/screens/screen_viewer.h"
#include "qwk/screens/session_access.h"
#include "qwk/screens/text_conversion.h"
#include "reader/conference_list.h"
#include "reader/export.h"
#include "services/process_dirs.h"
#include "shell/desktop.h"
#include "shell/external.h"

namespace brindlex {

namespace {

// The table holds functions without parameters. A default argument is no part of a function's
// type, so runTerminal cannot stand in a row itself and needs this wrapper.
void mailTerminal() { runTerminal(nullptr); }
void saveSettingsCommand() { saveSettings(startupDir()); }
// packetOpen is read when the command runs, so the dialog gets the state at the pick and not that
// at program start.
void editDirectoriesCommand() { editDirectories(packetInfo().packetOpen); }
void chooseCompressionCommand() { chooseCompression(packetInfo().packetOpen); }
void chooseColorCommand() { chooseColor(drawDesktop); }

// One row per menu item, in menu order. File "Exit" runs nothing of its
// own: the loop asks for the confirmation.
const CommandRow COMMAND_TABLE[] = {
    {MENU_FILE, 1, ANY_TIME, runOpenCommand, false},
    {MENU_FILE, 2, WITH_PACKET, runCloseCommand, false},
    {MENU_FILE, 3, WITH_PACKET, showWelcomeScreen, false},
    {MENU_FILE, 4, WITH_PACKET, showBulletinScreen, false},
    {MENU_FILE, 5, WITH_PACKET, showLogOffScreen, false},
    {MENU_FILE, 6, ANY_TIME, runPacketStatusCommand, false},
    {MENU_FILE, 7, ANY_TIME, runInteractiveShell, false},
    {MENU_FILE, 8, ANY_TIME, nullptr, true},

    {MENU_MAIL, 1, WITH_PACKET, readQwkMail, false},
    {MENU_MAIL, 2, WITH_PERSONAL_MAIL, readPersonalMail, false},
    {MENU_MAIL, 3, WITH_PACKET, sendNewMessage, false},
    {MENU_MAIL, 4, WITH_PACKET, runReadTextCommand, false},
    {MENU_MAIL, 5, WITH_PACKET, saveMessagesText, false},
    {MENU_MAIL, 6, WITH_ADD_REQUEST, sendAddRequest, false},
    {MENU_MAIL, 7, WITH_DROP_REQUEST, sendDropRequest, false},
    {MENU_MAIL, 8, ANY_TIME, mailTerminal, false},

    {MENU_CONFIGURE, 1, ANY_TIME, editDirectoriesCommand, false},
    {MENU_CONFIGURE, 2, WITHOUT_PACKET, chooseCompressionCommand, false},
    {MENU_CONFIGURE, 3, ANY_TIME, editEditorCommand, false},
    {MENU_CONFIGURE, 4, ANY_TIME, editTerminal, false},
    {MENU_CONFIGURE, 5, ANY_TIME, editPacketExtension, false},
    {MENU_CONFIGURE, 6, ANY_TIME, chooseUpdateMode, false},
    {MENU_CONFIGURE, 7, ANY_TIME, chooseConferenceScope, false},
    {MENU_CONFIGURE, 8, ANY_TIME, chooseQuoteStyle, false},
    {MENU_CONFIGURE, 9, ANY_TIME, editTagline, false},
    {MENU_CONFIGURE, 10, ANY_TIME, chooseColorCommand, false},
    {MENU_CONFIGURE, 11, ANY_TIME, saveSettingsCommand, false},

    {MENU_HELP, 1, ANY_TIME, showKeyboardHelp, false},
    {MENU_HELP, 2, ANY_TIME, showMouseHelp, false},
    {MENU_HELP, 3, ANY_TIME, showConfigureHelp, false},
    {MENU_HELP, 4, ANY_TIME, showMailHelp, false},
};

// Rows count their items from 1, so item 0 finds no row and gives null.
const CommandRow* findRow(MenuId menu, int item) {
    for (const CommandRow& row : COMMAND_TABLE)
        if (row.menu == menu && row.item == item) return &row;
    return nullptr;
}

bool hasControlName() { return packetInfo().controlName[0] != '\0'; }

}  // namespace

// The tests stand in this order for a reason: slot > 0 comes before the cast, which would turn a
// negative slot into a huge index, and the size is checked before the list is indexed. With 5
// conferences, slots 1 to 4 can pass; slot 0 means no personal mail.
bool hasPersonalMail() {
    const OpenPacket& packet = openPacketState();
    int slot = packet.info.personalSlot;
    return packet.info.packetOpen && slot > 0 && static_cast<size_t>(slot) < packet.conferences.size() &&
           packet.conferences[static_cast<size_t>(slot)].messageCount > 0;
}

bool guardHolds(CommandGuard guard) {
    const PacketInfo& info = packetInfo();
    switch (guard) {
        case ANY_TIME: return true;
        case WITH_PACKET: return info.packetOpen;
        case WITHOUT_PACKET: return !info.packetOpen;
        case WITH_PERSONAL_MAIL: return hasPersonalMail();
        // This test and the next split controlTypes between them: 1 allows drop requests, 2 allows
        // add requests and 3 allows both. Either one also needs a control name.
        case WITH_ADD_REQUEST: return info.packetOpen && info.controlTypes > 1 && hasControlName();
        case WITH_DROP_REQUEST:
            return info.packetOpen && hasControlName() && (info.controlTypes == 1 || info.controlTypes == 3);
    }
    // Reached for a value outside the enumeration, which is refused.
    return false;
}

CommandOutcome runMenuCommand(MenuId menu, int item) {
    const CommandRow* row = findRow(menu, item);
    // An unknown item and a refused guard both end as COMMAND_DONE, so the caller cannot tell them
    // from a command that ran.
    if (!row || !guardHolds(row->guard)) return COMMAND_DONE;
    if (row->asksExit) return COMMAND_ASKS_EXIT;
    if (row->run) row->run();
    return COMMAND_DONE;
}

}  // namespace brindlex
