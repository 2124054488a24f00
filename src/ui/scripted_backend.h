// The backend for tests: keys and clicks are queued by the test, the clock
// moves only when the test says so, tones are recorded, and the grid is read
// back as text and attributes. It never waits: when the program polls with
// nothing left to give, ScriptExhausted is thrown so the test fails at once.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "ui/backend.h"
#include "ui/keys.h"  // keyForCharacter, for the tests that queue text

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

// The grid read back: a row's characters as bytes (CP437), its attributes,
// and the whole screen as 25 lines for failure messages.
std::string screenRowText(int row, int fromColumn = 1, int toColumn = 80);
std::vector<uint8_t> screenRowAttributes(int row, int fromColumn = 1, int toColumn = 80);
std::string screenDump();
