/*
 * Drives the main menu loop with scripted keys and clicks and checks the result on the text
 * screen. A typical test queues events, runs the loop until the script is used up, then compares
 * rows, attributes or the whole screen with a desktop dump taken beforehand. The exception thrown
 * when the events run out leaves the screen as the waiting code drew it, so an open menu or box
 * can be inspected, but the desktop must then be redrawn before the next round. Command guards and
 * item texts are also checked directly against the packet state, which outlives a single test and
 * is therefore reset around each one.
 */
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "config/color_scheme.h"
#include "config/config.h"
#include "qwk/packet.h"
#include "qwk/screens/session_access.h"
#include "shell/commands.h"
#include "shell/desktop.h"
#include "shell/menu.h"
#include "support/screen_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

// Gives each test a closed, empty packet and a freshly drawn desktop in colour mode 1. The order
// in SetUp matters: the mode is set, the scheme applied from it, and only then is the desktop
// drawn and dumped.
struct MenuTest : ScreenTest {
    void SetUp() override {
        ScreenTest::SetUp();
        openPacketState() = OpenPacket{};
        config().colorMode = 1;
        applyColorScheme();
        drawDesktop();
        desktop = screenDump();
    }
    void TearDown() override {
        ScreenTest::TearDown();
        // The packet state is global, so conferences and flags set by one test would otherwise
        // still be there for whatever runs next.
        openPacketState() = OpenPacket{};
    }

    // Runs the loop until it waits with the script used up.
    void runUntilWaiting() { EXPECT_THROW(runMainMenu(), ScriptExhausted); }

    // The whole screen right after SetUp. Comparing a later dump with it shows that a menu or box
    // put back each cell it covered.
    std::string desktop;
};

// The count must not be negative: the cast to size_t would turn -1 into a huge length and the
// string constructor would throw. An item text wider than its menu would cause exactly that below.
std::string repeated(char character, int count) { return std::string(static_cast<size_t>(count), character); }

TEST_F(MenuTest, MenuBarCellForCellInBothColourModes) {
    // Each attribute byte holds the background in its high nibble and the foreground in its low
    // one, so 0x7E is yellow on light gray and 0x1F is bright white on blue.
    const struct {
        int colorMode;
        uint8_t nameAttribute, desktopAttribute, barAttribute;
    } modes[] = {{1, 0x7E, 0x1F, 0xF0}, {0, 0x70, 0x0F, 0xF0}};
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.colorMode);
        config().colorMode = static_cast<int16_t>(mode.colorMode);
        applyColorScheme();
        drawDesktop();
        EXPECT_EQ(screenRowText(1), "    Brindlex     \xB0   File   Mail   Configure" + repeated(' ', 30) + "Help  ");
        // The three runs add up to the 80 columns: 17 cells of program name, one desktop cell at
        // column 18, and 62 cells of menu bar (26 up to the end of "Configure", 30 blanks, 6 for
        // "Help  ").
        std::vector<uint8_t> expected(17, mode.nameAttribute);
        expected.push_back(mode.desktopAttribute);
        expected.insert(expected.end(), 62, mode.barAttribute);
        EXPECT_EQ(screenRowAttributes(1), expected);
        for (int row = 2; row <= SCREEN_ROWS; ++row) {
            EXPECT_EQ(screenRowText(row), repeated('\xB0', 80)) << row;
            EXPECT_EQ(screenRowAttributes(row), std::vector<uint8_t>(80, mode.desktopAttribute)) << row;
        }
    }
}

// Configure "Color" hands the desktop redraw to the colour list: a new mode
// repaints the desktop behind the menu in its colours.
TEST_F(MenuTest, NewColourModeRedrawsTheDesktop) {
    script.queueKey(KEY_ENTER);  // "B / W", the first item
    // The item number counts from 1 here, so 10 is "Color", the tenth entry of the Configure menu.
    // The items arrays used further down count from 0.
    runMenuCommand(MENU_CONFIGURE, 10);
    EXPECT_EQ(config().colorMode, 0);
    // Row 2 is the first one below the menu bar, and 0x0F is the desktop attribute of mode 0. A
    // uniform row also shows that no part of the colour list was left there.
    EXPECT_EQ(screenRowAttributes(2), std::vector<uint8_t>(80, 0x0F));
}

