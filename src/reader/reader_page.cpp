#include "reader/reader_screen.h"

#include <string_view>

#include "config/color_scheme.h"
#include "qwk/message_index.h"
#include "ui/console.h"
#include "ui/events.h"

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
    uint8_t attribute = lineAttribute(line);
    for (size_t i = 0; i < line.size(); ++i)
        putCell(static_cast<int>(i) + 1, TEXT_AREA_TOP + areaRow - 1, static_cast<uint8_t>(line[i]), attribute);
}

void showIndicators(MessageRef message) {
    const ColorScheme& colors = colorScheme();
    int count = messageIndex().count;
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

}  // namespace

void drawPage(PageState& page, MessageRef message) {
    mouseHide();
    const MessageLines& lines = messageLines();
    int row = 1;
    while (row <= TEXT_AREA_ROWS && page.nextLine < lines.lineCount) {
        std::string_view line = messageLine(lines, page.nextLine);
        int length = static_cast<int>(line.size());
        // A full-width line on the last row would run off the area: it
        // waits for the next page.
        if (row == TEXT_AREA_ROWS && length == MESSAGE_LINE_WIDTH) break;
        putLine(line, row);
        ++page.nextLine;
        // A full line leaves the cursor on the following row by itself, and
        // the line break then skips that row.
        int cursorRow = length == MESSAGE_LINE_WIDTH ? row + 1 : row;
        if (cursorRow >= TEXT_AREA_ROWS) break;
        row = cursorRow + 1;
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
