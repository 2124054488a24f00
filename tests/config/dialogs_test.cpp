// The Configure dialogs, driven through the scripted backend.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/config.h"
#include "config/dialogs/dialogs.h"
#include "dialog_test.h"
#include "support/screen_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// Takes the column first, while screenRowText takes the row first. The cast matters where plain
// char is signed: the mark 174 would otherwise come back negative and match no expected value.
uint8_t characterAt(int column, int row) { return static_cast<uint8_t>(screenRowText(row, column, column)[0]); }

}  // namespace

// The script is empty, so the dialog throws at its first wait for a key and leaves its window on
// the screen to be read.
TEST_F(DialogTest, DirectoriesShowsEveryPromptAndPrefilledField) {
    EXPECT_THROW(editDirectories(false), ScriptExhausted);  // stopped while waiting in the first field
    // The text starts at column 10, so index 19 puts the title at column 29 of the 60-cell title
    // bar.
    EXPECT_EQ(screenRowText(3, 10, 69).find(" Configure Directories "), 19u);
    EXPECT_EQ(screenRowAttributes(3, 10, 69), std::vector<uint8_t>(60, 0xF4));
    EXPECT_EQ(screenRowText(6, 12, 34), "     Download area :   ");
    // Columns 34 to 61 are 28 cells: a blank margin, the ten characters of the path and 17 blanks.
    EXPECT_EQ(screenRowText(6, 34, 61), " /start/dl/" + std::string(17, ' '));
    EXPECT_EQ(screenRowAttributes(6, 34, 61), std::vector<uint8_t>(28, 0x0F));
    EXPECT_EQ(screenRowAttributes(6, 12, 12)[0], 0x70);  // black prompt on light grey
    EXPECT_EQ(screenRowText(12, 12, 34), "         Work area :   ");
    EXPECT_EQ(screenRowText(15, 12, 48), "    Work Directory :   BRDXTEMP      ");
}

// Esc ends the whole dialog, not just the field. The download area was accepted before it and
// stays changed, the "x" typed into the reply area is dropped, and the window gives back the
// screen below it.
TEST_F(DialogTest, EscInReplyAreaKeepsTheFieldsAfterIt) {
    const std::string screenBefore = screenDump();
    typeReplacing("/new/dl");
    script.queueText("x");
    script.queueKey(KEY_ESC);
    editDirectories(false);
    EXPECT_STREQ(config().downloadArea, "/new/dl/");
    EXPECT_STREQ(config().replyArea, "/start/rep/");
    EXPECT_STREQ(config().saveArea, "/start/save/");
    EXPECT_STREQ(config().workArea, "/start/work/");
    EXPECT_STREQ(config().workDirName, "BRDXTEMP");
    EXPECT_EQ(screenDump(), screenBefore);
}

// An area gets a closing slash if it was typed without one, and the plain Enter leaves the save
// area as it was. The work name field takes 13 characters, so "my_work_dir_long" ends after the
// "l" of "long" and is then upper-cased.
TEST_F(DialogTest, AcceptedDirectoriesAreNormalisedAndTheWorkNameUpperCased) {
    typeReplacing("/a/b");
    typeReplacing("/r");
    script.queueKey(KEY_ENTER);
    typeReplacing("/w");
    typeReplacing("my_work_dir_long");
    editDirectories(false);
    EXPECT_STREQ(config().downloadArea, "/a/b/");
    EXPECT_STREQ(config().replyArea, "/r/");
    EXPECT_STREQ(config().saveArea, "/start/save/");
    EXPECT_STREQ(config().workArea, "/w/");
    EXPECT_STREQ(config().workDirName, "MY_WORK_DIR_L");
}

// The typed path has 9 + 80 = 89 characters. The setting holds 79, of which the last, at index 78,
// is kept for the slash, so 78 typed characters remain. Unlike the work directory's name, an area
// is not upper-cased.
TEST_F(DialogTest, DirectoryKeepsItsCaseAndRoomForTheSlash) {
    typeReplacing("/Mail/QWK" + std::string(80, 'x'));
    script.queueKey(KEY_ESC);
    editDirectories(false);
    EXPECT_EQ(std::strlen(config().downloadArea), 79u);
    EXPECT_EQ(std::string(config().downloadArea, 9), "/Mail/QWK");
    EXPECT_EQ(config().downloadArea[78], '/');
}

