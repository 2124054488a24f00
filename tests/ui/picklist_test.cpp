/*
 * Drives runPickList with scripted keys and clicks, then checks the returned number, the fields
 * left in the list and the cells drawn on the screen. makeList sets up the items and a window not
 * yet opened, a test queues input, and run opens the window and waits until something ends it. The
 * result is the chosen item counted from 1, or 0 for none, while firstVisible and cursorRow count
 * from 0. The window stays open after a run, so the same list can be run again, and closeWindow
 * puts back the screen beneath.
 */
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "support/screen_test.h"
#include "ui/keys.h"
#include "ui/picklist.h"

using namespace brindlex;

namespace {

constexpr int LEFT = 10;
constexpr int TOP = 3;
constexpr int RIGHT = 39;
// An attribute has the background in its high four bits and the foreground in the low four, so
// 0x70 is the same pair as the foreground 0 and background 7 that makeList sets.
constexpr uint8_t NORMAL = 0x70;
constexpr uint8_t HIGHLIGHT = 0x1F;

struct PickListTest : ScreenTest {
    std::vector<std::string> names;
    std::vector<const char*> items;
    PickList list{};

    // Items "Item 01".. padded to the inner width, in a single-framed window
    // sized for the rows and decorations.
    void makeList(int count, int rows, int decorations) {
        names.clear();
        items.clear();
        for (int i = 1; i <= count; ++i) {
            char name[48];
            // Seven characters and 19 blanks make 26, the width from LEFT + 2 to RIGHT - 2, which
            // leaves one margin column inside the frame on either side.
            std::snprintf(name, sizeof name, "Item %02d%19s", i, "");
            names.push_back(name);
        }
        // The pointers are taken only after names has stopped growing, since growth moves the
        // strings and can leave earlier pointers dangling. From here on names must stay unchanged
        // while items is in use.
        for (const std::string& name : names) items.push_back(name.c_str());
        // Starting afresh also forgets an open window, which is why the loops below call
        // closeWindow before they come back here.
        list = PickList{};
        list.left = LEFT;
        list.top = TOP;
        list.right = RIGHT;
        // Five rows fill rows 4-8. A plain list then has its bottom frame on 9, while buttons need
        // a separator on 9 and their own row 10, which puts the frame on 11.
        list.bottom = static_cast<int16_t>(TOP + rows + (decorations >= PICK_BUTTONS ? 3 : 1));
        list.foreground = 0;
        list.background = 7;
        list.frameStyle = FRAME_SINGLE;
        list.decorations = static_cast<int16_t>(decorations);
        list.normalAttribute = NORMAL;
        list.highlightAttribute = HIGHLIGHT;
        list.visibleRows = static_cast<int16_t>(rows);
    }
    int run() { return runPickList(list, items.data(), static_cast<int>(items.size())); }
    // Counted from 0, so it is one less than the number run returns for the same item.
    int currentIndex() const { return list.firstVisible + list.cursorRow; }
    int rowOfItem(int index) const { return TOP + 1 + index - list.firstVisible; }
};

TEST_F(PickListTest, AKeyTheCallerNamesEndsTheListAndIsLeftInIt) {
    static constexpr uint16_t ENDING[] = {KEY_F2};
    makeList(5, 5, PICK_PLAIN);
    list.endKeys = ENDING;
    list.endKeyCount = 1;
    // F3 is not among the named keys and is passed over. F2 ends the run with 0, but the Down
    // before it still counts, so the place is index 1.
    script.queueKeys({KEY_DOWN, KEY_F3, KEY_F2});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(list.endedBy, KEY_F2);
    EXPECT_EQ(currentIndex(), 1);
    // Run again and left by Enter, it tells no key.
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 2);
    EXPECT_EQ(list.endedBy, 0);
}

