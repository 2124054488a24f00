// What a backend provides under the console: it shows the grid, delivers
// keys and mouse presses, keeps the clock and plays tones. The terminal
// backend serves users; the scripted backend serves tests.
#pragma once

#include <cstdint>

#include "ui/screen.h"

namespace brindlex {

constexpr int MOUSE_LEFT = 0;
constexpr int MOUSE_RIGHT = 1;

// Keyboard shift state bits, as the PC keyboard reports them.
constexpr uint8_t SHIFT_LEFT = 2;
constexpr uint8_t SHIFT_CTRL = 4;
constexpr uint8_t SHIFT_ALT = 8;

struct Backend {
    virtual ~Backend() = default;

    virtual bool keyReady() = 0;
    virtual uint16_t readKey() = 0;  // BIOS key code; only after keyReady()
    virtual uint8_t shiftState() = 0;

    virtual bool mouseReset() = 0;  // true when a mouse is present
    // A press of the button since the last query of that button, with the
    // cell it was made on (absolute, 1-based). Several presses give one.
    virtual bool takeButtonPress(int button, int& row, int& column) = 0;

    virtual uint32_t ticks() = 0;  // 18.2 a second since start
    virtual void tone(int hertz, int milliseconds) = 0;
    virtual void silence() = 0;

    // Show the grid. The terminal sends only what changed since the last call.
    virtual void present(const ScreenGrid& grid) = 0;
    // Nothing is pending: show the grid and wait until something arrives.
    virtual void waitForInput(const ScreenGrid& grid) = 0;
    // The same wait, which also ends when fd (-1: none) turns readable or
    // after timeoutMs (-1: no limit); true when fd is readable. Input that
    // arrives stays pending for the next look.
    virtual bool waitForInputOr(const ScreenGrid& grid, int fd, int timeoutMs) = 0;

    // Around an outside program: leave full-screen mode, then come back and
    // draw the whole grid again.
    virtual void suspend() = 0;
    virtual void resume(const ScreenGrid& grid) = 0;
};

}  // namespace brindlex