// The name must be a single directory directly in the work area, so an empty name, the two dot
// names and names with a slash leave the old one in force. No box follows: a box would wait for a
// key that the script does not have.
TEST_F(DialogTest, WorkDirectoryNameOutsideTheWorkAreaIsNotTaken) {
    for (const char* typed : {"", ".", "..", "../HOME", "A/B"}) {
        for (int field = 0; field < 4; ++field) script.queueKey(KEY_ENTER);
        typeReplacing(typed);
        editDirectories(false);
        EXPECT_STREQ(config().workDirName, "BRDXTEMP") << typed;
    }
    // Two leading dots alone do not make a name bad. Only the exact names "." and ".." are
    // refused, so "..MAIL" is stored.
    for (int field = 0; field < 4; ++field) script.queueKey(KEY_ENTER);
    typeReplacing("..MAIL");
    editDirectories(false);
    EXPECT_STREQ(config().workDirName, "..MAIL");
}

// The two Enters pass the download and reply areas, and the save area is the last field offered.
// The work area and its directory name therefore cannot change while a packet is open.
TEST_F(DialogTest, WithAPacketOpenTheDialogEndsAfterTheSaveArea) {
    script.queueKeys({KEY_ENTER, KEY_ENTER});
    typeReplacing("/s");
    editDirectories(true);  // a further field would run the script dry
    EXPECT_STREQ(config().saveArea, "/s/");
    EXPECT_STREQ(config().workArea, "/start/work/");
    EXPECT_STREQ(config().workDirName, "BRDXTEMP");
}

// Esc in the command field drops the typed "x" and ends the dialog before the path field is
// reached, so both settings stay.
TEST_F(DialogTest, TerminalCommandStopsAt56AndEscKeepsBoth) {
    std::strcpy(config().terminalCommand, "old");
    std::strcpy(config().terminalPath, "/old/");
    script.queueText("x");
    script.queueKey(KEY_ESC);
    editTerminal();
    EXPECT_STREQ(config().terminalCommand, "old");
    EXPECT_STREQ(config().terminalPath, "/old/");

    // The command field takes 56 of the 60 characters. The path field takes all 79, and here no
    // slash is added to the path.
    typeReplacing(std::string(60, 'c'));
    typeReplacing(std::string(79, 'p'));
    editTerminal();
    EXPECT_EQ(std::string(config().terminalCommand), std::string(56, 'c'));
    EXPECT_EQ(std::string(config().terminalPath), std::string(79, 'p'));
    // The path field shows its last 28 characters, from (40, 11), and ends
    // with the blank cell the cursor stands in.
    script.queueKey(KEY_ENTER);
    EXPECT_THROW(editTerminal(), ScriptExhausted);
    EXPECT_EQ(screenRowText(11, 39, 68), " " + std::string(28, 'p') + " ");
}

// typeReplacing empties the prefilled field first, so the result holds only the new text. The tag
// line field stops at 56 of the 70 characters typed.
TEST_F(DialogTest, EditorAndTaglineStoreTheTypedText) {
    typeReplacing("joe -nobackups");
    editEditorCommand();
    EXPECT_STREQ(config().editorCommand, "joe -nobackups");

    typeReplacing(std::string(70, 't'));
    editTagline();
    EXPECT_EQ(std::string(config().tagline), std::string(56, 't'));
}

// The field takes three characters, so "reply" becomes "rep" and is stored as "REP". An empty
// extension is stored as it is, whereas an empty work directory name is refused.
TEST_F(DialogTest, PacketExtensionIsUpperCasedAndMayBeEmptied) {
    typeReplacing("reply");
    editPacketExtension();
    EXPECT_STREQ(config().packetExt, "REP");
    typeReplacing("");
    editPacketExtension();
    EXPECT_STREQ(config().packetExt, "");
}

