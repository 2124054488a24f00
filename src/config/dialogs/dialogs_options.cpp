// The number dialogs of the Configure choices and the file error box.
#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "config/dialogs/dialogs.h"
#include "ui/events.h"

namespace brindlex {

namespace {

constexpr int16_t SHORTEST_FORMAT_LENGTH = 20;
constexpr int16_t LONGEST_FORMAT_LENGTH = 79;

// Two digits at most, so an accepted number lies between 0 and 99.
EntryField numberField(int16_t row) { return dialogField(row, 22, 2, ENTRY_DIGITS, 2); }

// A typed 5 or an empty field becomes 20, and 99 becomes 79.
int16_t clampFormatLength(int16_t length) {
    if (length < SHORTEST_FORMAT_LENGTH) return SHORTEST_FORMAT_LENGTH;
    if (length > LONGEST_FORMAT_LENGTH) return LONGEST_FORMAT_LENGTH;
    return length;
}

// Edits a formatting length; an accepted value is kept within 20..79.
bool editFormatLength(EntryField& field, int16_t& length) {
    // A cancelled edit returns before the clamp, so an earlier value is left exactly as it was,
    // even one outside the range.
    if (!editNumber(field, length)) return false;
    length = clampFormatLength(length);
    return true;
}

}  // namespace

void editFormatOptions() {
    Config& settings = config();
    OpenDialog dialog;
    openDialog(dialog, {18, 6, 62, 17, colorScheme().black, colorScheme().lightGray, -1,
                        " Format Options", TITLE_BLACK_ON_BRIGHT_WHITE,
                        "\n\r Edit Format Line Length Parameters...\n\n\r   Line Length :"
                        "\n\n\r  Break Length :\n\n\n\r          Press <ESC> to Quit"});
    EntryField lineLength = numberField(5);
    EntryField breakLength = numberField(7);
    prefillNumber(lineLength, settings.formatLineLength);
    prefillNumber(breakLength, settings.formatBreakLength);
    // Esc in the first field skips the second. Each length is stored as soon as it is accepted, so
    // Esc in the second field does not take back the first.
    if (editFormatLength(lineLength, settings.formatLineLength))
        editFormatLength(breakLength, settings.formatBreakLength);
    closeDialog(dialog);
    mouseShow();
}

void editAutoUpdate() {
    Config& settings = config();
    OpenDialog dialog;
    openDialog(dialog, {18, 6, 62, 15, colorScheme().black, LIGHT_GRAY_IN_BOTH_SCHEMES, -1,
                        "Auto Update", TITLE_BLACK_ON_BRIGHT_WHITE,
                        "\n\r Update work after entering messages...\n\n\r    # Messages :"
                        "\n\n\n\r          Press <ESC> to Quit"});
    EntryField count = numberField(5);
    prefillNumber(count, settings.autoUpdateCount);
    // The result is not needed: on Esc the old count stays and goes through the same check. A
    // stored count of 0 therefore ends in updating at close whether the user types 0, empties the
    // field or presses Esc, while Esc with an old count of 5 keeps both the 5 and the mode.
    editNumber(count, settings.autoUpdateCount);
    // Updating after fewer than one message means nothing: update at close.
    if (settings.autoUpdateCount < 1) {
        // Mode and count change together, so automatic updating is not left on with a count below
        // 1. chooseUpdateMode relies on this, having set UPDATE_AUTO just before the call.
        settings.updateMode = UPDATE_AT_CLOSE;
        settings.autoUpdateCount = 0;
    }
    closeDialog(dialog);
    mouseShow();
}

void showFileError() {
    // The box only informs, so the answer that closes it is dropped; saveSettings reports the
    // failure to its caller by returning false.
    askDialog({16, 6, 64, 14, colorScheme().black, colorScheme().lightGray, -1, "File Error",
               TITLE_BLACK_ON_BRIGHT_WHITE,
               "\n\n\r      ERROR : Cannot Open Output File\n\n\r      Canceling Operation..."
               "\n\n\r              press any key"});
}

}  // namespace brindlex
