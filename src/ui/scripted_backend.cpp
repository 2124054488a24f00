/*
 * Feeds the program from a prepared script: each wait for input moves one key or press from the
 * script into the pending state, from which readKey and takeButtonPress hand it out. Pending keys
 * line up in order, while a button holds a single press that a newer one replaces. The shift state
 * changes when an input is taken, not when it is queued. The functions at the end read the
 * console's grid back as text and attributes.
 */
#include "ui/scripted_backend.h"

#include <poll.h>

#include "ui/console.h"

void ScriptedBackend::queueKey(uint16_t key, uint8_t shiftBits) {
    script.push_back(ScriptStep{ScriptStep::KEY, key, 0, 0, 0, shiftBits, 0});
}

void ScriptedBackend::queueKeys(std::initializer_list<uint16_t> keys) {
    for (uint16_t key : keys) queueKey(key);
}

void ScriptedBackend::queueText(const std::string& text) {
    for (char character : text) queueKey(keyForCharacter(character));
}

void ScriptedBackend::queueClick(int row, int column, uint8_t shiftBits) {
    script.push_back(ScriptStep{ScriptStep::PRESS, 0, MOUSE_LEFT, row, column, shiftBits, 0});
}

void ScriptedBackend::queueRightClick() {
    script.push_back(ScriptStep{ScriptStep::PRESS, 0, MOUSE_RIGHT, 0, 0, 0, 0});
}

void ScriptedBackend::queueAdvance(uint32_t ticks) {
    script.push_back(ScriptStep{ScriptStep::ADVANCE, 0, 0, 0, 0, 0, ticks});
}

void ScriptedBackend::pressKeyNow(uint16_t key, uint8_t shiftBits) { pendingKeys.push_back({key, shiftBits}); }

// button indexes arrays of two, so it must be 0 or 1.
void ScriptedBackend::pressButtonNow(int button, int row, int column, uint8_t shiftBits) {
    pressPending[button] = true;
    press[button] = PendingPress{row, column, shiftBits};
}

bool ScriptedBackend::keyReady() { return !pendingKeys.empty(); }

uint16_t ScriptedBackend::readKey() {
    if (pendingKeys.empty()) return 0;
    PendingKey key = pendingKeys.front();
    pendingKeys.pop_front();
    shift = key.shift;
    return key.key;
}

bool ScriptedBackend::takeButtonPress(int button, int& row, int& column) {
    if (button < 0 || button > 1 || !pressPending[button]) return false;
    pressPending[button] = false;
    row = press[button].row;
    column = press[button].column;
    shift = press[button].shift;
    return true;
}

void ScriptedBackend::waitForInput(const ScreenGrid&) {
    ++presents;
    // Clock steps do not end a wait: advances of 5 and 3 before a key raise now by 8, and the key
    // arrives in the same call. Those at the end of the script still count before the throw.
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

bool ScriptedBackend::waitForInputOr(const ScreenGrid& grid, int fd, int timeoutMs) {
    if (fd >= 0) {
        pollfd watched{fd, POLLIN, 0};
        // No time limit becomes a mere look, since a real wait on a silent descriptor would never
        // get to the script.
        if (poll(&watched, 1, timeoutMs < 0 ? 0 : timeoutMs) > 0) return true;
    }
    // A wait with a time limit leaves the script untouched.
    if (timeoutMs >= 0) return false;
    waitForInput(grid);
    // False speaks of the descriptor only; a key or press may have become pending.
    return false;
}

std::string screenRowText(int row, int fromColumn, int toColumn) {
    std::string text;
    for (int column = fromColumn; column <= toColumn; ++column)
        text += static_cast<char>(cellAt(console().grid, column, row).character);
    return text;
}

std::vector<uint8_t> screenRowAttributes(int row, int fromColumn, int toColumn) {
    std::vector<uint8_t> attributes;
    for (int column = fromColumn; column <= toColumn; ++column)
        attributes.push_back(cellAt(console().grid, column, row).attribute);
    return attributes;
}

std::string screenDump() {
    std::string dump;
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        for (char character : screenRowText(row)) {
            auto byte = static_cast<unsigned char>(character);
            // Bytes outside printable ASCII, such as the line character 196, become '?' so that
            // the dump stays plain text with one character to a cell.
            dump += byte >= 0x20 && byte < 0x7F ? character : '?';
        }
        dump += '\n';
    }
    return dump;
}
