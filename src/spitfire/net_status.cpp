/*
 * Decides how a reply is sent in a network conference and finds the node that routed mail goes to.
 * askNetStatus offers four choices, in an order that depends on the message being answered. For
 * the node, findShilohNode reads the message lines first and asks the user when they give none. A
 * node is accepted at exactly NODE_NUMBER_LENGTH characters, whichever way it was found.
 */
#include "spitfire/net_status.h"

#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "services/text_field.h"
#include "ui/console.h"
#include "ui/entry.h"
#include "ui/events.h"
#include "ui/window.h"

namespace brindlex {

namespace {

// Label and status stand together, so a choice gives the right status in either order. The two
// tables differ just in their first two entries.
constexpr NetStatusChoice LOCAL_FIRST[NET_STATUS_CHOICES] = {
    {"Local Echo", NET_LOCAL_ECHO},
    {"Net Mail", NET_MAIL},
    {"SFNet Routed Mail", NET_ROUTED},
    {"Cancel This Message", NET_CANCEL},
};
constexpr NetStatusChoice NET_FIRST[NET_STATUS_CHOICES] = {
    {"Net Mail", NET_MAIL},
    {"Local Echo", NET_LOCAL_ECHO},
    {"SFNet Routed Mail", NET_ROUTED},
    {"Cancel This Message", NET_CANCEL},
};

constexpr char SFNET_MARK = '@';
constexpr const char SHILOH_PREFIX[] = " * SHILOH";
constexpr const char ORIGIN_PREFIX[] = " * Origin:";

constexpr int NODE_LEFT = 10, NODE_TOP = 6, NODE_RIGHT = 70, NODE_BOTTOM = 14;
constexpr int NODE_ENTRY_ROW = 6, NODE_ENTRY_COLUMN = 22;

// The origin line's last word: after its last space, the first character
// never counting as one, trailing white space left out.
std::string lastWord(std::string_view line) {
    std::string text(line);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
        text.pop_back();
    size_t space = text.find_last_of(' ');
    // The inner test is for an empty line: substr(1) on an empty string would throw.
    if (space == std::string::npos || space == 0) return text.substr(text.empty() ? 0 : 1);
    return text.substr(space + 1);
}

TextWindow nodeWindow(const char* text) {
    const ColorScheme& colors = colorScheme();
    return dialogWindow({NODE_LEFT, NODE_TOP, NODE_RIGHT, NODE_BOTTOM, colors.black, colors.lightGray, -1,
                         "SFNET Node", colors.blackOnWhite, text});
}

// True when the conference can carry routed mail (its name begins with '@').
bool isSfnetConference(int conferenceIndex) {
    // conferenceIndex is used directly as an index, so it must name an entry of the open packet.
    return openPacketState().conferences[conferenceIndex].name[0] == SFNET_MARK;
}

}  // namespace

const NetStatusChoice* netStatusChoices(const QwkHeader* answered) {
    // A blank netTag in the answered message puts "Local Echo" on top. Another tag, or a null
    // header when nothing is answered, puts "Net Mail" there.
    return answered && answered->netTag == ' ' ? LOCAL_FIRST : NET_FIRST;
}

NetStatus askNetStatus(const QwkHeader* answered) {
    // A lakotaDoor of 0 gives net mail without asking.
    if (packetInfo().lakotaDoor == 0) return NET_MAIL;
    const NetStatusChoice* choices = netStatusChoices(answered);
    const char* items[NET_STATUS_CHOICES];
    for (int i = 0; i < NET_STATUS_CHOICES; ++i) items[i] = choices[i].label;
    int choice = runChoiceDialog("Select Net Status", 16, 4, items, NET_STATUS_CHOICES);
    // The dialog counts from 1 and gives 0 for no choice, which cancels the message. Choice 2
    // reads entry 1: "Net Mail" in LOCAL_FIRST, "Local Echo" in NET_FIRST.
    return choice == 0 ? NET_CANCEL : choices[choice - 1].status;
}

// node must have room for NODE_NUMBER_LENGTH + 1 bytes and is an empty string whenever the result
// is false. The first line with the SHILOH prefix settles the matter: if the line after it is
// missing, is no origin line or ends in a word of the wrong length, later lines are not tried.
bool shilohNodeIn(const MessageLines& lines, char* node) {
    node[0] = '\0';
    for (int i = 0; i < lines.lineCount; ++i) {
        if (!startsWith(messageLine(lines, i), SHILOH_PREFIX)) continue;
        if (i + 1 >= lines.lineCount) return false;
        std::string_view origin = messageLine(lines, i + 1);
        std::string word = lastWord(origin);
        if (!startsWith(origin, ORIGIN_PREFIX) || word.size() != NODE_NUMBER_LENGTH) return false;
        std::snprintf(node, NODE_NUMBER_LENGTH + 1, "%s", word.c_str());
        return true;
    }
    return false;
}

bool findShilohNode(char* node, int conferenceIndex) {
    if (shilohNodeIn(messageLines(), node)) return true;
    return askNodeNumber(node, conferenceIndex);
}

bool askNodeNumber(char* node, int conferenceIndex) {
    // Outside an '@' conference the answer is no, without a dialog.
    if (!isSfnetConference(conferenceIndex)) return false;
    OpenDialog dialog;
    if (!openDialogWindow(dialog, nodeWindow("\n\n\r  You must enter the SFNET Node Number...\n\n\r  Enter number :")))
        return false;
    EntryField field = dialogField(NODE_ENTRY_ROW, NODE_ENTRY_COLUMN, NODE_NUMBER_LENGTH, ENTRY_UPPER_FULL, 0);
    char typed[81] = "";
    // A shorter entry is refused even when the user confirmed it, and node then keeps what it
    // held. The result is stored first so that the dialog is closed on both paths.
    bool accepted = editEntryField(field, typed) && std::strlen(typed) == NODE_NUMBER_LENGTH;
    if (accepted) std::memcpy(node, typed, NODE_NUMBER_LENGTH + 1);  // with its terminator
    closeDialog(dialog);
    return accepted;
}

void showCannotVerify() {
    TextWindow box = nodeWindow(
        "\n\n\r  Cannot verify this message as a SFNET message.\n\n\r  Canceling Routed Mail...        "
        "press any key");
    showNoticeWindow(box);
}

bool askDeleteOriginal() {
    const char* items[] = {"Delete Original", "Retain Original"};
    // Item 1 is the one that deletes; a result of 0 or 2 keeps the original.
    return runChoiceDialog("Delete Original Message", 15, 3, items, 2) == 1;
}

}  // namespace brindlex
