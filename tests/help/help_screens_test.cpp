/*
 * Draws the help pages against a scripted backend and checks what lands on the screen, how paging
 * reacts to input, and whether the help texts fit their windows. Keys and clicks are queued first
 * and a show function is then called, because the script must already hold its input when the page
 * waits. A page left waiting on an empty script throws ScriptExhausted, which lets a test read the
 * page while it is still drawn. The same script object also records tones, and the 500 Hz ones
 * serve as a count of pages opened.
 */
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/config.h"
#include "help/help_screens.h"
#include "support/screen_test.h"
#include "ui/keys.h"
#include "ui/window.h"

using namespace brindlex;

namespace {

// Fixes the colour mode before a page is drawn, since the title, text and shadow checks compare
// exact attribute values. The base SetUp must run first; the scheme is applied after the mode is
// set.
struct HelpTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        config().colorMode = 1;
        applyColorScheme();
    }

    // Runs a screen until it waits with nothing left in the script.
    static void runUntilWaiting(const std::function<void()>& show) {
        // A show function that returns normally fails here too, so a page that closes without
        // waiting for a key is noticed. The callers read the screen after the throw, so the page
        // must still be in the cells at that point.
        EXPECT_THROW(show(), ScriptExhausted);
    }

    // One 500 Hz tone is expected per page shown. The tones pile up in the script, so a test that
    // counts more than once has to replace the script or clear its tones in between.
    int chirps() const {
        int count = 0;
        for (const RecordedTone& tone : script.tones)
            if (tone.hertz == 500) ++count;
        return count;
    }
};

struct QuotedLine {
    int line;
    std::string text;
};

struct PageCase {
    const char* name;
    std::function<void()> show;
    // Zero means the page is the first one its show function opens. The four pages behind
    // showMailHelp use 0 to 3.
    int keysBefore;  // Enters that lead to the page (Help on Mail)
    // Edges of the frame in screen cells, with top as the title bar's row. The shadow is looked
    // for one column beyond right.
    int left, top, right;
    std::string title;
    std::vector<QuotedLine> lines;
};

// Some literals are split after \xF9 because a hex escape takes in as many hex digits as follow:
// "\xF9F" would be read as one escape with three digits. The R and T after Alt\xF9 are no hex
// digits, so those literals need no split.
std::vector<PageCase> pageCases() {
    return {
        {"about", showAbout, 0, 15, 6, 65, "Brindlex   ver 1.6",
         {{3, "         Brindlex Offline Mail Reader"}, {9, "           Press any key to continue"}}},
        {"keyboard", showKeyboardHelp, 0, 6, 3, 74, "Help on Keyboard",
         {{2, "\xAF Main Menu Bar"},
          {10, "\xAF Text Entry Mode"},
          {12, "    For any text entry operation :"},
          {14, "    Ctrl-X        -     Clear entire entry"},
          {15, "    Backspace     -     Delete last entered character"},
          {16, "    <ENTER>       -     Confirm entry"},
          {17, "    <ESC>         -     Cancel operation"},
          {19, "                         Press any Key"}}},
        {"mouse", showMouseHelp, 0, 6, 3, 74, "Help on Mouse",
         {{2, "\xAF General Operation"}, {12, "\xAF Text Entry"}, {18, "                         Press any Key"}}},
        {"configure", showConfigureHelp, 0, 6, 3, 75, "Help on Configure",
         {{2, "\xAF Configuration"},
          {14, "\xAF Saving Configuration"},
          {19, "                         Press any Key"}}},
        {"mail page 1", showMailHelp, 0, 6, 3, 74, "Help on Mail",
         {{2, "\xAF Options while in Qwk Mail"},
          {4, "     F1                    Help screen"},
          {5, "     F4                    Export message as a text file"},
          {6, "     F5                    Send a message to any conference"},
          {7, "     F6                    Reply to the current message"},
          {8, "     F7                    Go To any message in the conference"},
          {9, "   \x1B    \x1A                  Scan to next or previous message"},
          {10, "   \x18    \x19                  Scroll through the current message"},
          {11, "     ESC                   Quit to Choose Conference"},
          {19, "           Press <ENTER> to continue, any Key to Quit"}}},
        {"mail page 2", showMailHelp, 1, 6, 3, 74, "Help on Mail",
         {{2, "\xAF Additional Options while in Qwk Mail"},
          {4, "  Positioning Commands"},
          {5, "   Ctrl\xF9\x1B          Go To Last Read message"},
          {6, "   Ctrl\xF9\x1A          Go To First Unread message"},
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
          {19, "           Press <ENTER> to continue, any Key to Quit"}}},
        {"mail page 3", showMailHelp, 2, 6, 3, 74, "Help on Mail",
         {{2, "\xAF About QWK Mail "},
          {9, "\xAF Spitfire BBS Features"},
          {19, "                         Press any Key"}}},
        {"newer keys", showMailHelp, 3, 6, 3, 74, "Help on Newer Keys",
         {{2, "\xAF Newer Options while in Qwk Mail"},
          {4, "  In the Reader and in Choose Conference"},
          {5, "   F2              Find a text in the packet or the conference"},
          {6, "   Alt\xF9R           List the replies stored for the packet"},
          {8, "  In the Reader"},
          {9, "   F3              Go To the next message found"},
          {10, "   F9              Show the thread of the message"},
          {11, "   Alt\xF9T           Keep the message's tag line in TAGLINES"},
          {13, "  In the list of Replies"},
          {14, "   E, Del, <ENTER> Edit, delete or read the reply"},
          {16, "  Wherever a Key is awaited"},
          {17, "   Ctrl\xF9" "Z          Suspend to the shell, back with fg"},
          {19, "                         Press any Key"}}},
    };
}

