/*
 * Shows the about box and the help pages one at a time, each until a key or click closes it. A
 * show function pairs a fixed frame with a text built in help_texts.cpp and passes both to
 * showPage, which runs the dialog and returns the closing key. Only the mail help looks at that
 * key. No state is kept between calls.
 */
#include "help/help_screens.h"

#include <cstdio>

#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialog_frame.h"
#include "ui/events.h"
#include "ui/keys.h"

namespace brindlex {

namespace {

struct PageFrame {
    int16_t left, top, right, bottom;
};

constexpr PageFrame ABOUT_FRAME = {15, 6, 65, 17};
constexpr PageFrame KEYBOARD_FRAME = {6, 3, 74, 23};
// One row shorter than the keyboard page, as its closing line is on text row 18, not 19.
constexpr PageFrame MOUSE_FRAME = {6, 3, 74, 22};
constexpr PageFrame CONFIGURE_FRAME = {6, 3, 75, 23};
constexpr PageFrame MAIL_FRAME = {6, 3, 74, 23};

enum PageLook { HELP_LOOK, ABOUT_LOOK };

DialogLayout pageLayout(const PageFrame& frame, PageLook look, const char* title, const std::string& text) {
    const ColorScheme& colors = colorScheme();
    const bool about = look == ABOUT_LOOK;
    // The layout gets a bare pointer into text, so the caller's string must stay alive until
    // askDialog returns.
    return {frame.left, frame.top, frame.right, frame.bottom, about ? colors.yellow : colors.black,
            colors.lightGray, -1, title, about ? colors.whiteOnMagenta : colors.lightRedOnWhite, text.c_str()};
}

// One page: open with the chirp, wait for a key or click, close. Returns
// the key (a left click reads as Enter, a right click as Esc).
InputEvent showPage(const PageFrame& frame, PageLook look, const char* title, const std::string& text) {
    InputEvent key = askDialog(pageLayout(frame, look, title, text), chirp);
    mouseShow();
    return key;
}

}  // namespace

void showAbout() {
    // Leaves 24 characters for the version; snprintf cuts a longer one.
    char title[40];
    std::snprintf(title, sizeof title, "Brindlex   ver %s", PROGRAM_VERSION);
    showPage(ABOUT_FRAME, ABOUT_LOOK, title, aboutText());
}

void showKeyboardHelp() { showPage(KEYBOARD_FRAME, HELP_LOOK, "Help on Keyboard", keyboardHelpText()); }

void showMouseHelp() { showPage(MOUSE_FRAME, HELP_LOOK, "Help on Mouse", mouseHelpText()); }

void showConfigureHelp() { showPage(CONFIGURE_FRAME, HELP_LOOK, "Help on Configure", configureHelpText()); }

void showMailHelp() {
    constexpr int MAIL_PAGES = 3;
    for (int page = 1; page <= MAIL_PAGES; ++page) {
        InputEvent key = showPage(MAIL_FRAME, HELP_LOOK, "Help on Mail", mailHelpText(page));
        if (key != KEY_ENTER) return;
    }
    // The closing key is dropped, as no page follows.
    showPage(MAIL_FRAME, HELP_LOOK, "Help on Newer Keys", newKeysHelpText());
}

}  // namespace brindlex
