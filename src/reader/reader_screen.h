// The reader screen: a five-row header, the double rule, the 18-row text
// area and the button bar, with the message text paged through the area.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "qwk/formats.h"
#include "qwk/message_index.h"

namespace brindlex {

constexpr int TEXT_AREA_TOP = 7;
constexpr int TEXT_AREA_BOTTOM = 24;
constexpr int TEXT_AREA_ROWS = 18;
constexpr int BUTTON_BAR_ROW = 25;

// Where the text of the message stands: the first line not yet shown.
struct PageState {
    int nextLine;
};

// The header values in the order they are shown: number, reference,
// conference, from, to, subject, date, time.
using HeaderValues = std::array<std::string_view, 8>;

// reader_screen.cpp
// The fixed parts: the labels, the double rule and the button bar.
void drawReaderFrame();
// The header values in their fields.
void showHeaderValues(const HeaderValues& values);
// Shows the messages of the loaded index until the user leaves; an empty
// index (its file failed to open) gets a message box instead.
void runReader();
// The same from the message at that position.
void runReaderFrom(int first);
// The conference name to show and export: the conference's name, or for
// -1 the header's conference number in decimal.
std::string conferenceLabel(int conference, const QwkHeader& header);
// "Replied" at row 1 and "Deleted" at row 2, column 71, as the reader shows
// them for a replyMark; justStored: as a reply just stored marks them.
void showReplyMarks(uint8_t replyMark, bool justStored = false);
// The console window and attribute of the text area, cursor at its top.
void enterTextArea();

// Names the message of that header block in message: in the index
// loaded when it holds it and heldWillDo, else in the index of the
// conference at that table position, loaded for it. False, with a notice
// and the index as it was, when that index does not hold it either.
bool moveReaderTo(uint32_t block, int conference, bool heldWillDo, MessageRef& message);

// Where the last search's text shows in the whole From, To and Subject
// and on the page, its cells are picked out; for a message it found.
void highlightFoundText(MessageRef message);

// reader_page.cpp
// The page a message opens at: the first, but for a message the last
// search found, the first page that shows its text.
PageState openingPage(MessageRef message);
// Draws a page of the message lines from page.nextLine into the cleared
// text area, then the button bar's indicators of messages before and after.
void drawPage(PageState& page, MessageRef message);
void pageForward(PageState& page, MessageRef message);
void pageBack(PageState& page, MessageRef message);

}  // namespace brindlex
