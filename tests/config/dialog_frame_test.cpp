// How the problem boxes break their texts into lines.
#include <gtest/gtest.h>

#include <string>

#include "config/dialogs/dialog_frame.h"

using namespace brindlex;

// A blank at a break is dropped, a slash stays at the line's end, and a word with neither is cut
// at the width. At width 16, "/home/ann/mail/" takes 15 cells, so "reply/BOARD.RE0" goes to the
// next line.
TEST(WrapText, BreaksAtBlanksAfterSlashesAndKeepsTheTextsOwnLines) {
    struct Case {
        std::string text;
        size_t width;
        std::string lines;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"one two three", 8, "one two\n\rthree"},
        {"/home/ann/mail/reply/BOARD.RE0", 16, "/home/ann/mail/\n\rreply/BOARD.RE0"},
        {"kept as\n\r/a/b", 8, "kept as\n\r/a/b"},
        {"first line\n\rsecond longer line", 12, "first line\n\rsecond\n\rlonger line"},
        {"abcdefghij", 4, "abcd\n\refgh\n\rij"},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.lines) << c.text;
}
