// The small choice lists of the Configure menu, each marking the setting in
// force with «.
#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "ui/events.h"

namespace brindlex {

namespace {

constexpr int16_t LIST_LEFT = 33;
constexpr int16_t LIST_TOP = 2;

// The item whose 1-based number equals the setting is marked; a setting
// without an item marks nothing.
template <int COUNT>
void markNumbered(bool (&marked)[COUNT], int number) {
    // Every element is written, so callers can pass an uninitialised array.
    for (int index = 0; index < COUNT; ++index) marked[index] = index + 1 == number;
}

}  // namespace

void chooseCompression(bool packetOpen) {
    if (packetOpen) return;
    // The names are local arrays because runChoiceList writes the mark over the last blank of
    // each.
    char pkzip[] = "Pkzip          ", lha[] = "LHA            ", arj[] = "ARJ            ";
    char* const items[] = {pkzip, lha, arj};
    bool marked[3];
    markNumbered(marked, config().compression);
    const int16_t choice = runChoiceList(LIST_LEFT, LIST_TOP, 52, 6, items, marked, 3);
    // This setting is stored 1-based, so the choice goes in as it is: LHA is 2. The other lists
    // here store the choice less one.
    if (choice != 0) config().compression = choice;
}

void chooseQuoteStyle() {
    Config& settings = config();
    char initials[] = "Initials       ", outline[] = "Outline        ",
         formatted[] = "Formatted      ";
    char* const items[] = {initials, outline, formatted};
    bool marked[3];
    markNumbered(marked, settings.quoteStyle + 1);
    // Formatting is a switch of its own beside the quote style, so two items can be marked at
    // once, such as Initials and Formatted.
    if (settings.formattedReply == 1) marked[2] = true;
    const int16_t choice = runChoiceList(LIST_LEFT, LIST_TOP, 52, 6, items, marked, 3);
    if (choice == 1 || choice == 2) settings.quoteStyle = static_cast<int16_t>(choice - 1);
    // Esc and the two styles end here; only the third item goes on to flip the switch, and its
    // lengths are asked for only when it has just been turned on.
    if (choice != 3) return;
    settings.formattedReply = settings.formattedReply ? 0 : 1;
    if (settings.formattedReply) editFormatOptions();
}

void chooseColor(void (*redrawDesktop)()) {
    Config& settings = config();
    char blackAndWhite[] = "B / W          ", colour[] = "Color          ";
    char* const items[] = {blackAndWhite, colour};
    bool marked[2];
    markNumbered(marked, settings.colorMode + 1);
    const int16_t choice = runChoiceList(LIST_LEFT, LIST_TOP, 52, 5, items, marked, 2);
    // Choosing the mode already in force is treated like Esc, which saves a redraw of the whole
    // desktop.
    if (choice == 0 || choice - 1 == settings.colorMode) return;
    settings.colorMode = static_cast<int16_t>(choice - 1);
    // The scheme must follow the new mode before anything is drawn, as redrawDesktop and the
    // attribute below take their colours from it.
    applyColorScheme();
    redrawDesktop();
    // The background goes in the high four bits and the foreground in the low ones: grey 7 on
    // black 0 as text colour gives 0x70.
    setAttribute(static_cast<uint8_t>(colorScheme().lightGray * 16 + colorScheme().black));
    mouseMoveTo(1, 1);
    mouseShow();
}

void chooseUpdateMode() {
    char never[] = "Don't Update     ", atClose[] = "At Close         ",
         automatic[] = "Auto Update      ";
    char* const items[] = {never, atClose, automatic};
    bool marked[3];
    markNumbered(marked, config().updateMode + 1);
    const int16_t choice = runChoiceList(LIST_LEFT, LIST_TOP, 54, 6, items, marked, 3);
    if (choice == 0) return;
    // The mode is stored before the count is asked for, because editAutoUpdate may set it back to
    // UPDATE_AT_CLOSE; storing it afterwards would undo that.
    config().updateMode = static_cast<int16_t>(choice - 1);
    if (config().updateMode == UPDATE_AUTO) editAutoUpdate();
}

void chooseConferenceScope() {
    char yours[] = "Your Conferences     ", all[] = "All Conferences      ";
    char* const items[] = {yours, all};
    bool marked[2];
    markNumbered(marked, config().conferenceScope + 1);
    const int16_t choice = runChoiceList(LIST_LEFT, LIST_TOP, 58, 5, items, marked, 2);
    // Stored from 0: the first item gives 0, the second 1, and Esc leaves the setting alone.
    if (choice != 0) config().conferenceScope = static_cast<int16_t>(choice - 1);
}

}  // namespace brindlex
