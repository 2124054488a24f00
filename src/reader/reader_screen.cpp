#include "reader/reader_screen.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "config/color_scheme.h"
#include "config/dialogs/dialog_frame.h"
#include "qwk/long_fields.h"
#include "qwk/message_index.h"
#include "qwk/packet.h"
#include "qwk/packet_search.h"
#include "qwk/screens/session_access.h"
#include "reader/reader_commands.h"
#include "ui/console.h"
#include "ui/entry.h"
#include "ui/events.h"
#include "ui/keys.h"
#include "ui/window.h"

namespace brindlex {

namespace {

constexpr int MARK_COLUMN = 71;
constexpr uint8_t DOUBLE_RULE = 205;  // ═

struct Label {
    int row, column;
    const char* text;
};

// Must stay sorted by row and then column, without overlap, since labelText builds its text
// strictly forwards.
constexpr Label LABELS[] = {
    {1, 26, "Conference:"}, {2, 4, "From :"},      {3, 6, "To :"},       {3, 61, "Message :"},
    {4, 1, "Subject :"},    {4, 59, "Reference :"}, {5, 4, "Date :"},     {5, 26, "Time :"},
    {5, 52, "Number :"},    {5, 66, "Of :"},
};

// The labels as one text, rows joined by "\n\r", blanks between them.
std::string labelText() {
    std::string text, row;
    int current = 1;
    for (const Label& label : LABELS) {
        while (label.row > current) {
            text += row + "\n\r";
            row.clear();
            ++current;
        }
        // row.size() is unsigned, so a label starting left of the text so far would ask for a huge
        // run of blanks. On row 3, "To :" ends at column 9, and "Message :" at column 61 gets 51
        // blanks before it.
        row.append(label.column - 1 - row.size(), ' ');
        row += label.text;
    }
    return text + row;
}

// The button bar from column 2, with its key names picked out.
void drawButtonBar() {
    const ColorScheme& colors = colorScheme();
    char bar[96];
    // The blank after each \xB3 also ends the hex escape, which would otherwise take in the F or E
    // of the key name. Codes 17 and 16 are the arrows; drawPage has them repainted to show whether
    // there are messages on either side.
    std::snprintf(bar, sizeof bar,
                  "   %c  \xB3 F1-Help \xB3 F4-Export \xB3 F5-Send \xB3 F6-Reply \xB3 F7-Go To \xB3 ESC-Quit \xB3  %c   ",
                  17, 16);
    putTextAt(bar, BUTTON_BAR_ROW, 2, static_cast<uint8_t>(colors.darkGrayOnGray));
    // These columns follow from the bar text starting at column 2: F1 begins at its ninth
    // character, so it stands at column 10. New wording in the bar shifts these and the areas in
    // CLICK_AREAS.
    const Label keys[] = {{BUTTON_BAR_ROW, 10, "F1"}, {BUTTON_BAR_ROW, 20, "F4"}, {BUTTON_BAR_ROW, 32, "F5"},
                          {BUTTON_BAR_ROW, 42, "F6"}, {BUTTON_BAR_ROW, 53, "F7"}, {BUTTON_BAR_ROW, 64, "ESC"}};
    for (const Label& key : keys) putTextAt(key.text, key.row, key.column, static_cast<uint8_t>(colors.yellowOnGray));
}

}  // namespace

void drawReaderFrame() {
    const ColorScheme& colors = colorScheme();
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    fillCells(' ', colors.white, colors.blue, 1, 1, SCREEN_CELLS);
    fillCells(' ', colors.lightGray, colors.lightGray, 1, BUTTON_BAR_ROW, SCREEN_COLUMNS);
    setAttribute(static_cast<uint8_t>(colors.blue * 16 + colors.lightGray));
    moveCursor(1, 1);
    writeString(labelText().c_str());
    fillCells(DOUBLE_RULE, colors.lightMagenta, colors.blue, 1, 6, SCREEN_COLUMNS);
    drawButtonBar();
}

namespace {

struct HeaderField {
    int row, column, width;
    int16_t ColorScheme::*foreground;
    int classicWidth;  // painted for a value no longer than this; a longer one up to width
};

// Whole names and subjects run as far as their row has room: up to the
// blank before the next thing on it ("Deleted" at 71, "Message :" at 61,
// "Reference :" at 59), the field's painted margin included.
constexpr int CONFERENCE_WIDTH = 71 - 39 - 1;
constexpr int FROM_WIDTH = 71 - 11 - 1;
constexpr int TO_WIDTH = 61 - 11 - 1;
constexpr int SUBJECT_WIDTH = 59 - 11 - 1;

// In the order they are shown: number, reference, conference, from, to,
// subject, date, time.
constexpr HeaderField HEADER_FIELDS[] = {
    {3, 71, 7, &ColorScheme::lightCyan, 7},
    {4, 71, 7, &ColorScheme::lightCyan, 7},
    {1, 39, CONFERENCE_WIDTH, &ColorScheme::white, 15},
    {2, 11, FROM_WIDTH, &ColorScheme::white, 25},
    {3, 11, TO_WIDTH, &ColorScheme::white, 25},
    {4, 11, SUBJECT_WIDTH, &ColorScheme::white, 25},
    {5, 11, 8, &ColorScheme::lightGreen, 8},
    {5, 33, 5, &ColorScheme::lightGreen, 5},
};
constexpr int FROM_HEADER_FIELD = 3, SUBJECT_HEADER_FIELD = 5;

// The last column of a row's label text: its blanks up to there are in the
// labels' attribute, the cells after it in the screen's.
int labelRowEnd(int row) {
    int end = 0;
    for (const Label& label : LABELS)
        if (label.row == row) end = std::max(end, label.column + static_cast<int>(std::strlen(label.text)) - 1);
    return end;
}

// The cells of a field's wide room that a value does not take, as the
// fixed parts have them.
void restoreFixedBlanks(int row, int first, int last) {
    // A row's worth of blanks, of which the tail the stretch needs is put.
    static const std::string blanks(SCREEN_COLUMNS, ' ');
    auto blanksFor = [](int from, int to) { return blanks.c_str() + SCREEN_COLUMNS - (to - from + 1); };
    const ColorScheme& colors = colorScheme();
    const int labelsEnd = std::min(labelRowEnd(row), last);
    if (first <= labelsEnd)
        putTextAt(blanksFor(first, labelsEnd), row, first, static_cast<uint8_t>(colors.blue * 16 + colors.lightGray));
    first = std::max(first, labelsEnd + 1);
    if (first <= last) putTextAt(blanksFor(first, last), row, first, static_cast<uint8_t>(colors.whiteOnBlue));
}

// A value fills its classic width, or as much of the wide room as it takes.
int paintedWidth(const HeaderField& layout, std::string_view value) {
    size_t end = value.find_last_not_of(' ');
    int length = end == std::string_view::npos ? 0 : static_cast<int>(end + 1);
    return std::clamp(length, layout.classicWidth, layout.width);
}

void showHeaderFields(const QwkHeader& header, uint32_t block, int conference) {
    const LongFields whole = shownLongFields(packetSession(), header, block);
    const std::string label = conferenceLabel(conference, header);
    showHeaderValues({
        std::string_view(header.msgNumber, sizeof header.msgNumber),
        std::string_view(header.refNumber, sizeof header.refNumber),
        label,
        whole.from,
        whole.to,
        whole.subject,
        std::string_view(header.date, sizeof header.date),
        std::string_view(header.time, sizeof header.time),
    });
}

// The message's number has the five columns between "Number :" and
// "Of :"; a longer one begins in the blank before them.
constexpr int POSITION_COLUMN = 61;
constexpr int OF_LABEL_COLUMN = 66;

void showReaderCounts(int position) {
    uint8_t attribute = static_cast<uint8_t>(colorScheme().whiteOnBlue);
    char text[24];
    // The count, blanks after it covering a longer one shown before.
    char* end = std::to_chars(text, text + 16, static_cast<int>(messagesIndexed(messageIndex()))).ptr;
    std::memcpy(end, "  ", 3);
    putTextAt(text, 5, 71, attribute);
    end = std::to_chars(text, text + 16, position + 1).ptr;
    while (end - text < OF_LABEL_COLUMN - POSITION_COLUMN) *end++ = ' ';
    *end = '\0';
    const int length = static_cast<int>(end - text);
    putTextAt(text, 5, std::min(POSITION_COLUMN, OF_LABEL_COLUMN - length), attribute);
}

// The table position of the first listed conference whose number is the
// header's conference field. A number that names no listed conference
// falls back to the conference being read when that is a listed one (the
// board filed the message there); in the personal pseudo-conference it
// gives -1, no conference.
int messageConference(const QwkHeader& header) {
    const OpenPacket& packet = openPacketState();
    int listed = listedConferenceSlot(packet, headerConference(header));
    if (listed >= 0) return listed;
    int reading = messageIndex().conference;
    return reading >= 0 && reading < packet.info.conferenceCount ? reading : -1;
}

// The message's header and text are loaded (and its read marks written)
// first, in one read: the header's whole fields come from the kludge lines
// taken off the text. The conference to show it in, from its header.
void showMessage(MessageRef& message) {
    const MessageEntry& entry = messageIndex().entries[static_cast<size_t>(message.position)];
    // The found message shown last is where F3 goes on from.
    int found = foundPlaceOf(lastSearch(), entry.block);
    if (found >= 0) lastSearch().shown = found;
    char label[STATUS_LABEL_BYTES];
    markShown(messageIndex(), message.position, label);
    loadMessageLines(packetSession(), message.position);
    const QwkHeader& header = messageLines().header;
    message.conference = messageConference(header);
    showHeaderFields(header, entry.block, message.conference);
    putTextAt(label, 1, 1, static_cast<uint8_t>(colorScheme().greenOnBlue));
    showReplyMarks(entry.replyMark);
    showReaderCounts(message.position);
}

// A conference whose index could not be read although it counts messages.
void reportEmptyIndex() {
    const ColorScheme& colors = colorScheme();
    TextWindow box = dialogWindow({20, 9, 60, 14, colors.black, colors.lightGray, 0, "Qwk Mail", colors.blackOnWhite,
                                   "\n\r   The messages of this conference\n\r        cannot be read."});
    showNoticeWindow(box);
}


}  // namespace

void showHeaderValues(const HeaderValues& values) {
    const ColorScheme& colors = colorScheme();
    int i = 0;
    for (const HeaderField& layout : HEADER_FIELDS) {
        EntryField field = {};
        field.row = static_cast<int16_t>(layout.row);
        field.column = static_cast<int16_t>(layout.column);
        const std::string_view value = values[i++];
        const int width = paintedWidth(layout, value);
        field.width = static_cast<int16_t>(width);
        field.foreground = colors.*layout.foreground;
        field.background = colors.blue;
        field.inputMode = ENTRY_TEXT;
        // As much of the value as a field can show, ended for it.
        char shown[sizeof field.text];
        const size_t length = std::min(value.size(), sizeof shown - 1);
        std::memcpy(shown, value.data(), length);
        shown[length] = '\0';
        showEntryField(field, shown);
        // The field paints one margin cell on either side.
        restoreFixedBlanks(layout.row, layout.column + width + 1, layout.column + layout.width);
    }
}

std::string conferenceLabel(int conference, const QwkHeader& header) {
    // A negative conference has no table entry, so the number from the header is shown instead.
    if (conference >= 0) return openPacketState().conferences[conference].name;
    return std::to_string(headerConference(header));
}

void showReplyMarks(uint8_t replyMark, bool justStored) {
    const ColorScheme& colors = colorScheme();
    uint8_t green = static_cast<uint8_t>(colors.greenOnBlue);
    // Right after a reply is stored the marks are written in green, the
    // blanks of "Deleted" not set too.
    uint8_t blank = static_cast<uint8_t>(justStored ? colors.greenOnBlue : colors.whiteOnBlue);
    bool replied = isRepliedMark(replyMark);
    bool deleted = isDeletedMark(replyMark);
    putTextAt(replied ? "Replied" : "       ", 1, MARK_COLUMN, replied ? green : blank);
    putTextAt(deleted ? "Deleted" : "       ", 2, MARK_COLUMN, deleted ? green : blank);
}

namespace {

int indexPositionOf(uint32_t block) {
    const MessageIndex& index = messageIndex();
    for (int p = 0; p < messagesIndexed(index); ++p)
        if (index.entries[p].block == block) return p;
    return NO_MESSAGE;
}

// Picks out the cells of a row from first to last where the text shows.
void highlightRow(int row, int first, int last, const SearchPattern& pattern, uint8_t attribute) {
    std::string cells;
    for (int column = first; column <= last; ++column) cells += static_cast<char>(getCell(column, row).character);
    const size_t length = pattern.folded.size();
    for (size_t at = findPattern(cells, pattern); at != std::string::npos; at = findPattern(cells, pattern, at + length))
        for (size_t i = 0; i < length; ++i) {
            int column = first + static_cast<int>(at + i);
            putCell(column, row, getCell(column, row).character, attribute);
        }
}

}  // namespace

bool moveReaderTo(uint32_t block, int conference, bool heldWillDo, MessageRef& message) {
    const int before = messageIndex().conference;
    int position = heldWillDo || before == conference ? indexPositionOf(block) : NO_MESSAGE;
    if (position < 0 && conference >= 0 && conference != before) {
        loadConferenceIndex(packetSession(), conference);
        position = indexPositionOf(block);
        if (position < 0 && before >= 0) loadConferenceIndex(packetSession(), before);
    }
    if (position < 0) {
        const ColorScheme& colors = colorScheme();
        showNotice({16, 9, 64, 14, colors.black, colors.lightGray, -1, "Qwk Mail", colors.blackOnWhite,
                    "\n\r   That message is not among those the\n\r   reader holds of its conference."});
        return false;
    }
    message.position = position;
    return true;
}

void highlightFoundText(MessageRef message) {
    if (foundPlaceOf(lastSearch(), messageIndex().entries[message.position].block) < 0) return;
    const SearchPattern& pattern = lastSearch().pattern;
    const uint8_t attribute = static_cast<uint8_t>(colorScheme().blackOnGray);
    // From, To and Subject: the fields' own cells, not their labels.
    for (int field = FROM_HEADER_FIELD; field <= SUBJECT_HEADER_FIELD; ++field) {
        const HeaderField& layout = HEADER_FIELDS[field];
        highlightRow(layout.row, layout.column, layout.column + layout.width - 1, pattern, attribute);
    }
    for (int row = TEXT_AREA_TOP; row <= TEXT_AREA_BOTTOM; ++row) highlightRow(row, 1, SCREEN_COLUMNS, pattern, attribute);
}

void enterTextArea() {
    const ColorScheme& colors = colorScheme();
    setWindow(1, TEXT_AREA_TOP, SCREEN_COLUMNS, TEXT_AREA_BOTTOM);
    setAttribute(static_cast<uint8_t>(colors.blue * 16 + colors.white));
    moveCursor(1, 1);
}

void runReader() { runReaderFrom(0); }

void runReaderFrom(int first) {
    const ColorScheme& colors = colorScheme();
    if (messagesIndexed(messageIndex()) < 1) return reportEmptyIndex();
    if (first < 0 || first >= messagesIndexed(messageIndex())) first = 0;
    mouseHide();
    uint8_t savedScreen[SCREEN_CELLS * 2];
    readCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, savedScreen);
    drawReaderFrame();
    setAttribute(static_cast<uint8_t>(colors.blue * 16 + colors.white));
    MessageRef message = {first, 0};
    for (;;) {
        showMessage(message);
        enterTextArea();
        ReaderStep step = readMessage(message);
        mouseHide();
        clearWindow();
        setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
        if (step == STEP_LEAVE) break;
        if (step == STEP_PREVIOUS) --message.position;
        if (step == STEP_NEXT) ++message.position;
    }
    writeCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, savedScreen);
    setAttribute(static_cast<uint8_t>(colors.lightGray * 16 + colors.black));
}

}  // namespace brindlex