TEST_F(PickListTest, KeysMoveAsTheTableSays) {
    // PgDn first goes to the last row of the page and only then turns it: with 30 items on 10 rows
    // it reaches item 10, then item 20 with firstVisible 10. PgUp mirrors this, so End and PgUp
    // give 21, then 11. The last page stays full, hence firstVisible stops at 30 - 10 = 20, or at
    // 12 - 10 = 2 for twelve items.
    const struct {
        int count, rows;
        std::vector<uint16_t> keys;
        int chosen, firstVisible;
    } cases[] = {
        {3, 8, {KEY_END}, 3, 0},
        {3, 8, {KEY_PGDN}, 3, 0},
        {3, 8, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN}, 3, 0},
        {3, 8, {KEY_UP}, 1, 0},
        {30, 10, {KEY_PGDN}, 10, 0},
        {30, 10, {KEY_PGDN, KEY_PGDN}, 20, 10},
        {30, 10, {KEY_PGDN, KEY_PGDN, KEY_PGDN}, 30, 20},
        {30, 10, {KEY_PGDN, KEY_PGDN, KEY_PGDN, KEY_PGDN}, 30, 20},
        {30, 10, {KEY_END}, 30, 20},
        {30, 10, {KEY_END, KEY_PGUP}, 21, 20},
        {30, 10, {KEY_END, KEY_PGUP, KEY_PGUP}, 11, 10},
        {30, 10, {KEY_END, KEY_PGUP, KEY_PGUP, KEY_PGUP, KEY_PGUP}, 1, 0},
        {30, 10, {KEY_END, KEY_PGUP, KEY_UP}, 20, 19},
        {30, 10, {KEY_END, KEY_HOME}, 1, 0},
        {30, 10, {KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN, KEY_DOWN},
         11, 1},
        {30, 10, {KEY_LEFT, KEY_RIGHT, KEY_F1, keyForCharacter('x'), KEY_DOWN}, 2, 0},
        {12, 10, {KEY_PGDN, KEY_PGDN}, 12, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " items, " << c.rows << " rows, " << c.keys.size() << " keys");
        makeList(c.count, c.rows, PICK_PLAIN);
        for (uint16_t key : c.keys) script.queueKey(key);
        script.queueKey(KEY_ENTER);
        EXPECT_EQ(run(), c.chosen);
        EXPECT_EQ(list.firstVisible, c.firstVisible);
        // The page shows the items from firstVisible and highlights the chosen one.
        EXPECT_EQ(screenRowText(TOP + 1, LEFT + 2, LEFT + 8), names[c.firstVisible].substr(0, 7));
        int row = rowOfItem(c.chosen - 1);
        EXPECT_EQ(screenRowText(row, LEFT + 2, LEFT + 8), names[c.chosen - 1].substr(0, 7));
        EXPECT_EQ(screenRowAttributes(row, LEFT + 2, RIGHT - 2), std::vector<uint8_t>(RIGHT - LEFT - 3, HIGHLIGHT));
        // The margin next to the frame keeps the normal colour; the bar covers only the 26 item
        // columns.
        EXPECT_EQ(screenRowAttributes(row, LEFT + 1, LEFT + 1)[0], 0x70);
        closeWindow(list);
    }
}

TEST_F(PickListTest, OnlyTheCurrentRowIsHighlighted) {
    makeList(5, 5, PICK_PLAIN);
    script.queueKeys({KEY_DOWN, KEY_DOWN, KEY_UP, KEY_ENTER});
    EXPECT_EQ(run(), 2);
    for (int row = TOP + 1; row <= TOP + 5; ++row)
        EXPECT_EQ(screenRowAttributes(row, LEFT + 2, LEFT + 2)[0], row == TOP + 2 ? HIGHLIGHT : NORMAL) << row;
}

// Opening the list starts the double-click timer, and so does a click on an item. A click that
// comes in time chooses the item it hits, even when the one before hit another.
TEST_F(PickListTest, ASecondClickWithinEightTicksChoosesTheItemClicked) {
    const struct {
        std::vector<int> gapsAndRows;  // ticks before each click, then its item row
        bool finishedByClick;
        int chosen;
    } cases[] = {
        {{0, TOP + 3}, true, 3},                   // just after opening
        {{7, TOP + 3}, true, 3},                   // still within the opening's timer
        {{8, TOP + 2, 7, TOP + 4}, true, 4},       // second click 7 ticks after the first
        {{8, TOP + 2, 8, TOP + 4}, false, 4},      // 8 ticks is too late
        {{9, TOP + 5, 3, TOP + 5}, true, 5},       // the same item twice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chosen " << c.chosen);
        makeList(5, 5, PICK_PLAIN);
        script.now = 100;
        for (size_t i = 0; i < c.gapsAndRows.size(); i += 2) {
            script.queueAdvance(static_cast<uint32_t>(c.gapsAndRows[i]));
            script.queueClick(c.gapsAndRows[i + 1], LEFT + 5);
        }
        // A late click only moves to its item, so Enter is needed to choose it.
        if (!c.finishedByClick) script.queueKey(KEY_ENTER);
        EXPECT_EQ(run(), c.chosen);
        // Nothing may be left over: a run that ended on an earlier click would leave input in the
        // queue.
        EXPECT_TRUE(script.scriptEmpty());
        closeWindow(list);
    }
}

TEST_F(PickListTest, ClicksOutsideTheItemsDoNotMoveTheCurrentItem) {
    makeList(3, 8, PICK_PLAIN);
    // Lets the timer from the opening run out, so that a click wrongly taken for one on an item
    // would move the place rather than end the list.
    script.queueAdvance(20);
    script.queueClick(TOP + 5, LEFT + 4);  // an empty row below the items
    script.queueClick(TOP + 2, LEFT + 1);  // the left margin
    script.queueClick(1, 1);               // outside the window
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 1);
}

