/*
 * Asks the questions that go with a message and writes dates and times as short fixed-width text.
 * The send-as question picks one of two ordered tables and maps the chosen row back to its value.
 * The recipient dialog paints its labels from the composition, then lays two entry fields over
 * that text, so the conference index, date and time have to be filled in before it is called.
 */
#include <cstdio>
#include <cstring>

#include "composer/compose.h"
#include "composer/fields.h"
#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "ui/console.h"
#include "ui/entry.h"
#include "ui/events.h"
#include "ui/window.h"

namespace brindlex {

namespace {

// Each row carries its own value, so the order can differ between the two tables without askSendAs
// knowing which one it got.
constexpr SendAsChoice PUBLIC_FIRST[SEND_AS_CHOICES] = {
    {"Public Mail", SEND_PUBLIC},
    {"Private Mail", SEND_PRIVATE},
    {"Cancel This Message", SEND_CANCEL},
};
constexpr SendAsChoice PRIVATE_FIRST[SEND_AS_CHOICES] = {
    {"Private Mail", SEND_PRIVATE},
    {"Public Mail", SEND_PUBLIC},
    {"Cancel This Message", SEND_CANCEL},
};

constexpr int DIALOG_LEFT = 10, DIALOG_TOP = 6, DIALOG_RIGHT = 69, DIALOG_BOTTOM = 17;
// What the conference row holds after its label, inside the box's margins.
constexpr int CONFERENCE_NAME_ROOM = DIALOG_RIGHT - DIALOG_LEFT - 3 - 18;
constexpr int FIELDS_LEFT = 18, FIELDS_TOP = 7, FIELDS_RIGHT = 67, FIELDS_BOTTOM = 16;
// The rows count from 1 in the text of sendDialog: its leading line end puts Conference on row 2,
// Date on 4, From on 5, To on 7 and Subject on 9. A change to that text has to move these too.
constexpr int FIELD_COLUMN = 14, RECIPIENT_ROW = 7, SUBJECT_ROW = 9;

TextWindow sendDialog(const Composition& composition) {
    const ColorScheme& colors = colorScheme();
    const OpenPacket& packet = openPacketState();
    char text[sizeof TextWindow::text];
    std::snprintf(text, sizeof text,
                  "\n\r    Conference :  %.*s\n\n\r          Date :  %s %s\n\r          From :  %s\n\n\r            To "
                  ":\n\n\r       Subject :",
                  CONFERENCE_NAME_ROOM, packet.conferences[static_cast<size_t>(composition.conferenceIndex)].name.c_str(),
                  composition.dateText, composition.timeText,
                  packet.info.userName);
    return dialogWindow({DIALOG_LEFT, DIALOG_TOP, DIALOG_RIGHT, DIALOG_BOTTOM, colors.black, colors.lightGray, -1,
                         "Send Message", colors.blackOnWhite, text});
}

std::tm localNow() {
    std::time_t now = std::time(nullptr);
    std::tm when{};
    localtime_r(&now, &when);
    return when;
}

}  // namespace

const SendAsChoice* sendAsChoices(const QwkHeader* answered, bool preferPrivate) {
    bool answeredPrivate = answered && isPrivateMessage(*answered);
    return answeredPrivate || preferPrivate ? PRIVATE_FIRST : PUBLIC_FIRST;
}

SendAs askSendAs(const QwkHeader* answered, bool preferPrivate) {
    const SendAsChoice* choices = sendAsChoices(answered, preferPrivate);
    const char* items[SEND_AS_CHOICES];
    for (int i = 0; i < SEND_AS_CHOICES; ++i) items[i] = choices[i].label;
    int choice = runChoiceDialog("Send message as..", 15, 3, items, SEND_AS_CHOICES);
    // The answer counts from 1, with 0 for no choice: in PRIVATE_FIRST, 1 gives SEND_PRIVATE and 3
    // gives SEND_CANCEL.
    return choice == 0 ? SEND_CANCEL : choices[choice - 1].sendAs;
}

bool askRecipientAndSubject(Composition& composition) {
    OpenDialog dialog;
    if (!openDialogWindow(dialog, sendDialog(composition))) return false;
    setWindow(FIELDS_LEFT, FIELDS_TOP, FIELDS_RIGHT, FIELDS_BOTTOM);
    EntryField recipient = dialogField(RECIPIENT_ROW, FIELD_COLUMN, COMPOSE_NAME_LENGTH, ENTRY_UPPER, 0);
    EntryField subject = dialogField(SUBJECT_ROW, FIELD_COLUMN, COMPOSE_NAME_LENGTH, ENTRY_TEXT, 0);
    char to[81] = "";
    char about[81] = "";
    // Leaving the first field with Esc skips the second. The composition is written only when both
    // were accepted and otherwise keeps its old values.
    bool accepted = editEntryField(recipient, to) && editEntryField(subject, about);
    if (accepted) {
        composition.to = to;
        composition.subject = about;
    }
    closeDialog(dialog);
    return accepted;
}

std::string dateTextFor(const std::tm& when) {
    int year = when.tm_year + 1900;
    char text[32];
    // tm_mon counts from 0. The year 1999 gives 99, 2000 gives 00 and 2024 gives 24.
    std::snprintf(text, sizeof text, "%02d-%02d-%02d", when.tm_mon + 1, when.tm_mday,
                  (year <= 1999 ? year - 1900 : year - 2000) % 100);
    return text;
}

std::string timeTextFor(const std::tm& when) {
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", when.tm_hour, when.tm_min);
    return text;
}

std::string currentDateText() { return dateTextFor(localNow()); }
std::string currentTimeText() { return timeTextFor(localNow()); }

}  // namespace brindlex
