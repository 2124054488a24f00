/*
 * Merges keys and mouse presses into one stream of codes and sleeps in the backend when nothing is
 * pending. pollEvent looks, waits and looks once more; waitEvent repeats that until something
 * comes and turns clicks into keys. The mouse state and the watched descriptor live in uiState,
 * and mouseInit has to find a mouse before clicks are reported.
 */
#include "ui/events.h"

#include "ui/console.h"
#include "ui/keys.h"
#include "ui/ui_state.h"

namespace brindlex {

namespace {

DescriptorWatch& watched() { return uiState().watch; }

bool mouseUsable() {
    const MouseState& mouse = mouseState();
    return mouse.mousePresent > 0 && mouse.mouseEnabled;
}

// One look at the keyboard and the buttons, in their fixed order.
InputEvent takeEvent() {
    // A waiting key returns before the buttons are asked, leaving any press for a later call.
    if (keyReady()) return readKey();
    MouseState& mouse = mouseState();
    if (mouse.mousePresent <= 0) return EVENT_NONE;
    int row = 0;
    int column = 0;
    if (backend().takeButtonPress(MOUSE_RIGHT, row, column)) {
        mouse.clickRow = 0;
        mouse.clickColumn = 0;
        return EVENT_RIGHT_CLICK;
    }
    if (backend().takeButtonPress(MOUSE_LEFT, row, column)) {
        mouse.clickRow = static_cast<int16_t>(row);
        mouse.clickColumn = static_cast<int16_t>(column);
        return EVENT_LEFT_CLICK;
    }
    return EVENT_NONE;
}

}  // namespace

MouseState& mouseState() { return uiState().mouse; }

void mouseInit(int enabled) {
    MouseState& mouse = mouseState();
    // Also clears the click position and timer; without a mouse mousePresent stays 0 and takeEvent
    // gives keys only.
    mouse = MouseState{};
    if (backend().mouseReset()) {
        mouse.mousePresent = 1;
        mouse.mouseEnabled = static_cast<int16_t>(enabled);
    }
}

void mouseShow() {
    if (mouseUsable()) mouseState().pointerVisible = 1;
}

void mouseHide() {
    if (mouseUsable()) mouseState().pointerVisible = 0;
}

// The terminal draws its own pointer, so there is nothing to move.
void mouseMoveTo(int, int) {}

InputEvent pollEvent() {
    InputEvent event = takeEvent();
    if (event != EVENT_NONE) return event;
    if (watched().fd < 0) {
        backend().waitForInput(console().grid);
    } else if (backend().waitForInputOr(console().grid, watched().fd, -1) && watched().onReady) {
        watched().onReady();
    }
    // Picks up what ended the sleep; still EVENT_NONE when only the descriptor became ready.
    return takeEvent();
}

bool waitForDescriptor(int fd, int timeoutMs) { return backend().waitForInputOr(console().grid, fd, timeoutMs); }

// A negative fd drops the callback too, and pollEvent returns to the plain wait.
void watchDescriptor(int fd, void (*onReady)()) { watched() = DescriptorWatch{fd, fd >= 0 ? onReady : nullptr}; }

InputEvent waitEvent() {
    for (;;) {
        InputEvent event = pollEvent();
        if (event == EVENT_LEFT_CLICK) return KEY_ENTER;
        if (event == EVENT_RIGHT_CLICK) return KEY_ESC;
        if (event != EVENT_NONE) return event;
    }
}

void startClickTimer() { mouseState().clickTimerStart = static_cast<int32_t>(clockTicks()); }

bool withinDoubleClick() {
    // With the timer started at tick 100, tick 107 still counts and 108 does not.
    return static_cast<int32_t>(clockTicks()) - mouseState().clickTimerStart < DOUBLE_CLICK_TICKS;
}

void chirp() {
    for (int hertz = 500; hertz <= 670; hertz += 34) playTone(hertz, 14);
    silenceSpeaker();
}

}  // namespace brindlex