TEST_F(MenuTest, EventTargets) {
    // A name's click range takes in one blank on either side: "File" is drawn in columns 22 to 25
    // and answers from 21 to 26, which leaves 27 as a gap before "Mail" at 28. Help is the
    // exception on its right, reaching the screen edge at 80. Keys carry no position, so their
    // rows pass 0, 0.
    const struct {
        InputEvent event;
        int row, column;
        MenuTarget target;
    } cases[] = {
        {EVENT_LEFT_CLICK, 1, 1, TARGET_ABOUT},      {EVENT_LEFT_CLICK, 1, 17, TARGET_ABOUT},
        {EVENT_LEFT_CLICK, 1, 18, TARGET_NONE},      {EVENT_LEFT_CLICK, 1, 20, TARGET_NONE},
        {EVENT_LEFT_CLICK, 1, 21, TARGET_FILE},      {EVENT_LEFT_CLICK, 1, 26, TARGET_FILE},
        {EVENT_LEFT_CLICK, 1, 27, TARGET_NONE},      {EVENT_LEFT_CLICK, 1, 28, TARGET_MAIL},
        {EVENT_LEFT_CLICK, 1, 33, TARGET_MAIL},      {EVENT_LEFT_CLICK, 1, 34, TARGET_NONE},
        {EVENT_LEFT_CLICK, 1, 35, TARGET_CONFIGURE}, {EVENT_LEFT_CLICK, 1, 45, TARGET_CONFIGURE},
        {EVENT_LEFT_CLICK, 1, 46, TARGET_NONE},      {EVENT_LEFT_CLICK, 1, 73, TARGET_NONE},
        {EVENT_LEFT_CLICK, 1, 74, TARGET_HELP},      {EVENT_LEFT_CLICK, 1, 80, TARGET_HELP},
        {EVENT_LEFT_CLICK, 2, 22, TARGET_NONE},      {EVENT_RIGHT_CLICK, 0, 0, TARGET_NONE},
        {KEY_ALT_F, 0, 0, TARGET_FILE},              {KEY_ALT_M, 0, 0, TARGET_MAIL},
        {KEY_ALT_C, 0, 0, TARGET_CONFIGURE},         {KEY_ALT_H, 0, 0, TARGET_HELP},
        {KEY_F1, 0, 0, TARGET_HELP},                 {0x0221, 0, 0, TARGET_ABOUT},  // Shift-1
        {KEY_CTRL_F, 0, 0, TARGET_NONE},             {keyForCharacter('f'), 0, 0, TARGET_NONE},
        {KEY_ESC, 0, 0, TARGET_NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(targetForEvent(c.event, c.row, c.column), c.target)
            << std::hex << c.event << std::dec << " at " << c.row << "," << c.column;
}

// Expected look of one drop-down menu. The rectangle counts from 1 and includes the frame but not
// the shadow, and barColumn is any column inside the name's click range.
struct MenuCase {
    const char* name;
    uint16_t key;
    int barColumn;
    int left, top, right, bottom;
    std::vector<std::string> items;
};

const std::vector<MenuCase>& menuCases() {
    // Built once, on the first call, and returned by reference, so callers may keep references to
    // its entries. Trailing blanks in an item belong to its text: they hold the place of the mark
    // that an open packet can put there.
    static const std::vector<MenuCase> cases = {
        {"File", KEY_ALT_F, 22, 19, 2, 42, 11,
         {"Open", "Close", "Welcome Screen", "Bulletin Screen", "Log Off Screen", "Qwk Packet Status  ",
          "Shell to Dos", "Exit"}},
        {"Mail", KEY_ALT_M, 30, 26, 2, 50, 11,
         {"Qwk Mail", "Personal Mail       ", "Send Message", "Read Text", "Save Text ...", "Add Conference ...",
          "Drop Conference ...", "Terminal"}},
        {"Configure", KEY_ALT_C, 40, 33, 2, 58, 14,
         {"Directories", "Compression", "Editor", "Terminal", "Packet Extension", "Update Qwk Packet", "Conferences",
          "Quote Style", "Tagline", "Color", "Save ..."}},
        {"Help", KEY_ALT_H, 76, 58, 2, 78, 7, {"Keyboard", "Mouse", "Configuring", "Mail"}},
    };
    return cases;
}

TEST_F(MenuTest, EachDropDownHasItsRectangleAndItemsByKeyAndByClick) {
    for (const MenuCase& menu : menuCases()) {
        // Both ways of opening must give the same picture, so one set of checks serves the key and
        // the click.
        for (bool byClick : {false, true}) {
            SCOPED_TRACE(std::string(menu.name) + (byClick ? " by click" : " by key"));
            drawDesktop();
            if (byClick)
                script.queueClick(1, menu.barColumn);
            else
                script.queueKey(menu.key);
            // The events run out while the drop-down waits for a choice, so the menu is still open
            // on the screen for the checks that follow.
            runUntilWaiting();

            // getCell takes the column first and then the row, while queueClick and screenRowText
            // take the row first. The mask keeps the background nibble, which must be black just
            // outside the lower right corner; for File that is column 43, row 12.
            EXPECT_EQ(getCell(menu.right + 1, menu.bottom + 1).attribute & 0xF0, 0) << "shadow";
            // Help ends at column 78, so its probe would fall on column 81, off the screen, and is
            // skipped. For the others this cell must still show the desktop pattern.
            if (menu.right + 3 <= SCREEN_COLUMNS) {
                EXPECT_EQ(getCell(menu.right + 3, menu.top + 1).character, 0xB0) << "wider than its rectangle";
            }
            // The frame takes the top and bottom rows, so File, from row 2 to row 11, has 11 - 2 -
            // 1 = 8 items.
            EXPECT_EQ(static_cast<int>(menu.items.size()), menu.bottom - menu.top - 1);
            // Cell for cell: the frame, and each item padded between one
            // blank and the side, the first one highlighted.
            int inner = menu.right - menu.left - 3;
            EXPECT_EQ(screenRowText(menu.top, menu.left, menu.right), "\xDA" + repeated('\xC4', inner + 2) + "\xBF");
            EXPECT_EQ(screenRowText(menu.bottom, menu.left, menu.right), "\xC0" + repeated('\xC4', inner + 2) + "\xD9");
            for (int row : {menu.top, menu.bottom})
                EXPECT_EQ(screenRowAttributes(row, menu.left, menu.right), std::vector<uint8_t>(inner + 4, 0x70));
            for (size_t i = 0; i < menu.items.size(); ++i) {
                int row = menu.top + 1 + static_cast<int>(i);
                const std::string& item = menu.items[i];
                std::string padded = item + repeated(' ', inner - static_cast<int>(item.size()));
                EXPECT_EQ(screenRowText(row, menu.left, menu.right), "\xB3 " + padded + " \xB3") << item;
                std::vector<uint8_t> attributes(inner + 4, 0x70);
                // The highlight leaves out the frame and the blank at each end: with 24 cells,
                // indexes 2 to 21 change to 0x0F.
                if (i == 0) std::fill(attributes.begin() + 2, attributes.end() - 2, uint8_t(0x0F));
                EXPECT_EQ(screenRowAttributes(row, menu.left, menu.right), attributes) << item;
            }

            // The first run left the menu open on the screen, so the desktop is drawn again before
            // the same menu is opened a second time and closed.
            drawDesktop();
            if (byClick)
                script.queueClick(1, menu.barColumn);
            else
                script.queueKey(menu.key);
            script.queueKey(KEY_ESC);  // closes the menu only
            runUntilWaiting();
            EXPECT_EQ(screenDump(), desktop);
        }
    }
}

// These three columns are the gaps before File, Mail and Configure. An unchanged screen after the
// click shows that the event was taken and the loop went back to waiting.
TEST_F(MenuTest, ClicksBetweenTheMenuNamesOpenNothing) {
    for (int column : {18, 27, 34}) {
        SCOPED_TRACE(column);
        script.queueClick(1, column);
        runUntilWaiting();
        EXPECT_EQ(screenDump(), desktop);
    }
}

TEST_F(MenuTest, ExitConfirmation) {
    // When ends is true the loop must return; otherwise it must still be waiting after the last
    // event. KEY_END jumps to the last File item, "Exit", so the first Enter picks it and the
    // second answers the box. In the last row Esc closes the Mail menu, and the Enter after it
    // finds no box to confirm.
    const struct {
        const char* name;
        std::vector<uint16_t> keys;
        bool clickToConfirm;
        bool ends;
    } cases[] = {
        {"Esc then Enter ends", {KEY_ESC, KEY_ENTER}, false, true},
        {"Esc then a left click ends", {KEY_ESC}, true, true},
        {"Esc then another key continues", {KEY_ESC, keyForCharacter('n')}, false, false},
        {"Esc then Esc continues", {KEY_ESC, KEY_ESC}, false, false},
        {"File Exit then Enter ends", {KEY_ALT_F, KEY_END, KEY_ENTER, KEY_ENTER}, false, true},
        {"File Exit then another key continues", {KEY_ALT_F, KEY_END, KEY_ENTER, KEY_DOWN}, false, false},
        {"Esc inside a menu does not ask", {KEY_ALT_M, KEY_ESC, KEY_ENTER}, false, false},
    };
    for (const auto& run : cases) {
        SCOPED_TRACE(run.name);
        for (uint16_t key : run.keys) script.queueKey(key);
        // Row 20, column 20 lies on no menu name, so the click can count only as an answer to the
        // exit box.
        if (run.clickToConfirm) script.queueClick(20, 20);
        if (run.ends) {
            EXPECT_NO_THROW(runMainMenu());
            // An empty script shows that the loop returned on the last event and not on an earlier
            // one, for example on the Esc itself.
            EXPECT_TRUE(script.scriptEmpty());
        } else {
            runUntilWaiting();
        }
        EXPECT_EQ(screenDump(), desktop);
    }
}

// The title bar fills columns 10 to 69, 60 cells: 27 blanks, the 6 of " EXIT " and 27 more. It is
// yellow on red, the text below it red on light gray.
TEST_F(MenuTest, ExitBoxShowsItsTitleBarAndText) {
    script.queueKey(KEY_ESC);
    runUntilWaiting();
    EXPECT_EQ(screenRowText(9, 10, 69), repeated(' ', 27) + " EXIT " + repeated(' ', 27));
    EXPECT_EQ(getCell(10, 9).attribute, 0x4E);
    EXPECT_EQ(screenRowText(12, 12, 60), "       Press <ENTER> to Quit, any key to continue");
    EXPECT_EQ(getCell(12, 12).attribute, 0x74);
}

TEST_F(MenuTest, ShiftOneAndTheProductNameShowTheAboutScreen) {
    for (bool byClick : {false, true}) {
        SCOPED_TRACE(byClick ? "click" : "key");
        drawDesktop();
        // Column 9 lies inside the name's range of 1 to 17. The typed "!" is the character of
        // Shift-1, which the loop maps to the same target.
        if (byClick)
            script.queueClick(1, 9);
        else
            script.queueText("!");
        runUntilWaiting();
        EXPECT_NE(screenRowText(6, 15, 65).find(" Brindlex   ver 1.6 "), std::string::npos);
    }
    drawDesktop();
    script.queueText("!");
    script.queueKey(KEY_ENTER);  // closes the about screen, no exit box
    runUntilWaiting();
    EXPECT_EQ(screenDump(), desktop);
}

// The mark takes the place of the last trailing blank, so the width stays the same: "Qwk Packet
// Status" plus two blanks is 19 cells, and so is the text with one blank and the mark.
TEST_F(MenuTest, MarkedItemTextsFollowThePacket) {
    const std::string mark = "\xAE";
    const struct {
        const char* name;
        bool open;
        int personalMessages;
        std::string statusItem, personalItem;
    } cases[] = {
        {"no packet", false, 0, "Qwk Packet Status  ", "Personal Mail       "},
        {"packet without personal mail", true, 0, "Qwk Packet Status " + mark, "Personal Mail       "},
        {"packet with personal mail", true, 2, "Qwk Packet Status " + mark, "Personal Mail      " + mark},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PacketInfo& info = packetInfo();
        info.packetOpen = c.open;
        info.personalSlot = 4;
        // Slot 4 is used as an index, so the list needs at least five entries before the message
        // count can be stored.
        openPacketState().conferences.resize(5);
        openPacketState().conferences[4].messageCount = static_cast<uint32_t>(c.personalMessages);
        EXPECT_EQ(std::string(dropDownMenu(MENU_FILE).items[5]), c.statusItem);
        EXPECT_EQ(std::string(dropDownMenu(MENU_MAIL).items[1]), c.personalItem);

        script.queueKey(KEY_ALT_F);
        runUntilWaiting();
        // Item 5 is drawn on row 2 + 1 + 5 = 8, and its text starts two cells inside the left
        // edge, at 19 + 2 = 21. By the same sum the Mail item is at row 4, column 28.
        EXPECT_EQ(screenRowText(8, 21, 39), c.statusItem);
        drawDesktop();
        script.queueKey(KEY_ALT_M);
        runUntilWaiting();
        EXPECT_EQ(screenRowText(4, 28, 47), c.personalItem);
        drawDesktop();
    }
}

TEST_F(MenuTest, CommandGuards) {
    // The rows show how conditions combine. Slot 0 means no personal index, even with 5 messages
    // counted there. A control type of 1 allows drops, 2 adds and 3 both, but only with a door
    // name and an open packet; the first row sets all of this without a packet, and just
    // WITHOUT_PACKET holds.
    const struct {
        const char* name;
        bool open;
        int personalSlot, personalMessages, controlTypes;
        const char* controlName;
        bool withPacket, withoutPacket, personal, add, drop;
    } cases[] = {
        {"nothing open", false, 1, 5, 3, "LAKOTA", false, true, false, false, false},
        {"open, no personal index", true, 0, 5, 0, "", true, false, false, false, false},
        {"open, empty personal index", true, 2, 0, 0, "", true, false, false, false, false},
        {"open with personal mail", true, 2, 1, 0, "", true, false, true, false, false},
        {"door takes drops only", true, 0, 0, 1, "LAKOTA", true, false, false, false, true},
        {"door takes adds only", true, 0, 0, 2, "LAKOTA", true, false, false, true, false},
        {"door takes both", true, 0, 0, 3, "LAKOTA", true, false, false, true, true},
        {"control types without a door name", true, 0, 0, 3, "", true, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PacketInfo& info = packetInfo();
        info.packetOpen = c.open;
        info.personalSlot = c.personalSlot;
        // One more than the slot, so that the index on the next line is valid for slot 0 as well.
        openPacketState().conferences.resize(static_cast<size_t>(c.personalSlot) + 1);
        openPacketState().conferences[static_cast<size_t>(c.personalSlot)].messageCount =
            static_cast<uint32_t>(c.personalMessages);
        info.controlTypes = static_cast<int16_t>(c.controlTypes);
        std::strcpy(info.controlName, c.controlName);
        EXPECT_TRUE(guardHolds(ANY_TIME));
        EXPECT_EQ(guardHolds(WITH_PACKET), c.withPacket);
        EXPECT_EQ(guardHolds(WITHOUT_PACKET), c.withoutPacket);
        EXPECT_EQ(guardHolds(WITH_PERSONAL_MAIL), c.personal);
        EXPECT_EQ(guardHolds(WITH_ADD_REQUEST), c.add);
        EXPECT_EQ(guardHolds(WITH_DROP_REQUEST), c.drop);
        // Clears the conferences and counts so that the next row starts from an empty state.
        openPacketState() = OpenPacket{};
    }
}

TEST_F(MenuTest, PacketCommandsDoNothingWhenTheirConditionFails) {
    // Picked through the menus as a user would: nothing is drawn, run or
    // sounded, and the loop goes on waiting.
    const struct {
        const char* name;
        uint16_t menuKey;
        // Number of Down presses from the first item, which is highlighted when the menu opens,
        // and so the item's index counted from 0.
        int downs;
        bool packetOpen;
    } cases[] = {
        {"Close", KEY_ALT_F, 1, false},           {"Welcome Screen", KEY_ALT_F, 2, false},
        {"Bulletin Screen", KEY_ALT_F, 3, false}, {"Log Off Screen", KEY_ALT_F, 4, false},
        {"Qwk Mail", KEY_ALT_M, 0, false},        {"Personal Mail", KEY_ALT_M, 1, false},
        {"Send Message", KEY_ALT_M, 2, false},    {"Read Text", KEY_ALT_M, 3, false},
        {"Save Text", KEY_ALT_M, 4, false},       {"Add Conference", KEY_ALT_M, 5, false},
        {"Drop Conference", KEY_ALT_M, 6, false}, {"Personal Mail, none in the packet", KEY_ALT_M, 1, true},
        {"Add Conference, no door", KEY_ALT_M, 5, true}, {"Drop Conference, no door", KEY_ALT_M, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        packetInfo().packetOpen = c.packetOpen;
        script.tones.clear();
        script.queueKey(c.menuKey);
        for (int i = 0; i < c.downs; ++i) script.queueKey(KEY_DOWN);
        script.queueKey(KEY_ENTER);
        runUntilWaiting();
        EXPECT_EQ(screenDump(), desktop);
        // The counter is not reset between rows, so 0 here means that no row so far has handed the
        // screen to an outside program.
        EXPECT_EQ(script.suspends, 0);
        EXPECT_TRUE(script.tones.empty());
    }
}

TEST_F(MenuTest, CompressionIsRefusedWhileAPacketIsOpen) {
    packetInfo().packetOpen = true;
    script.queueKeys({KEY_ALT_C, KEY_DOWN, KEY_ENTER});
    runUntilWaiting();
    EXPECT_EQ(screenDump(), desktop);

    // The same keys with the packet closed must leave something on the screen. Without this half,
    // the first check would also pass if the keys missed the Compression item.
    packetInfo().packetOpen = false;
    script.queueKeys({KEY_ALT_C, KEY_DOWN, KEY_ENTER});
    runUntilWaiting();
    EXPECT_NE(screenDump(), desktop) << "the compression choice is shown";
}

TEST_F(MenuTest, HelpMenuItemsOpenTheirScreens) {
    // The titles are not simply the item texts: the third item reads "Configuring" but its screen
    // is titled "Help on Configure".
    const struct {
        int downs;
        const char* title;
    } cases[] = {{0, " Help on Keyboard "}, {1, " Help on Mouse "}, {2, " Help on Configure "}, {3, " Help on Mail "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        script.queueKey(KEY_ALT_H);
        for (int i = 0; i < c.downs; ++i) script.queueKey(KEY_DOWN);
        script.queueKey(KEY_ENTER);
        runUntilWaiting();
        EXPECT_NE(screenRowText(3).find(c.title), std::string::npos);
        drawDesktop();
    }
}

}  // namespace
