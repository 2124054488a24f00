// A stored reply on the reader screen, as the board will get it: its
// header's fields (the whole To and Subject), its text with the tag line.
#include <cstdio>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/utf8_text.h"
#include "reader/reader_screen.h"
#include "reader/stored_list.h"
#include "ui/console.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace brindlex {

namespace {

constexpr int PAGE_STEP = TEXT_AREA_ROWS - 1;  // the line at the seam shows on both pages

// Lines as the screen takes them: a longer one goes on in the next row.
std::vector<std::string> screenLines(const StoredReply& reply, bool utf8) {
    // Text is converted before it is cut, so that one byte is one screen cell. The loop body runs
    // once even for an empty line, which keeps blank lines as rows; a line of exactly
    // SCREEN_COLUMNS gives one row, one character more gives two.
    std::vector<std::string> rows;
    for (std::string line : replyTextLines(reply, utf8)) {
        if (utf8) line = utf8FieldToCp437(line);
        size_t at = 0;
        do {
            rows.push_back(line.substr(at, SCREEN_COLUMNS));
            at += SCREEN_COLUMNS;
        } while (at < line.size());
    }
    return rows;
}

void drawText(const std::vector<std::string>& lines, size_t first) {
    const ColorScheme& colors = colorScheme();
    mouseHide();
    // Sets the window to the text area first, so that clearWindow leaves the header and the button
    // bar alone.
    enterTextArea();
    clearWindow();
    for (int row = 0; row < TEXT_AREA_ROWS && first + static_cast<size_t>(row) < lines.size(); ++row) {
        const std::string& line = lines[first + static_cast<size_t>(row)];
        // The colour is decided row by row, so the continuation of a long line is tested on its
        // own.
        int foreground = isQuotedLine(line.c_str()) ? colors.cyan : colors.white;
        auto attribute = static_cast<uint8_t>(colors.blue * 16 + foreground);
        for (size_t i = 0; i < line.size(); ++i)
            putCell(static_cast<int>(i) + 1, TEXT_AREA_TOP + row, static_cast<uint8_t>(line[i]), attribute);
    }
    mouseShow();
}

void drawHeader(const StoredReplies& replies, size_t index) {
    const ColorScheme& colors = colorScheme();
    const QwkHeader& header = replies.file.replies[index].header;
    const ReplyHeading& heading = replies.headings[index];
    // The array holds only views, some into strings made right here. Those strings last until this
    // call ends, so the values must not be gathered in a variable beforehand. Their order is the
    // one HeaderValues lays down.
    showHeaderValues({
        fieldText(header.msgNumber, sizeof header.msgNumber), fieldText(header.refNumber, sizeof header.refNumber),
        storedConferenceName(header), fieldText(header.fromName, sizeof header.fromName), shownField(heading, heading.to), shownField(heading, heading.subject),
        fieldText(header.date, sizeof header.date), fieldText(header.time, sizeof header.time),
    });
    auto green = static_cast<uint8_t>(colors.greenOnBlue);
    // Both texts are 15 characters long and so cover the same cells.
    putTextAt(header.status == '*' ? " Private reply " : " Public reply  ", 1, 1, green);
    auto white = static_cast<uint8_t>(colors.whiteOnBlue);
    char count[32];
    std::snprintf(count, sizeof count, "%zu  ", replies.file.replies.size());
    putTextAt(count, 5, 71, white);
    std::snprintf(count, sizeof count, "%zu  ", index + 1);
    putTextAt(count, 5, 61, white);
    // The reader's keys do not apply here: the bar says what does.
    fillCells(' ', colors.lightGray, colors.lightGray, 1, BUTTON_BAR_ROW, SCREEN_COLUMNS);
    putTextAt("   \x18\x19 PgUp PgDn-Scroll \xB3 ESC-Back to Replies", BUTTON_BAR_ROW, 2,
              static_cast<uint8_t>(colors.darkGrayOnGray));
    // Repaints the key name within the bar text: it stands 25 characters in, and the bar starts at
    // column 2, hence 27. Changing the text before it moves this column.
    putTextAt("ESC", BUTTON_BAR_ROW, 27, static_cast<uint8_t>(colors.yellowOnGray));
}

}  // namespace

void viewStoredReply(const StoredReplies& replies, size_t index) {
    if (index >= replies.file.replies.size()) return;
    // Only the console state is kept here. The screen's cells are not, so the caller has to put
    // them back, as showStoredReplies does from its saved copy.
    const ConsoleState console = queryConsole();
    mouseHide();
    drawReaderFrame();
    // Must follow drawReaderFrame, which fills the whole screen and draws the reader's own button
    // bar that this one replaces.
    drawHeader(replies, index);
    const std::vector<std::string> lines = screenLines(replies.file.replies[index], replies.headings[index].utf8);
    size_t first = 0;
    drawText(lines, first);
    for (;;) {
        InputEvent event = pollEvent();
        if (event == KEY_ESC || event == EVENT_RIGHT_CLICK) break;
        bool forward = event == KEY_DOWN || event == KEY_PGDN;
        bool back = event == KEY_UP || event == KEY_PGUP;
        // The arrows move by a page just as PgUp and PgDn do. With 40 rows, first goes 0, 17, 34
        // and stops there, since 34 + 18 is past the end. Going back, the comparison keeps the
        // unsigned subtraction from wrapping below 0. A key that changes nothing skips the redraw.
        if (forward && first + TEXT_AREA_ROWS < lines.size()) first += PAGE_STEP;
        else if (back && first > 0) first = first > PAGE_STEP ? first - PAGE_STEP : 0;
        else continue;
        drawText(lines, first);
    }
    mouseHide();
    restoreConsole(console);
}

}  // namespace brindlex
