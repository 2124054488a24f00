/*
 * Shows the thread of a message as a pick list and moves the reader to the message picked. The
 * thread is fetched as a vector, turned into one text line per message in the same order, and the
 * picked row then indexes the vector again, so the two must stay in step. A block of 0 marks a
 * stored reply, which is listed but cannot be opened.
 */
#include "reader/thread_list.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/long_fields.h"
#include "qwk/packet.h"
#include "qwk/packet_messages.h"
#include "qwk/screens/session_access.h"
#include "reader/reader_screen.h"
#include "ui/console.h"
#include "ui/dialog.h"
#include "ui/picklist.h"

namespace brindlex {

namespace {

constexpr int LINE_WIDTH = 69;
constexpr int VISIBLE_ROWS = 14;
// A thread this long shows the fields of the headers alone: reading the
// top of every message for its whole fields would keep the user waiting.
constexpr size_t WHOLE_FIELDS_MOST = 500;

void showReplyNotice() {
    const ColorScheme& colors = colorScheme();
    showNotice({16, 9, 64, 14, colors.black, colors.lightGray, -1, "Thread", colors.blackOnWhite,
                "\n\r   Your reply, stored in the reply packet:\n\r   it is not in the packet to be read."});
}

std::vector<std::string> threadLines(const std::vector<ThreadMessage>& thread) {
    std::vector<std::string> lines;
    lines.reserve(thread.size());
    // Decided once for the whole list: 500 messages still get whole fields, 501 do not.
    const bool whole = thread.size() <= WHOLE_FIELDS_MOST;
    for (const ThreadMessage& message : thread) {
        LongFields fields;
        if (message.block == 0)
            fields = chooseLongFields(message.header, nullptr, MessageText{});
        else if (whole)
            fields = messageLongFields(packetSession(), message.header, message.block);
        else
            fields = chooseLongFields(message.header, headerSectionOf(packetSession(), message.block), MessageText{});
        lines.push_back(threadLine(message, fieldTextTrimmed(fields.from.data(), static_cast<int>(fields.from.size())),
                                   fields.subject));
    }
    return lines;
}

// The list opens with the shown message current, its page around it.
void placeOn(PickList& list, int row, int count) {
    // Rows 0 to 13 fit on the first page, so only the cursor moves.
    if (row < VISIBLE_ROWS) {
        list.cursorRow = static_cast<int16_t>(row);
        return;
    }
    // Puts the row mid-page but keeps the last page full: of 40 lines, row 20 gives first 13 and
    // cursor 7, row 38 gives first 26 and cursor 12. It cannot go negative, as a row past 13 means
    // more than 14 lines.
    int first = std::min(row - VISIBLE_ROWS / 2, count - VISIBLE_ROWS);
    list.firstVisible = static_cast<int16_t>(first);
    list.cursorRow = static_cast<int16_t>(row - first);
}

}  // namespace

std::string threadLine(const ThreadMessage& message, const std::string& from, const std::string& subject) {
    char number[16];
    if (message.block == 0)
        std::snprintf(number, sizeof number, "  reply");
    else
        std::snprintf(number, sizeof number, "%7ld", fieldNumber(message.header.msgNumber, sizeof message.header.msgNumber));
    std::string line = number;
    line += "  ";
    // Two blanks a level, capped so that a deep answer does not push its author and subject off
    // the line.
    line.append(static_cast<size_t>(2 * std::min(message.depth, THREAD_DEPTH_SHOWN)), ' ');
    std::string author = from.substr(0, 20);
    author.resize(20, ' ');
    line += author + "  " + subject;
    // Number, gaps and author take 31 columns, which leaves 38 for an unindented subject; longer
    // ones are cut, shorter ones padded.
    line.resize(LINE_WIDTH, ' ');
    return line;
}

bool chooseFromThread(MessageRef& message) {
    const MessageEntry& entry = messageIndex().entries[message.position];
    int shownRow = -1;
    std::vector<ThreadMessage> thread = messageThread(packetSession(), entry.block, shownRow);
    if (thread.empty()) return false;
    const std::vector<std::string> lines = threadLines(thread);
    const std::string title = "Thread: " + std::to_string(thread.size()) + (thread.size() == 1 ? " message" : " messages");
    PickList list = pickListWindow({4, 7, 76, 24, menuListColors(), PICK_BUTTONS_FRAMED, VISIBLE_ROWS, 1, title.c_str()});
    // A row still at -1 opens the list on its first line.
    placeOn(list, std::max(shownRow, 0), static_cast<int>(lines.size()));
    for (;;) {
        int chosen = pickFromLines(list, lines);
        // Picks count from 1; anything lower leaves without touching message.
        if (chosen < 1) return false;
        const ThreadMessage& picked = thread[static_cast<size_t>(chosen - 1)];
        if (picked.block == 0) {
            showReplyNotice();
            continue;
        }
        int conference = listedConferenceSlot(openPacketState(), headerConference(picked.header));
        return moveReaderTo(picked.block, conference, true, message);
    }
}

}  // namespace brindlex
