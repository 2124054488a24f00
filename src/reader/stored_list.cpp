/*
 * Runs the list of stored replies and passes the chosen one on to be viewed, edited or deleted.
 * One StoredReplies object, read once at the start, is shared by the list and these actions, and
 * the lines are built anew from it on each round. The loop ends when the user leaves the list or
 * no reply remains. The small formatting functions serve the list line, and the reply view uses
 * some of them for its header.
 */
#include "reader/stored_list.h"

#include <cstdio>

#include "composer/fields.h"
#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "qwk/utf8_text.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/picklist.h"

namespace brindlex {

namespace {

const char* const DELETE_CHOICES[] = {"Delete This Reply", "Keep It"};

const char* kindMark(StoredKind kind) {
    switch (kind) {
        case STORED_CARBON_COPY: return "Copy";
        case STORED_REQUEST: return "Door";
        case STORED_MESSAGE: break;
    }
    return "";
}

void showStoredListNotice(const char* text) {
    const ColorScheme& colors = colorScheme();
    TextWindow box = dialogWindow({20, 9, 60, 14, colors.black, colors.lightGray, 0, "Replies", colors.blackOnWhite, text});
    showNoticeWindow(box);
}

// Choices count from 1, so only the first one deletes; any other result keeps the reply.
bool confirmDelete() { return runChoiceDialog("Delete Reply", 15, 3, DELETE_CHOICES, 2) == 1; }

// The list once; 0 when it was left, else the 1-based reply with the key
// that chose it (Enter, E or Delete) in key. The place in the list is kept for the next run.
int runList(const StoredReplies& replies, PickList& place, uint16_t& key) {
    // These keys end the list besides its own way of choosing. The array lives only for this call,
    // so of what is kept in place, only firstVisible and cursorRow may be used by the next run.
    const uint16_t commands[] = {keyForCharacter('e'), keyForCharacter('E'), KEY_DELETE};
    PickList list = pickListWindow({4, 7, 76, 24, menuListColors(), PICK_BUTTONS_FRAMED, 14, 1, "Replies"});
    list.firstVisible = place.firstVisible;
    list.cursorRow = place.cursorRow;
    list.endKeys = commands;
    list.endKeyCount = static_cast<int16_t>(sizeof commands / sizeof commands[0]);
    std::vector<std::string> lines;
    for (size_t i = 0; i < replies.file.replies.size(); ++i) lines.push_back(storedReplyLine(replies, i));
    int chosen = pickFromLines(list, lines);
    place = list;
    // A key of the list's own ends it on the current reply.
    key = list.endedBy ? list.endedBy : KEY_ENTER;
    // An end key gives no choice by itself, so the reply is worked out from the cursor:
    // firstVisible 5 and cursorRow 2 give 8, which the caller turns into index 7. When the list
    // was simply left, key still says Enter, so the caller must test the result before the key.
    return list.endedBy ? list.firstVisible + list.cursorRow + 1 : chosen;
}

void deleteReply(StoredReplies& replies, size_t index) {
    if (!confirmDelete()) return;
    if (!deleteStoredReply(replies, index))
        showProblemNotice("Delete Reply", "The reply file could not be rewritten: the disk may be\n\rfull or the "
                                          "work directory read-only.\n\n\rThe reply is still stored.");
}

}  // namespace

// Only a heading flagged as UTF-8 is converted; any other value passes through unchanged.
std::string shownField(const ReplyHeading& heading, const std::string& value) {
    return heading.utf8 ? utf8FieldToCp437(value) : value;
}

std::string storedConferenceName(const QwkHeader& header) {
    const OpenPacket& packet = openPacketState();
    int slot = listedConferenceSlot(packet, headerConference(header));
    return slot >= 0 ? std::string(packet.conferences[slot].name) : std::to_string(headerConference(header));
}

// index must be valid for both file.replies and headings, which run in parallel.
std::string storedReplyLine(const StoredReplies& replies, size_t index) {
    const StoredReply& reply = replies.file.replies[index];
    const ReplyHeading& heading = replies.headings[index];
    char line[96];
    // Each text is padded and cut to its column. The columns and blanks make 69 characters, and
    // even a 20-digit line count would fit the 96 bytes. To and Subject are converted before the
    // cut, so it cannot split a UTF-8 sequence.
    std::snprintf(line, sizeof line, "%-15.15s %-18.18s %-23.23s %5zu %-4s", storedConferenceName(reply.header).c_str(),
                  shownField(heading, heading.to).c_str(), shownField(heading, heading.subject).c_str(),
                  replyTextLines(reply, heading.utf8).size(),
                  kindMark(storedKind(replies, index)));
    return line;
}

void showStoredReplies() {
    if (!packetInfo().packetOpen) return;
    StoredReplies replies;
    RepliesRead read = readStoredReplies(replies);
    if (read == REPLIES_UNREADABLE)
        return showProblemNotice("Replies", "The reply file cannot be read.");
    if (read == REPLIES_NONE) return showStoredListNotice("\n\r       No replies are stored.");
    if (!replies.file.rest.empty())
        showProblemNotice("Replies", "The reply file ends in bytes that make no whole reply\n\r(it was cut short, or a "
                                     "block count is wrong). They are\n\rkept as they stand after the replies listed.");
    mouseHide();
    uint8_t savedScreen[SCREEN_CELLS * 2];
    readCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, savedScreen);
    const ConsoleState console = queryConsole();
    PickList place{};
    // Tested again after every action, so deleting the last reply ends the loop and leads to the
    // notice below, shown once the old screen is back.
    while (!replies.file.replies.empty()) {
        uint16_t key = 0;
        int chosen = runList(replies, place, key);
        // Must come before the subtraction: 0 would wrap to a huge index.
        if (chosen < 1) break;
        size_t index = static_cast<size_t>(chosen - 1);
        if (key == KEY_DELETE)
            deleteReply(replies, index);
        else if (key == KEY_ENTER)
            viewStoredReply(replies, index);
        else
            editStoredReply(replies, index);
    }
    mouseHide();
    writeCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, savedScreen);
    restoreConsole(console);
    if (replies.file.replies.empty()) showStoredListNotice("\n\r       No replies are stored.");
    mouseShow();
}

}  // namespace brindlex
