// One stream of 16-bit event codes from the keyboard and the mouse, the
// mouse pointer's visibility, the double-click timer and the chirp.
#pragma once

#include <cstdint>

namespace brindlex {

using InputEvent = uint16_t;

constexpr InputEvent EVENT_NONE = 0;
constexpr InputEvent EVENT_LEFT_CLICK = 241;
constexpr InputEvent EVENT_RIGHT_CLICK = 242;

constexpr int32_t DOUBLE_CLICK_TICKS = 8;

struct MouseState {
    int16_t mousePresent;
    int16_t mouseEnabled;
    int16_t pointerVisible;
    int16_t clickRow;     // absolute, 1-based; 0 after a right click
    int16_t clickColumn;
    int32_t clickTimerStart;
};

MouseState& mouseState();

void mouseInit(int enabled);
void mouseShow();
void mouseHide();
void mouseMoveTo(int row, int column);

// Returns at once with what is there: a key first, then a right press, then
// a left press, else EVENT_NONE. When nothing is pending the backend may show
// the screen and sleep until input arrives, so callers simply poll again on 0.
InputEvent pollEvent();
// Polls until something happens: a left click gives KEY_ENTER, a right click
// KEY_ESC, a key its code.
InputEvent waitEvent();
// Shows the screen and sleeps until input, a resize, fd turning readable or
// timeoutMs (-1: no limit) has passed; true when fd is readable. What was
// typed stays pending.
bool waitForDescriptor(int fd, int timeoutMs);
// A descriptor that every wait for input also watches, handing its
// readiness to onReady at once (a finished unpacker is reaped while the
// user reads the screen). One at a time; fd -1 ends the watch.
void watchDescriptor(int fd, void (*onReady)());

void startClickTimer();
bool withinDoubleClick();

// Six rising tones, as the help screens play when they open.
void chirp();

}  // namespace brindlex
