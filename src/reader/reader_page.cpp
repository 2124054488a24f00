#include "qwk/screens/session_access.h"
#include "reader/reader_screen.h"

#include <algorithm>
#include <string_view>

#include "config/color_scheme.h"
#include "qwk/message_index.h"
#include "qwk/packet_search.h"
#include "qwk/text_search.h"
#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

namespace {

constexpr uint8_t RIGHT_INDICATOR = 16;  // ►
constexpr uint8_t LEFT_INDICATOR = 17;   // ◄
constexpr uint8_t NO_MORE_INDICATOR = 254;
constexpr int LEFT_INDICATOR_COLUMN = 5;
constexpr int RIGHT_INDICATOR_COLUMN = 76;

uint8_t lineAttribute(std::string_view line) {
    const ColorScheme& colors = colorScheme();
    int foreground = isQuotedLine(line) ? colors.cyan : colors.white;
    return static_cast<uint8_t>(colors.blue * 16 + foreground);
}

// Message bytes go into the grid as glyphs: a carriage return or line feed
// in a message shows as its character and never moves the cursor.
void putLine(std::string_view line, int areaRow) {
    putRowText(1, TEXT_AREA_TOP + areaRow - 1, line, lineAttribute(line));
}

void showIndicators(MessageRef message) {
    const ColorScheme& colors = colorScheme();
    int count = messagesIndexed(messageIndex());
    bool more = message.position < count - 1;
    bool earlier = message.position > 0;
    putCell(RIGHT_INDICATOR_COLUMN, BUTTON_BAR_ROW, more ? RIGHT_INDICATOR : NO_MORE_INDICATOR,
            static_cast<uint8_t>(more ? colors.yellowOnGray : colors.darkGrayOnGray));
    putCell(LEFT_INDICATOR_COLUMN, BUTTON_BAR_ROW, earlier ? LEFT_INDICATOR : NO_MORE_INDICATOR,
            static_cast<uint8_t>(earlier ? colors.yellowOnGray : colors.darkGrayOnGray));
}

void clearTextArea() {
    enterTextArea();
    clearWindow();
}

// The first line after the page that starts at line first.
int pageEnd(const MessageLines& lines, int first) {
    int row = 1;
    int next = first;
    while (row <= TEXT_AREA_ROWS && next < lines.lineCount) {
        const bool fullWidth = messageLine(lines, next).size() == MESSAGE_LINE_WIDTH;
        // A full-width line on the last row would run off the area: it
        // waits for the next page.
        if (row == TEXT_AREA_ROWS && fullWidth) break;
        ++next;
        // A full line leaves the cursor on the following row by itself, and
        // the line break then skips that row.
        int cursorRow = fullWidth ? row + 1 : row;
        if (cursorRow >= TEXT_AREA_ROWS) break;
        row = cursorRow + 1;
    }
    return next;
}

// The first line of the first page, as paging shows them, that holds a
// line showing the text; 0 when none does.
int foundTextPage(const MessageLines& lines, const SearchPattern& pattern) {
    for (int first = 0;;) {
        const int end = pageEnd(lines, first);
        for (int line = first; line < end; ++line)
            if (findPattern(messageLine(lines, line), pattern) != std::string_view::npos) return first;
        if (end >= lines.lineCount) return 0;
        // The next page repeats the last line of this one, as paging does.
        first = std::max(end - 1, first + 1);
    }
}

}  // namespace

PageState openingPage(MessageRef message) {
    if (foundPlaceOf(lastSearch(), messageIndex().entries[static_cast<size_t>(message.position)].block) < 0) return {0};
    return {foundTextPage(messageLines(), lastSearch().pattern)};
}

void drawPage(PageState& page, MessageRef message) {
    mouseHide();
    const MessageLines& lines = messageLines();
    const int end = pageEnd(lines, page.nextLine);
    for (int row = 1; page.nextLine < end; ++page.nextLine) {
        std::string_view line = messageLine(lines, page.nextLine);
        putLine(line, row);
        row += line.size() == MESSAGE_LINE_WIDTH ? 2 : 1;
    }
    showIndicators(message);
    highlightFoundText(message);
    enterTextArea();
}

void pageForward(PageState& page, MessageRef message) {
    clearTextArea();
    // Full-width lines take two rows, so even a short message may not fit
    // one page; the lines it left over are paged on to like a long text.
    int lineCount = messageLines().lineCount;
    if (lineCount > TEXT_AREA_ROWS || page.nextLine < lineCount) {
        page.nextLine -= 1;
    } else {
        page.nextLine = 0;
    }
    drawPage(page, message);
}

void pageBack(PageState& page, MessageRef message) {
    clearTextArea();
    page.nextLine -= 2 * TEXT_AREA_ROWS - 1;
    if (page.nextLine < 0) page.nextLine = 0;
    drawPage(page, message);
}

}  // namespace brindlex