TEST_F(PickListTest, ScrollBarShowsArrowsTrackAndThumb) {
    makeList(30, 10, PICK_SCROLLBAR);
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 1);
    std::string column;
    for (int row = TOP; row <= TOP + 11; ++row) column += screenRowText(row, RIGHT, RIGHT);
    // From top to bottom: frame corner, up arrow, thumb, seven track cells, down arrow, frame
    // corner. The bar replaces the frame between the corners.
    EXPECT_EQ(column, "\xBF\x18\x12\xB0\xB0\xB0\xB0\xB0\xB0\xB0\x19\xD9");
    EXPECT_EQ(screenRowAttributes(TOP + 5, RIGHT, RIGHT)[0], 0x0F);
    EXPECT_EQ(list.thumbRow, TOP + 2);
}

TEST_F(PickListTest, ClicksOnTheScrollBarScroll) {
    // 30 items on 10 rows: arrows on rows 4 and 13, track 5-12. After PgDn
    // the current index is 9 and the thumb stands on row 5 + 9 / 3.75 = 7.
    const struct {
        // The last case goes through indexes 9, 19 and 29. Divided by 3.75 and cut to whole rows
        // they put the thumb on 7, 10 and 12, so the second click on row 12 hits the thumb itself
        // and changes nothing.
        std::vector<int> rows;
        int chosen, thumbRow;
    } cases[] = {
        {{10}, 10, 7},         // below the thumb: page down
        {{10, 7}, 10, 7},      // on the thumb: nothing
        {{10, 6}, 1, 5},       // above the thumb: page up
        {{13, 13}, 3, 5},      // down arrow twice
        {{13, 4}, 1, 5},       // down, then up
        {{4}, 1, 5},           // up at the first item
        {{10, 10, 12, 12}, 30, 12},  // the thumb follows down the track
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "chosen " << c.chosen);
        makeList(30, 10, PICK_SCROLLBAR);
        // The clock stands still here, so these clicks fall within the double-click time, yet on
        // the bar they scroll and do not choose.
        for (int row : c.rows) script.queueClick(row, RIGHT);
        script.queueKey(KEY_ENTER);
        EXPECT_EQ(run(), c.chosen);
        EXPECT_EQ(list.thumbRow, c.thumbRow);
        EXPECT_EQ(screenRowText(c.thumbRow, RIGHT, RIGHT), "\x12");
        closeWindow(list);
    }
}

TEST_F(PickListTest, ButtonsStandCentredUnderASeparator) {
    const struct {
        int decorations;
        uint8_t separatorAttribute;
    } cases[] = {{PICK_BUTTONS, NORMAL}, {PICK_BUTTONS_FRAMED, 0x1E}};
    for (const auto& c : cases) {
        makeList(5, 5, c.decorations);
        // Frame colours that differ from NORMAL show which of the two the separator takes: 14 on 1
        // is 0x1E.
        list.foreground = 14;
        list.background = 1;
        script.queueKey(KEY_ESC);
        EXPECT_EQ(run(), 0);
        // Width 30: "<OK>" from window column (29 - 10) / 2 = 9, absolute 18.
        EXPECT_EQ(list.buttonColumn, 17);
        // The text starts with a blank in column 17, which is why <OK> itself begins on 18.
        EXPECT_EQ(screenRowText(list.bottom - 1, 17, 31), " <OK>    <ESC> ");
        EXPECT_EQ(screenRowAttributes(list.bottom - 1, 18, 18)[0], NORMAL);
        EXPECT_EQ(screenRowText(TOP + 6, LEFT + 1, RIGHT - 1), std::string(RIGHT - LEFT - 1, '\xC4'));
        EXPECT_EQ(screenRowAttributes(TOP + 6, LEFT + 1, RIGHT - 1),
                  std::vector<uint8_t>(RIGHT - LEFT - 1, c.separatorAttribute));
        closeWindow(list);
    }
}

