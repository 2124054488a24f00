/*
 * Builds the text of the about and help pages as single strings in which row breaks place each
 * line. The fixed pages are lists of numbered rows put together by joinLines, so a row's number
 * decides how far down it lands. The page of newer keys is laid out from NEW_KEY_ROWS instead, the
 * same table that newKeyRows hands to callers. Nothing is wrapped here, so line lengths and row
 * numbers have to suit the frames in help_screens.cpp by hand.
 */
#include <cstdio>
#include <initializer_list>
#include <string>

#include "help/help_screens.h"

namespace brindlex {

namespace {

// Codes of the arrow glyphs in the IBM PC character set. In ASCII they are control codes, 0x1B
// being ESC, so they mean arrows only where the text is drawn with that set.
constexpr char ARROW_UP = 0x18;
constexpr char ARROW_DOWN = 0x19;
constexpr char ARROW_RIGHT = 0x1A;
constexpr char ARROW_LEFT = 0x1B;

// Rows must be listed in ascending order: joinLines only moves down, so a repeated or lower number
// would join its text to the row before it.
struct HelpLine {
    int number;  // row of the text area, from 1
    std::string text;
};

// The lines in their rows: unlisted rows stay empty; no newline follows the
// last line, so the area never scrolls.
std::string joinLines(std::initializer_list<HelpLine> lines) {
    std::string text;
    // The row the end of text is on; it carries over from line to line, so only the difference is
    // filled with breaks.
    int row = 1;
    for (const HelpLine& line : lines) {
        for (; row < line.number; ++row) text += "\n\r";
        text += line.text;
    }
    return text;
}

// A line with arrow glyphs put into its format.
template <typename... Arrows>
std::string withArrows(const char* format, Arrows... arrows) {
    // Holds 95 characters and the terminator; snprintf cuts anything longer. The format needs one
    // %c for each arrow passed, which the compiler cannot be relied on to check here.
    char line[96];
    std::snprintf(line, sizeof line, format, arrows...);
    return line;
}

// Room for the rows between the heading line and the closing line.
constexpr int NEW_KEY_FIRST_LINE = 4;
// Row 18 stays blank below this, before the closing line on row 19.
constexpr int NEW_KEY_LAST_LINE = 17;

// Rows of one place must stand together, since a heading is printed whenever the place changes.
// The seven rows fill the page exactly down to row 17, so one more at the end would be left out of
// the page, though newKeyRows would still count it.
const KeyHelpRow NEW_KEY_ROWS[] = {
    {"  In the Reader and in Choose Conference", "F2", "Find a text in the packet or the conference"},
    {"  In the Reader and in Choose Conference", "Alt\xF9R", "List the replies stored for the packet"},
    {"  In the Reader", "F3", "Go To the next message found"},
    {"  In the Reader", "F9", "Show the thread of the message"},
    {"  In the Reader", "Alt\xF9T", "Keep the message's tag line in TAGLINES"},
    {"  In the list of Replies", "E, Del, <ENTER>", "Edit, delete or read the reply"},
    {"  Wherever a Key is awaited", "Ctrl\xF9" "Z", "Suspend to the shell, back with fg"},
};

// The leading spaces set the prompt's position by hand, as no padding is added when a page is
// built.
const char* const PRESS_ANY_KEY = "                         Press any Key";
const char* const PRESS_ENTER_TO_CONTINUE = "           Press <ENTER> to continue, any Key to Quit";

}  // namespace

std::string aboutText() {
    // Row 3 is reached with two breaks and row 9 with six more; nothing follows the last text.
    return joinLines({
        {3, "         Brindlex Offline Mail Reader"},
        {9, "           Press any key to continue"},
    });
}

std::string keyboardHelpText() {
    return joinLines({
        {2, "\xAF Main Menu Bar"},
        {4, "  Every option of the main menu bar is reached by holding Alt"},
        {5, "  and pressing the first letter of the option: Alt-F for File,"},
        {6, "  Alt-M for Mail and so on. In the drop-down menus the arrow"},
        {7, "  keys move the highlight and <ENTER> selects an option."},
        {8, "  <ESC> cancels any operation."},
        {10, "\xAF Text Entry Mode"},
        {12, "    For any text entry operation :"},
        {14, "    Ctrl-X        -     Clear entire entry"},
        {15, "    Backspace     -     Delete last entered character"},
        {16, "    <ENTER>       -     Confirm entry"},
        {17, "    <ESC>         -     Cancel operation"},
        {19, PRESS_ANY_KEY},
    });
}

std::string mouseHelpText() {
    return joinLines({
        {2, "\xAF General Operation"},
        {4, "  In the drop-down menus, point at an option and click the"},
        {5, "  left button to highlight it, then double-click to select it."},
        {6, "  Some selection lists also have an <OK> and an <ESC> button,"},
        {7, "  which are chosen with a left click."},
        {9, "  In every mouse operation the right button means escape: it"},
        {10, "  cancels the current option."},
        {12, "\xAF Text Entry"},
        {14, "  In text entry the left button accepts the entry and the"},
        {15, "  right button cancels it."},
        {18, PRESS_ANY_KEY},
    });
}

std::string configureHelpText() {
    return joinLines({
        {2, "\xAF Configuration"},
        {4, "  Brindlex must be configured to work properly. It supplies"},
        {5, "  default work, reply and save directories and uses your usual"},
        {6, "  editor as the editor command; confirm these settings or set"},
        {7, "  up your own."},
        {8, "  A terminal program may be named in the terminal configuration,"},
        {9, "  so that the BBS can be called directly from Brindlex."},
        {11, "  A tag line can be edited and saved; it is appended to every"},
        {12, "  reply composed in Brindlex."},
        {14, "\xAF Saving Configuration"},
        {16, "  Save in the Configure menu keeps the current configuration in"},
        {17, "  Brindlex's start-up directory, in the file BRINDLEX.INI."},
        {19, PRESS_ANY_KEY},
    });
}

std::string mailHelpText(int page) {
    if (page == 1)
        return joinLines({
            {2, "\xAF Options while in Qwk Mail"},
            {4, "     F1                    Help screen"},
            {5, "     F4                    Export message as a text file"},
            {6, "     F5                    Send a message to any conference"},
            {7, "     F6                    Reply to the current message"},
            {8, "     F7                    Go To any message in the conference"},
            {9, withArrows("   %c    %c                  Scan to next or previous message", ARROW_LEFT,
                           ARROW_RIGHT)},
            {10, withArrows("   %c    %c                  Scroll through the current message", ARROW_UP,
                            ARROW_DOWN)},
            {11, "     ESC                   Quit to Choose Conference"},
            {13, "  With a mouse, point at a feature on the button bar at the"},
            {14, "  bottom of the reader screen and click the left button."},
            {16, "  In every mouse operation a click of the right button means"},
            {17, "  escape."},
            {19, PRESS_ENTER_TO_CONTINUE},
        });
    // Some literals below are split after \xF9 because a hex escape takes in every hex digit that
    // follows: the F of "F10" would otherwise become part of the character code.
    if (page == 2)
        return joinLines({
            {2, "\xAF Additional Options while in Qwk Mail"},
            {4, "  Positioning Commands"},
            {5, withArrows("   Ctrl\xF9%c          Go To Last Read message", ARROW_LEFT)},
            {6, withArrows("   Ctrl\xF9%c          Go To First Unread message", ARROW_RIGHT)},
            {7, "   Home            Go To the First Message in the Conference"},
            {8, "   End             Go To the Last Message in the Conference"},
            {10, "  Miscellaneous Commands"},
            {11, "   Alt\xF9" "F           Turn On / Set Options for Formatted Reply"},
            {12, "   Ctrl\xF9" "F          Turn Off Formatted Reply"},
            {13, "   Ctrl\xF9" "F5         Send Message with Carbon Copies"},
            {14, "   Ctrl\xF9" "F6         Reply to Message with Carbon Copies"},
            {15, "   F8              Toggle Unreplied Delete"},
            {16, "   F10             Update and Save Reply Packet"},
            {17, "   Alt\xF9" "F10         Update Qwk Packet and Reply Packet"},
            {19, PRESS_ENTER_TO_CONTINUE},
        });
    // Any page number other than 1 or 2 ends up here.
    return joinLines({
        {2, "\xAF About QWK Mail "},
        {3, "  The QWK format, introduced by Sparkware in 1987, has become"},
        {4, "  a widely used standard for the transfer of message-base"},
        {5, "  information. The Brindlex Offline Mail Reader uses it to read"},
        {6, "  and send messages on local and net boards that support the"},
        {7, "  QWK format."},
        {9, "\xAF Spitfire BBS Features"},
        {10, "  Brindlex supports several features for Spitfire bulletin"},
        {11, "  boards running the Lakota and Shiloh systems. When Brindlex"},
        {12, "  finds that a packet comes from a Spitfire BBS, you can delete"},
        {13, "  from the mail queue the message you are answering, or a"},
        {14, "  message you leave unreplied."},
        {16, "  All users can send and answer SFNET messages as routed mail."},
        {19, PRESS_ANY_KEY},
    });
}

const KeyHelpRow* newKeyRows(int& count) {
    // Taken from the table's size, so it follows when rows are added or removed.
    count = static_cast<int>(sizeof NEW_KEY_ROWS / sizeof NEW_KEY_ROWS[0]);
    // The table is static, so the pointer stays valid and the caller must not free it.
    return NEW_KEY_ROWS;
}

std::string newKeysHelpText() {
    std::string text;
    int line = 1;
    // Moves down only: when wanted is not below the current row, nothing is added and the next
    // text continues on that row.
    auto moveTo = [&](int wanted) {
        for (; line < wanted; ++line) text += "\n\r";
    };
    moveTo(2);
    text += "\xAF Newer Options while in Qwk Mail";
    const char* place = nullptr;
    int next = NEW_KEY_FIRST_LINE;
    for (const KeyHelpRow& row : NEW_KEY_ROWS) {
        // Compares the characters, not the pointers, because equal literals need not share an
        // address. The null test comes first, as a string cannot be made from a null pointer.
        bool newPlace = !place || std::string(place) != row.place;
        // A new place needs two rows, its heading and its first key, so a heading is not started
        // when only row 17 is left. The break drops all the remaining rows, not just this one.
        if (next + (newPlace ? 1 : 0) > NEW_KEY_LAST_LINE) break;
        if (newPlace) {
            if (place && next < NEW_KEY_LAST_LINE) ++next;  // a blank line between places
            // The first heading goes on row 4 and its keys on 5 and 6; row 7 stays blank and the
            // second heading lands on row 8.
            moveTo(next++);
            text += row.place;
            place = row.place;
        }
        moveTo(next++);
        char formatted[96];
        // Keys are padded to 16 characters so that the meanings line up. The longest now, "E, Del,
        // <ENTER>", has 15 and leaves one space; a key of 16 or more would run straight into its
        // meaning.
        std::snprintf(formatted, sizeof formatted, "   %-16s%s", row.key, row.meaning);
        text += formatted;
    }
    // The prompt keeps its row however many keys were printed above it.
    moveTo(19);
    return text + PRESS_ANY_KEY;
}

}  // namespace brindlex