TEST_F(HelpTest, EveryPageShowsItsTitleBarAndQuotedLinesInTheirRows) {
    for (const PageCase& page : pageCases()) {
        SCOPED_TRACE(page.name);
        // A fresh script drops the previous page's leftover input and its recorded tones, so the
        // count at the end of the loop starts from zero.
        script = ScriptedBackend{};
        attachBackend(&script);
        mouseInit(1);
        // For mail page 3, two Enters turn pages 1 and 2, and the next wait finds the script empty
        // and throws with page 3 on the screen.
        for (int i = 0; i < page.keysBefore; ++i) script.queueKey(KEY_ENTER);
        runUntilWaiting(page.show);

        std::string titleRow = screenRowText(page.top, page.left, page.right);
        // The blanks around the title are part of the search, so a longer title that merely
        // contains this one does not match.
        EXPECT_NE(titleRow.find(" " + page.title + " "), std::string::npos) << titleRow;
        // Making a std::string compares the characters; two const char pointers would be compared
        // by address. The about page has title and text colours of its own.
        bool about = page.name == std::string("about");
        EXPECT_EQ(getCell(page.left, page.top).attribute, about ? 0xDF : 0xFC) << "title bar";
        EXPECT_EQ(getCell(page.left + 2, page.top + 1).attribute, about ? 0x7E : 0x70) << "text";
        // The mask keeps the background half of the attribute, so the shadow must be black behind
        // whatever foreground colour it has.
        EXPECT_EQ(getCell(page.right + 1, page.top + 1).attribute & 0xF0, 0) << "shadow";

        int textColumn = page.left + 2;
        for (const QuotedLine& line : page.lines) {
            int row = page.top + line.line;
            // Two columns are left out at each side. The about page spans columns 15 to 65, so its
            // text runs from 17 to 63, the 47 columns given as its width in the next test.
            std::string shown = screenRowText(row, textColumn, page.right - 2);
            EXPECT_EQ(shown.substr(0, line.text.size()), line.text) << "line " << line.line;
            // Together with the prefix check above this pins the whole row: after the quoted text
            // nothing but blanks may follow, so an extra word at the end fails as well.
            EXPECT_EQ(shown.find_first_not_of(' ', line.text.size()), std::string::npos) << "line " << line.line;
        }
        // The page reached by the last Enter chirps too, hence one more than the Enters sent.
        EXPECT_EQ(chirps(), page.keysBefore + 1);
    }
}