// Each dialog's window, title bar, a prompt and its fields, relative to the
// window as the dialogs place them.
TEST_F(DialogTest, DialogsStandAtTheirRectanglesWithTitlePromptAndFields) {
    // Row and column count from 1 at the window's top left corner. The width covers the text cells
    // only, without the blank cell on each side.
    struct Field {
        int row, column, width;
    };
    // The rectangle is in screen coordinates with both corners included. promptRow is a screen row
    // too, unlike the rows in fields.
    struct Case {
        void (*open)();
        int left, top, right, bottom;
        const char* title;
        uint8_t windowAttribute;
        int promptRow;
        const char* prompt;
        uint8_t promptAttribute;
        std::vector<Field> fields;
    };
    const Case cases[] = {
        {editEditorCommand, 6, 6, 73, 12, " Configure Editor ", 0x7E, 9, "Enter Editor Command ...", 0x70, {{4, 35, 28}}},
        {editTerminal, 6, 6, 74, 14, " Configure Terminal ", 0x7E, 11, "Enter Terminal Path", 0x70,
         {{4, 35, 28}, {6, 35, 28}}},
        {editTagline, 6, 5, 74, 12, " Edit Tag Line ", 0x7E, 7, "Edit Tag Line", 0x70, {{5, 7, 56}}},
        {editPacketExtension, 18, 6, 62, 15, " Qwk Packet Extension ", 0x70, 10, "Packet Extension :", 0x70,
         {{5, 30, 3}}},
        {editFormatOptions, 18, 6, 62, 17, "  Format Options ", 0x70, 12, "Break Length :", 0x70,
         {{5, 22, 2}, {7, 22, 2}}},
        {editAutoUpdate, 18, 6, 62, 15, " Auto Update ", 0x70, 10, "# Messages :", 0x70, {{5, 22, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The case before left its dialog through an exception, so the backend is attached anew
        // before the next one opens.
        attachBackend(&script);
        EXPECT_THROW(c.open(), ScriptExhausted);
        const int width = c.right - c.left + 1;
        EXPECT_EQ(screenRowAttributes(c.top, c.left, c.right), std::vector<uint8_t>(width, 0xF0));
        EXPECT_NE(screenRowText(c.top, c.left, c.right).find(c.title), std::string::npos);
        // The bottom left cell still has the window's colour and the cell below it does not, which
        // fixes the height of the window.
        EXPECT_EQ(screenRowAttributes(c.bottom, c.left, c.left)[0], c.windowAttribute);
        EXPECT_NE(screenRowAttributes(c.bottom + 1, c.left, c.left)[0], c.windowAttribute);
        const std::string promptRow = screenRowText(c.promptRow, c.left, c.right);
        const size_t promptColumn = promptRow.find(c.prompt);
        // This has to stop the test, because the position found is used as an index in the next
        // check.
        ASSERT_NE(promptColumn, std::string::npos);
        EXPECT_EQ(screenRowAttributes(c.promptRow, c.left, c.right)[promptColumn], c.promptAttribute);
        for (const Field& field : c.fields) {
            // The text cells and a blank cell on each side, white on black.
            const int row = c.top + field.row - 1, first = c.left + field.column - 2;
            EXPECT_EQ(screenRowAttributes(row, first, first + field.width + 1),
                      std::vector<uint8_t>(field.width + 2, 0x0F))
                << "field on row " << field.row;
            // The cells just outside both blanks must have the window's colour, otherwise a field
            // that is too wide would pass.
            EXPECT_EQ(screenRowAttributes(row, first - 1, first - 1)[0], c.windowAttribute);
            EXPECT_EQ(screenRowAttributes(row, first + field.width + 2, first + field.width + 2)[0],
                      c.windowAttribute);
        }
    }
}

// A length below 20 is raised to 20 and one above 79 is lowered to 79, and an empty field counts
// as too small. The same text is typed into both fields, so both follow the same rule.
TEST_F(DialogTest, FormatLengthsAreKeptWithinTwentyAndSeventyNine) {
    struct Case {
        const char* typed;
        int16_t stored;
    };
    const Case cases[] = {{"5", 20}, {"99", 79}, {"42", 42}, {"", 20}, {"123", 20 /* the field takes "12" */}};
    for (const Case& c : cases) {
        // Set back in each round, so that the break length checked below cannot be left over from
        // the round before.
        config().formatBreakLength = 58;
        typeReplacing(c.typed);
        typeReplacing(c.typed);
        editFormatOptions();
        EXPECT_EQ(config().formatLineLength, c.stored) << c.typed;
        EXPECT_EQ(config().formatBreakLength, c.stored) << c.typed;
    }
}

// The "3" is dropped and the Break Length field is never offered, since it would find the script
// empty. The expected values are the defaults.
TEST_F(DialogTest, EscInLineLengthChangesNeitherLength) {
    script.queueText("3");
    script.queueKey(KEY_ESC);
    editFormatOptions();
    EXPECT_EQ(config().formatLineLength, 68);
    EXPECT_EQ(config().formatBreakLength, 58);
}

// Automatic updating needs a count of at least one. With zero, an empty field or Esc, the mode
// becomes UPDATE_AT_CLOSE, not the UPDATE_NEVER that was in force before the list opened.
TEST_F(DialogTest, AutoUpdateWithLessThanOneMessageTurnsBackToAtClose) {
    struct Case {
        bool cancel;
        const char* typed;
        int16_t mode, count;
    };
    const Case cases[] = {
        {false, "0", UPDATE_AT_CLOSE, 0}, {false, "", UPDATE_AT_CLOSE, 0},
        {true, "", UPDATE_AT_CLOSE, 0},   {false, "5", UPDATE_AUTO, 5},
    };
    for (const Case& c : cases) {
        config().updateMode = UPDATE_NEVER;
        config().autoUpdateCount = 0;
        // Two steps down from the first item reach the automatic mode, which then asks for the
        // count.
        script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
        if (c.cancel)
            script.queueKey(KEY_ESC);
        else
            typeReplacing(c.typed);
        chooseUpdateMode();
        EXPECT_EQ(config().updateMode, c.mode) << c.typed;
        EXPECT_EQ(config().autoUpdateCount, c.count) << c.typed;
    }
}

// One list serves two settings. Initials and Outline exclude each other, while Formatted is a
// switch of its own, so two items can carry the mark at once.
TEST_F(DialogTest, QuoteStyleMarksTheStyleAndFormatted) {
    config().quoteStyle = QUOTE_OUTLINE;
    config().formattedReply = 1;
    EXPECT_THROW(chooseQuoteStyle(), ScriptExhausted);
    EXPECT_EQ(screenRowText(3, 35, 49), "Initials       ");
    EXPECT_EQ(screenRowText(4, 35, 49), "Outline       \xAE");
    EXPECT_EQ(screenRowText(5, 35, 49), "Formatted     \xAE");

    // Formatted off: no Format Options (the script would run dry).
    attachBackend(&script);
    // Choosing Formatted flips the switch and leaves the quote style alone.
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    chooseQuoteStyle();
    EXPECT_EQ(config().formattedReply, 0);
    EXPECT_EQ(config().quoteStyle, QUOTE_OUTLINE);

    // Formatted on again: Format Options follows.
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    // The 70 is accepted as the line length before Esc ends Format Options at the break length, so
    // it stays, and so does the switch.
    typeReplacing("70");
    script.queueKey(KEY_ESC);
    chooseQuoteStyle();
    EXPECT_EQ(config().formattedReply, 1);
    EXPECT_EQ(config().formatLineLength, 70);

    // Choosing a style does not touch the Formatted switch and does not open Format Options,
    // although Formatted is on.
    script.queueKey(KEY_ENTER);
    chooseQuoteStyle();
    EXPECT_EQ(config().quoteStyle, QUOTE_INITIALS);
    EXPECT_EQ(config().formattedReply, 1);
}

// Column 49 is the mark cell of this list. LHA stands on row 4, so the rows above and below it
// must be blank there.
TEST_F(DialogTest, CompressionMarksTheArchiverAndEscKeepsIt) {
    config().compression = COMPRESSION_LHA;
    EXPECT_THROW(chooseCompression(false), ScriptExhausted);
    EXPECT_EQ(characterAt(49, 3), ' ');
    EXPECT_EQ(characterAt(49, 4), 174);
    EXPECT_EQ(characterAt(49, 5), ' ');

    attachBackend(&script);
    script.queueKey(KEY_ESC);
    chooseCompression(false);
    EXPECT_EQ(config().compression, COMPRESSION_LHA);
    // The highlight starts on the first item even though LHA is marked, so two steps down reach
    // ARJ on the third row.
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_ENTER});
    chooseCompression(false);
    EXPECT_EQ(config().compression, COMPRESSION_ARJ);
}

TEST_F(DialogTest, CompressionIsRefusedWhileAPacketIsOpen) {
    const std::string screenBefore = screenDump();
    chooseCompression(true);  // polling at all would run the empty script dry
    EXPECT_EQ(config().compression, COMPRESSION_PKZIP);
    EXPECT_EQ(screenDump(), screenBefore);
}

TEST_F(DialogTest, ChoosingTheColourModeInForceRedrawsNothing) {
    // chooseColor takes a plain function pointer, which only a lambda without captures converts
    // to. The counter is static so that such a lambda can reach it, and it is set to zero because
    // it outlives a single run of the test.
    static int redraws;
    redraws = 0;
    void (*countRedraw)() = [] { ++redraws; };
    const std::string screenBefore = screenDump();
    // The second item is colour mode 1, which the fixture has already set.
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    chooseColor(countRedraw);
    EXPECT_EQ(config().colorMode, 1);
    EXPECT_EQ(screenDump(), screenBefore);
    EXPECT_EQ(redraws, 0);

    // The first item is mode 0, a real change: the scheme is applied and the callback runs once.
    script.queueKey(KEY_ENTER);
    chooseColor(countRedraw);
    EXPECT_EQ(config().colorMode, 0);
    EXPECT_EQ(colorScheme().yellow, 0);
    EXPECT_EQ(redraws, 1);  // the desktop and menu bar in the new colours
    EXPECT_EQ(currentAttribute(), 0x70);
    EXPECT_EQ(mouseState().pointerVisible, 1);
}

// Every list drops at column 33 of row 2 with its first item highlighted and
// the mark cell (last character of each item) showing the setting in force.
TEST_F(DialogTest, ChoiceListsDropAtTheirRectanglesWithTheSettingMarked) {
    // The member pointer names the setting that the list edits, so one loop can serve all of them.
    // markedRows holds screen rows, and it is empty where the value matches no item.
    struct Case {
        const char* name;
        void (*choose)();
        int16_t Config::*setting;
        int16_t value;
        int right, bottom;
        std::vector<int> markedRows;
    };
    // Items start on row 3, so colour mode 1 is marked on row 4. A value that no item stands for,
    // such as colour mode 7, must leave every mark cell blank.
    const Case cases[] = {
        {"Compression", [] { chooseCompression(false); }, &Config::compression, COMPRESSION_ARJ, 52, 6, {5}},
        {"Compression out of range", [] { chooseCompression(false); }, &Config::compression, 0, 52, 6, {}},
        {"Quote Style", chooseQuoteStyle, &Config::quoteStyle, QUOTE_INITIALS, 52, 6, {3}},
        {"Quote Style 2 is the Formatted item", chooseQuoteStyle, &Config::quoteStyle, 2, 52, 6, {5}},
        {"Color", [] { chooseColor([] {}); }, &Config::colorMode, 1, 52, 5, {4}},
        {"Color out of range", [] { chooseColor([] {}); }, &Config::colorMode, 7, 52, 5, {}},
        {"Update Qwk Packet", chooseUpdateMode, &Config::updateMode, UPDATE_AT_CLOSE, 54, 6, {4}},
        {"Conferences", chooseConferenceScope, &Config::conferenceScope, SCOPE_YOUR_CONFERENCES, 58, 5, {3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The defaults clear what the case before has set. The case's own value must come last,
        // because the Color cases set colorMode again.
        defaultConfig(config(), "/start");
        config().colorMode = 1;
        config().*c.setting = c.value;
        attachBackend(&script);
        EXPECT_THROW(c.choose(), ScriptExhausted);
        // The four corner characters of the frame fix the list's rectangle.
        EXPECT_EQ(characterAt(33, 2), 218);
        EXPECT_EQ(characterAt(c.right, 2), 191);
        EXPECT_EQ(characterAt(33, c.bottom), 192);
        EXPECT_EQ(characterAt(c.right, c.bottom), 217);
        // The highlight runs from column 35 to right - 2, which is right - 36 cells: 16 for a list
        // that ends at column 52. It reaches one cell past the mark at right - 3.
        EXPECT_EQ(screenRowAttributes(3, 35, c.right - 2), std::vector<uint8_t>(c.right - 36, 0x0F));
        EXPECT_EQ(screenRowAttributes(4, 35, c.right - 2), std::vector<uint8_t>(c.right - 36, 0x70));
        for (int row = 3; row < c.bottom; ++row) {
            const bool marked = std::find(c.markedRows.begin(), c.markedRows.end(), row) != c.markedRows.end();
            EXPECT_EQ(characterAt(c.right - 3, row), marked ? 174 : ' ') << "row " << row;
        }
    }
}

// The second call reopens the list only to show that the mark has moved to the scope just stored.
TEST_F(DialogTest, ConferencesSetsTheScope) {
    script.queueKeys({KEY_DOWN, KEY_ENTER});
    chooseConferenceScope();
    EXPECT_EQ(config().conferenceScope, SCOPE_ALL_CONFERENCES);
    EXPECT_THROW(chooseConferenceScope(), ScriptExhausted);
    EXPECT_EQ(screenRowText(4, 35, 55), "All Conferences     \xAE");
}
