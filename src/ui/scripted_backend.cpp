#include "ui/scripted_backend.h"

#include "ui/console.h"

namespace {

// Scan codes of the printable ASCII characters on a US keyboard, from 0x20.
const uint8_t asciiScanCodes[95] = {
    0x39, 0x02, 0x28, 0x04, 0x05, 0x06, 0x08, 0x28, 0x0A, 0x0B, 0x09, 0x0D, 0x33, 0x0C, 0x34, 0x35,  // space - /
    0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,                                      // 0 - 9
    0x27, 0x27, 0x33, 0x0D, 0x34, 0x35, 0x03,                                                        // : - @
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // A - M
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // N - Z
    0x1A, 0x2B, 0x1B, 0x07, 0x0C, 0x29,                                                              // [ - `
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,                    // a - m
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,                    // n - z
    0x1A, 0x2B, 0x1B, 0x29,                                                                          // { - ~
};

}  // namespace

uint16_t keyForCharacter(char character) {
    auto code = static_cast<unsigned char>(character);
    if (code < 0x20 || code > 0x7E) return code;
    return static_cast<uint16_t>(asciiScanCodes[code - 0x20] << 8 | code);
}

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
            dump += byte >= 0x20 && byte < 0x7F ? character : '?';
        }
        dump += '\n';
    }
    return dump;
}
