// Bytes the terminal output encoder sends: a full redraw of the desktop and
// of a reader screen, against the changes the program makes most often.
// A one-line change should stay under 300 bytes, so a slow link keeps up.
#include <cstdio>
#include <cstring>

#include "bench_row.h"
#include "ui/terminal_backend.h"

using namespace brindlex;

namespace {

// Measures how many bytes encodeScreen produces for full redraws and for one-row changes. Two
// sample screens are painted cell by cell, then edited copies of them are encoded against the
// originals under three output profiles. Each comparison goes through report, which prints it and
// keeps the largest change in file-level variables shared by all profiles. main therefore prints
// the summary row only after the last profile has been measured.
void fillRow(ScreenGrid& grid, int row, uint8_t character, uint8_t attribute) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) cellAt(grid, column, row) = Cell{character, attribute};
}

// Columns count from 1, and text that would pass SCREEN_COLUMNS is cut off, not wrapped. Cells
// beyond the end of the text keep what they held, so callers fill the row first when old content
// must go.
void writeText(ScreenGrid& grid, int row, int column, const char* text, uint8_t attribute) {
    for (int i = 0; text[i] != 0 && column + i <= SCREEN_COLUMNS; ++i)
        cellAt(grid, column + i, row) = Cell{static_cast<uint8_t>(text[i]), attribute};
}

ScreenGrid desktop() {
    ScreenGrid grid{};
    for (int row = 1; row <= SCREEN_ROWS; ++row) fillRow(grid, row, 0xB0, 0x1F);
    // Row 1 was filled with the background pattern by the loop, so the menu bar has to be painted
    // after it, and its labels after the bar.
    fillRow(grid, 1, ' ', 0xF0);
    writeText(grid, 1, 1, "    Brindlex     ", 0x7E);
    writeText(grid, 1, 19, "   File   Mail   Configure", 0xF0);
    writeText(grid, 1, 75, "Help", 0xF0);
    grid.cursorShape = CURSOR_HIDDEN;
    // Both sample screens hide the cursor at the same place, and the edited copies inherit this,
    // so the compared screens differ only in their cells.
    grid.cursorColumn = grid.cursorRow = 1;
    return grid;
}

// A message on the reader screen: a framed header and lines of text.
ScreenGrid reader() {
    ScreenGrid grid{};
    for (int row = 1; row <= 5; ++row) fillRow(grid, row, ' ', 0x1F);
    fillRow(grid, 1, 0xCD, 0x1B);
    fillRow(grid, 5, 0xCD, 0x1B);
    writeText(grid, 2, 2, "From: Jane Example              Date: 12-03-94 21:14   Number: 1234", 0x1E);
    writeText(grid, 3, 2, "  To: All                       Conf: General Chat     Refer:  1201", 0x1E);
    writeText(grid, 4, 2, "Subj: Re: the new QWK door                              Status: Public", 0x1E);
    for (int row = 6; row <= 24; ++row) {
        fillRow(grid, row, ' ', 0x07);
        writeText(grid, row, 1, row % 4 == 0 ? " JE> Quoted text from the message this one answers, as it was."
                                             : "Plain message text that fills most of a line of the reader screen.",
                  row % 4 == 0 ? 0x0E : 0x07);
    }
    fillRow(grid, 25, ' ', 0x70);
    writeText(grid, 25, 2, "F1 Help  F4 Export  F5 New  F6 Reply  F7 Go To  F10 Save  Esc Done", 0x70);
    grid.cursorShape = CURSOR_HIDDEN;
    grid.cursorColumn = grid.cursorRow = 1;
    return grid;
}

// The largest one-line change of every profile and its full redraw.
size_t largestChange = 0;
// Set together with largestChange, so the two sizes come from the same screen and profile.
size_t fullOfLargest = 0;

// A change against the full redraw of the same screen, the reference.
void report(const char* what, const ScreenGrid& before, const ScreenGrid& after, const OutputProfile& profile) {
    size_t bytes = encodeScreen(after, &before, profile).size();
    size_t full = encodeScreen(after, nullptr, profile).size();
    std::printf("  %-44s %6zu bytes  %5.1f%% of a full redraw%s\n", what, bytes, 100.0 * bytes / full,
                bytes < 300 ? "" : "  (over 300)");
    // On a tie the earlier change stays.
    if (bytes > largestChange) {
        largestChange = bytes;
        fullOfLargest = full;
    }
}

void measure(const char* name, const OutputProfile& profile) {
    std::printf("%s\n", name);
    ScreenGrid base = desktop();
    std::printf("  %-44s %6zu bytes\n", "full redraw, desktop", encodeScreen(base, nullptr, profile).size());
    ScreenGrid page = reader();
    std::printf("  %-44s %6zu bytes\n", "full redraw, reader", encodeScreen(page, nullptr, profile).size());
    // The same grid serves as before and after, which gives the cost of an update with nothing to
    // change. It bypasses report and so cannot become the largest change.
    std::printf("  %-44s %6zu bytes\n", "unchanged screen", encodeScreen(page, &page, profile).size());

    ScreenGrid onFile = base;
    writeText(onFile, 1, 21, " File ", 0x0F);
    ScreenGrid onMail = base;
    writeText(onMail, 1, 27, " Mail ", 0x0F);
    // Both copies start from base, so this step restores columns 21 to 26 to the plain bar and
    // highlights columns 27 to 32.
    report("one line: menu bar highlight moved", onFile, onMail, profile);

    ScreenGrid status = page;
    fillRow(status, 25, ' ', 0x70);
    writeText(status, 25, 2, "Message 1235 of 1400   Conference 12: General Chat   Read   Private", 0x70);
    report("one line: status row rewritten", page, status, profile);

    ScreenGrid line = page;
    // Row 12 is one of the quoted rows in reader (12 % 4 is 0), so its text changes attribute from
    // 0x0E to 0x07 as well as wording.
    fillRow(line, 12, ' ', 0x07);
    writeText(line, 12, 1, "Another line of message text, in its place on the screen, all new.", 0x07);
    report("one line: message text line replaced", page, line, profile);

    ScreenGrid frame = base;
    // Each cell of the row changes both character (0xB0 to 0xCD) and attribute (0x1F to 0x4F).
    fillRow(frame, 9, 0xCD, 0x4F);  // the worst case: a whole row of frame glyphs
    report("one line: a row of box drawing", base, frame, profile);
}

}  // namespace

int main() {
    measure("256 colours, UTF-8", standardProfile(256, true));
    measure("8 colours, UTF-8", standardProfile(8, true));
    measure("8 colours, ASCII look-alikes", standardProfile(8, false));
    BenchRow row{"largest one-line change (reference: full redraw)", "bytes", double(largestChange),
                 double(fullOfLargest), TargetKind::VALUE_BELOW, 300};
    printRow(row);
    return 0;
}