TEST_F(PickListTest, ClicksOnTheButtonsAcceptOrCancel) {
    // "<OK>" covers columns 18-21 and "<ESC>" 26-30; a miss leaves the list
    // waiting, so a Down and Enter follow it.
    const struct {
        // The columns test both edges: 18 and 21 are the ends of <OK>, 26 and 30 those of <ESC>,
        // and 22 and 31 lie just past them.
        int column;
        bool hits;
        int chosen;
    } cases[] = {{18, true, 2}, {21, true, 2}, {22, false, 3}, {26, true, 0}, {30, true, 0}, {31, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        makeList(5, 5, PICK_BUTTONS);
        script.queueKey(KEY_DOWN);
        script.queueClick(list.bottom - 1, c.column);
        if (!c.hits) script.queueKeys({KEY_DOWN, KEY_ENTER});
        EXPECT_EQ(run(), c.chosen);
        EXPECT_TRUE(script.scriptEmpty());
        closeWindow(list);
    }
}

TEST_F(PickListTest, RightClickCancels) {
    makeList(5, 5, PICK_SCROLLBAR);
    script.queueKey(KEY_DOWN);
    script.queueRightClick();
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(currentIndex(), 1);
}

TEST_F(PickListTest, AnEmptyListShowsNotFoundAndChoosesNothing) {
    makeList(0, 4, PICK_PLAIN);
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(screenRowText(TOP + 1, LEFT + 2, LEFT + 10), "Not Found");
    EXPECT_EQ(screenRowAttributes(TOP + 1, LEFT + 2, LEFT + 2)[0], HIGHLIGHT);
    // No other input follows, so the click on the message must end the run by itself, with 0.
    script.queueClick(TOP + 1, LEFT + 3);
    EXPECT_EQ(run(), 0);
    // Moving keys have no item to go to and must leave the list waiting for the right click.
    script.queueKeys({KEY_DOWN, KEY_END, KEY_PGDN});
    script.queueRightClick();
    EXPECT_EQ(run(), 0);
}

TEST_F(PickListTest, RunningAgainKeepsThePlaceAndTheSavedScreen) {
    for (int column = 1; column <= SCREEN_COLUMNS; ++column) putCell(column, TOP + 2, 'z', 0x2A);
    // Copied before the list opens, for the comparison after it closes. The row of z's crosses the
    // window, so a failure to restore it would show.
    ScreenGrid before = console().grid;
    makeList(30, 10, PICK_BUTTONS_FRAMED);
    script.queueKeys({KEY_PGDN, KEY_DOWN, KEY_ESC});
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(list.isOpen, 1);
    // Esc left the place on index 10 in a window still open, and the second run carries on from
    // there, so Enter alone chooses item 11.
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 11);
    closeWindow(list);
    EXPECT_EQ(std::memcmp(before.cells, console().grid.cells, sizeof before.cells), 0);
}

TEST_F(PickListTest, ARunWithFewerItemsStaysAmongThem) {
    makeList(30, 10, PICK_SCROLLBAR);
    script.queueKeys({KEY_END, KEY_ESC});
    EXPECT_EQ(run(), 0);
    // The place was index 29 with firstVisible 20. With 12 items both must come back into range,
    // to index 11 and firstVisible 12 - 10 = 2, before anything is read from the array.
    items.resize(12);
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 12);
    EXPECT_EQ(list.firstVisible, 2);
    items.resize(4);
    script.queueAdvance(20);
    script.queueClick(TOP + 10, LEFT + 4);  // below the last item
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 4);
}

TEST_F(PickListTest, ClicksBelowAPartPageChooseNothing) {
    makeList(30, 10, PICK_PLAIN);
    list.firstVisible = 25;  // a caller's own start: items 26-30 on the page
    script.queueAdvance(20);
    // Row 11 would be index 25 + 7 = 32, past the last item at 29, so the click must not count.
    script.queueClick(TOP + 8, LEFT + 4);
    script.queueKey(KEY_ENTER);
    EXPECT_EQ(run(), 26);
}

TEST_F(PickListTest, ShortListsWithAScrollBarDoNotDivideByZero) {
    // The arrows take two rows, which leaves a track of -1 or 0 rows to divide by. The bar is left
    // out then, and the click on the frame does nothing: with two rows, Down and PgDn reach index
    // 3, item 4.
    for (int rows : {1, 2}) {
        SCOPED_TRACE(rows);
        makeList(5, rows, PICK_SCROLLBAR);
        script.queueClick(TOP + 1, RIGHT);
        script.queueKeys({KEY_DOWN, KEY_PGDN, KEY_ENTER});
        EXPECT_EQ(run(), 2 + rows);
        EXPECT_EQ(screenRowText(TOP + 1, RIGHT, RIGHT), "\xB3");  // the frame, no bar
        closeWindow(list);
    }
    makeList(2, 10, PICK_SCROLLBAR);
    script.queueKeys({KEY_END, KEY_ENTER});
    EXPECT_EQ(run(), 2);
    // Fewer items than track rows make the step a fraction: 2 / 8 is 0.25, and index 1 / 0.25 puts
    // the thumb four rows below the top of the track.
    EXPECT_EQ(list.thumbRow, TOP + 2 + 4);
}

TEST_F(PickListTest, AListThatDoesNotFitIsRefused) {
    // Thirty rows from row 3 would put the bottom frame on 34. No input is queued, so the run has
    // to give up without waiting, and with nothing drawn.
    makeList(5, 30, PICK_PLAIN);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(list.isOpen, 0);
    EXPECT_EQ(screenRowText(TOP, LEFT, LEFT), " ");
}

}  // namespace