TEST_F(HelpTest, TextLinesStayInsideTheTextArea) {
    // Rows of the text area beyond the last listed line would mean a wrap.
    const struct {
        std::string text;
        size_t width;
        int rows;
    } areas[] = {
        {aboutText(), 47, 10},         {keyboardHelpText(), 65, 19}, {mouseHelpText(), 65, 18},
        {configureHelpText(), 66, 19}, {mailHelpText(1), 65, 19},    {mailHelpText(2), 65, 19},
        {mailHelpText(3), 65, 19},    {newKeysHelpText(), 65, 19},
    };
    for (const auto& area : areas) {
        // Strictly smaller, so that the window's buffer has room for a terminating null after the
        // text.
        EXPECT_LT(area.text.size(), sizeof(TextWindow::text));
        // Rows are one more than the separators: a text without any is a single row, and a
        // separator at the very end adds an empty row that counts.
        int rows = 1;
        size_t start = 0;
        for (;;) {
            // The separator is a line feed followed by a carriage return, in that order, which is
            // why the next start lies two characters on.
            size_t end = area.text.find("\n\r", start);
            std::string line = area.text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            // A line as wide as the area is already refused: for the width of 47 the longest
            // accepted line has 46 characters.
            EXPECT_LT(line.size(), area.width) << line;
            if (end == std::string::npos) break;
            start = end + 2;
            ++rows;
        }
        EXPECT_LE(rows, area.rows);
    }
}

TEST_F(HelpTest, APageClosesOnAnyKeyAndLeavesTheScreenAsItWas) {
    // Row 12 lies under the page, which starts at row 3 and has text down to row 22, so the
    // pattern is covered while the page is open and must come back when it closes.
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) putCell(column, 12, 'x', 0x1E);
    std::string before = screenDump();
    script.queueKey(keyForCharacter('q'));
    // Called without the throw check: a page that wanted a second key would throw and fail the
    // test, and one that ignored the key would leave it in the script.
    showConfigureHelp();
    EXPECT_EQ(screenDump(), before);
    EXPECT_TRUE(script.scriptEmpty());
}

// Each case queues its input, lets the help run to its end and compares the number of pages
// opened. In the click case three left clicks turn pages 1 to 3 and the Enter closes page 4.
// Enter, Enter, Esc stops at page 3, so the page of newer keys is not opened.
TEST_F(HelpTest, MailHelpPaging) {
    const struct {
        const char* name;
        std::function<void()> queue;
        int pagesShown;
    } cases[] = {
        {"any key on page 1 ends", [&] { script.queueKey(keyForCharacter('x')); }, 1},
        {"Enter then Esc ends after page 2", [&] { script.queueKeys({KEY_ENTER, KEY_ESC}); }, 2},
        {"any key on page 3 ends", [&] { script.queueKeys({KEY_ENTER, KEY_ENTER, KEY_ESC}); }, 3},
        {"left clicks count as Enter", [&] {
             script.queueClick(20, 20);
             script.queueClick(5, 70);
             script.queueClick(5, 70);
             script.queueKey(KEY_ENTER);
         }, 4},
        {"a right click ends", [&] { script.queueRightClick(); }, 1},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.name);
        // The script lives through all the cases here, so tones of the case before would add to
        // this one's count.
        script.tones.clear();
        run.queue();
        showMailHelp();
        EXPECT_TRUE(script.scriptEmpty());
        EXPECT_EQ(chirps(), run.pagesShown);
    }
}

TEST_F(HelpTest, EveryRowOfTheNewerKeysIsOnItsPage) {
    // A row the page has no room for would be dropped without a word.
    std::string text = newKeysHelpText();
    int count = 0;
    // The call fills count with the number of rows behind the returned pointer.
    const KeyHelpRow* rows = newKeyRows(count);
    for (int i = 0; i < count; ++i) {
        EXPECT_NE(text.find(rows[i].place), std::string::npos) << rows[i].key;
        char line[96];
        // Rebuilds the row as the page prints it: three blanks, the key padded to 16 columns, then
        // the meaning at offset 19. "F2" is thus followed by 14 blanks.
        std::snprintf(line, sizeof line, "   %-16s%s", rows[i].key, rows[i].meaning);
        EXPECT_NE(text.find(line), std::string::npos) << rows[i].key;
    }
}

}  // namespace
