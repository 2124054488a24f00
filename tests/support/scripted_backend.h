// The backend for tests: keys and clicks are queued by the test, the clock
// moves only when the test says so, and tones are recorded; the grid is
// read back with support/screen_rows.h. It never waits: when the program
// polls with nothing left to give, ScriptExhausted is thrown so the test
// fails at once. Header only, like the rest of the test support.
#pragma once

#include <poll.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/keys.h"  // keyForCharacter, for the tests that queue text

namespace brindlex {

struct ScriptExhausted {};

struct RecordedTone {
    int hertz;  // 0 for silence
    int milliseconds;
};

struct ScriptStep {
    enum Kind { KEY, PRESS, ADVANCE } kind;
    uint16_t key;
    int button;
    int row, column;
    uint8_t shift;
    uint32_t ticks;
};

struct ScriptedBackend : Backend {
    bool hasMouse = true;
    uint32_t now = 0;
    uint8_t shift = 0;
    std::vector<RecordedTone> tones;
    int presents = 0;
    int suspends = 0;

    // The script, taken one step each time the program finds nothing pending.
    void queueKey(uint16_t key, uint8_t shiftBits = 0);
    void queueKeys(std::initializer_list<uint16_t> keys);
    void queueText(const std::string& text);  // printable ASCII as their key codes
    void queueClick(int row, int column, uint8_t shiftBits = 0);
    void queueRightClick();
    void queueAdvance(uint32_t ticks);
    bool scriptEmpty() const { return script.empty() && pendingKeys.empty() && !pressPending[0] && !pressPending[1]; }

    // Put input straight into the pending state, as if it arrived together.
    void pressKeyNow(uint16_t key, uint8_t shiftBits = 0);
    void pressButtonNow(int button, int row, int column, uint8_t shiftBits = 0);

    bool keyReady() override;
    uint16_t readKey() override;
    uint8_t shiftState() override { return shift; }
    bool mouseReset() override { return hasMouse; }
    bool takeButtonPress(int button, int& row, int& column) override;
    uint32_t ticks() override { return now; }
    void tone(int hertz, int milliseconds) override { tones.push_back({hertz, milliseconds}); }
    void silence() override { tones.push_back({0, 0}); }
    void present(const ScreenGrid&) override { ++presents; }
    void waitForInput(const ScreenGrid& grid) override;
    // A real descriptor is really waited for (up to timeoutMs); a wait with
    // no time limit and nothing ready takes the next script step.
    bool waitForInputOr(const ScreenGrid& grid, int fd, int timeoutMs) override;
    void suspend() override { ++suspends; }
    void resume(const ScreenGrid&) override {}

private:
    struct PendingKey {
        uint16_t key;
        uint8_t shift;
    };
    struct PendingPress {
        int row, column;
        uint8_t shift;
    };
    std::deque<ScriptStep> script;
    std::deque<PendingKey> pendingKeys;
    bool pressPending[2] = {false, false};
    PendingPress press[2] = {};
};

inline void ScriptedBackend::queueKey(uint16_t key, uint8_t shiftBits) {
    script.push_back(ScriptStep{ScriptStep::KEY, key, 0, 0, 0, shiftBits, 0});
}

inline void ScriptedBackend::queueKeys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) queueKey(key);
}

inline void ScriptedBackend::queueText(const std::string& text) {
    for (char character : text) queueKey(keyForCharacter(character));
}

inline void ScriptedBackend::queueClick(int row, int column, uint8_t shiftBits) {
    script.push_back(ScriptStep{ScriptStep::PRESS, 0, MOUSE_LEFT, row, column, shiftBits, 0});
}

inline void ScriptedBackend::queueRightClick() {
    script.push_back(ScriptStep{ScriptStep::PRESS, 0, MOUSE_RIGHT, 0, 0, 0, 0});
}

inline void ScriptedBackend::queueAdvance(uint32_t ticks) {
    script.push_back(ScriptStep{ScriptStep::ADVANCE, 0, 0, 0, 0, 0, ticks});
}

inline void ScriptedBackend::pressKeyNow(uint16_t key, uint8_t shiftBits) { pendingKeys.push_back({key, shiftBits}); }

inline void ScriptedBackend::pressButtonNow(int button, int row, int column, uint8_t shiftBits) {
    pressPending[button] = true;
    press[button] = PendingPress{row, column, shiftBits};
}

inline bool ScriptedBackend::keyReady() { return !pendingKeys.empty(); }

inline uint16_t ScriptedBackend::readKey() {
    if (pendingKeys.empty()) return 0;
    PendingKey key = pendingKeys.front();
    pendingKeys.pop_front();
    shift = key.shift;
    return key.key;
}

inline bool ScriptedBackend::takeButtonPress(int button, int& row, int& column) {
    if (button < 0 || button > 1 || !pressPending[button]) return false;
    pressPending[button] = false;
    row = press[button].row;
    column = press[button].column;
    shift = press[button].shift;
    return true;
}

inline void ScriptedBackend::waitForInput(const ScreenGrid&) {
    ++presents;
    while (!script.empty() && script.front().kind == ScriptStep::ADVANCE) {
        now += script.front().ticks;
        script.pop_front();
    }
    if (script.empty()) throw ScriptExhausted{};
    ScriptStep step = script.front();
    script.pop_front();
    if (step.kind == ScriptStep::KEY)
        pressKeyNow(step.key, step.shift);
    else
        pressButtonNow(step.button, step.row, step.column, step.shift);
}

inline bool ScriptedBackend::waitForInputOr(const ScreenGrid& grid, int fd, int timeoutMs) {
    if (fd >= 0) {
        pollfd watched{fd, POLLIN, 0};
        if (poll(&watched, 1, timeoutMs < 0 ? 0 : timeoutMs) > 0) return true;
    }
    if (timeoutMs >= 0) return false;
    waitForInput(grid);
    return false;
}

}  // namespace brindlex
