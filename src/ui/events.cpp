#include "ui/events.h"

#include "ui/console.h"
#include "ui/keys.h"

namespace {

MouseState theMouse;

struct DescriptorWatch {
    int fd = -1;
    void (*onReady)() = nullptr;
};
DescriptorWatch theWatch;

bool mouseUsable() { return theMouse.mousePresent > 0 && theMouse.mouseEnabled; }

// One look at the keyboard and the buttons, in their fixed order.
InputEvent takeEvent() {
    if (keyReady()) return readKey();
    if (theMouse.mousePresent <= 0) return EVENT_NONE;
    int row = 0;
    int column = 0;
    if (backend().takeButtonPress(MOUSE_RIGHT, row, column)) {
        theMouse.clickRow = 0;
        theMouse.clickColumn = 0;
        return EVENT_RIGHT_CLICK;
    }
    if (backend().takeButtonPress(MOUSE_LEFT, row, column)) {
        theMouse.clickRow = static_cast<int16_t>(row);
        theMouse.clickColumn = static_cast<int16_t>(column);
        return EVENT_LEFT_CLICK;
    }
    return EVENT_NONE;
}

}  // namespace

MouseState& mouseState() { return theMouse; }

void mouseInit(int enabled) {
    theMouse = MouseState{};
    if (backend().mouseReset()) {
        theMouse.mousePresent = 1;
        theMouse.mouseEnabled = static_cast<int16_t>(enabled);
    }
}

void mouseShow() {
    if (mouseUsable()) theMouse.pointerVisible = 1;
}

void mouseHide() {
    if (mouseUsable()) theMouse.pointerVisible = 0;
}

// The terminal draws its own pointer, so there is nothing to move.
void mouseMoveTo(int, int) {}

InputEvent pollEvent() {
    InputEvent event = takeEvent();
    if (event != EVENT_NONE) return event;
    if (theWatch.fd < 0) {
        backend().waitForInput(console().grid);
    } else if (backend().waitForInputOr(console().grid, theWatch.fd, -1) && theWatch.onReady) {
        theWatch.onReady();
    }
    return takeEvent();
}

bool waitForDescriptor(int fd, int timeoutMs) { return backend().waitForInputOr(console().grid, fd, timeoutMs); }

void watchDescriptor(int fd, void (*onReady)()) { theWatch = DescriptorWatch{fd, fd >= 0 ? onReady : nullptr}; }

InputEvent waitEvent() {
    for (;;) {
        InputEvent event = pollEvent();
        if (event == EVENT_LEFT_CLICK) return KEY_ENTER;
        if (event == EVENT_RIGHT_CLICK) return KEY_ESC;
        if (event != EVENT_NONE) return event;
    }
}

void startClickTimer() { theMouse.clickTimerStart = static_cast<int32_t>(clockTicks()); }

bool withinDoubleClick() {
    return static_cast<int32_t>(clockTicks()) - theMouse.clickTimerStart < DOUBLE_CLICK_TICKS;
}

void chirp() {
    for (int hertz = 500; hertz <= 670; hertz += 34) playTone(hertz, 14);
    silenceSpeaker();
}
