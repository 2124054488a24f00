/*
 * Plays keys, clicks and clock ticks into the event functions and checks what they report: the
 * order of waiting events, how waiting differs from polling, and the double-click timer. The
 * fixture's script stands for the hardware and keeps its state between calls, so a result depends
 * on the input queued and the events taken before it. It also records the tones that chirp sounds.
 */
#include "support/screen_test.h"
#include "ui/keys.h"

using namespace brindlex;

namespace {

struct EventsTest : ScreenTest {};

}  // namespace

TEST_F(EventsTest, KeysComeBeforeRightThenLeftPresses) {
    script.pressButtonNow(MOUSE_LEFT, 4, 7);
    script.pressButtonNow(MOUSE_RIGHT, 9, 9);
    script.pressKeyNow(KEY_ENTER);
    EXPECT_EQ(pollEvent(), KEY_ENTER);
    EXPECT_EQ(pollEvent(), EVENT_RIGHT_CLICK);
    // A right click leaves the stored position alone, so the row stays 0 until the left press at
    // 4, 7 is taken.
    EXPECT_EQ(mouseState().clickRow, 0);
    EXPECT_EQ(pollEvent(), EVENT_LEFT_CLICK);
    EXPECT_EQ(mouseState().clickRow, 4);
    EXPECT_EQ(mouseState().clickColumn, 7);
}

TEST_F(EventsTest, WithoutAMouseOnlyKeysArrive) {
    script.hasMouse = false;
    mouseInit(1);
    EXPECT_EQ(mouseState().mousePresent, 0);
    script.pressButtonNow(MOUSE_LEFT, 1, 1);
    script.queueKey(KEY_ESC);
    EXPECT_EQ(pollEvent(), KEY_ESC);
    mouseShow();
    EXPECT_EQ(mouseState().pointerVisible, 0);
}

TEST_F(EventsTest, DoubleClickWindowIsEightTicks) {
    startClickTimer();
    script.now += 7;
    EXPECT_TRUE(withinDoubleClick());
    script.now += 1;
    EXPECT_FALSE(withinDoubleClick());
}

TEST_F(EventsTest, WaitEventTranslatesClicks) {
    script.queueClick(3, 3);
    script.queueRightClick();
    script.queueKey(KEY_F1);
    // Waiting turns a left click into Enter and a right click into Esc, where polling gives click
    // events.
    EXPECT_EQ(waitEvent(), KEY_ENTER);
    EXPECT_EQ(waitEvent(), KEY_ESC);
    EXPECT_EQ(waitEvent(), KEY_F1);
    EXPECT_THROW(waitEvent(), ScriptExhausted);
}

TEST_F(EventsTest, ChirpRisesInSixSteps) {
    chirp();
    ASSERT_EQ(script.tones.size(), 7u);
    EXPECT_EQ(script.tones[0].hertz, 500);
    EXPECT_EQ(script.tones[5].hertz, 670);
    EXPECT_EQ(script.tones[5].milliseconds, 14);
    EXPECT_EQ(script.tones[6].hertz, 0);
}
