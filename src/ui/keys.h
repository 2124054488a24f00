// BIOS key codes (scan code x 256 + character) of the keys the program acts
// on by name. The terminal key table produces these and the rest of the PC set.
#pragma once

#include <cstdint>

namespace brindlex {

constexpr uint16_t KEY_ENTER = 0x1C0D;
constexpr uint16_t KEY_ESC = 0x011B;
constexpr uint16_t KEY_BACKSPACE = 0x0E08;
constexpr uint16_t KEY_TAB = 0x0F09;
constexpr uint16_t KEY_CTRL_X = 0x2D18;
constexpr uint16_t KEY_CTRL_F = 0x2106;
constexpr uint16_t KEY_CTRL_Z = 0x2C1A;  // never reaches the program: the terminal suspends it

constexpr uint16_t KEY_UP = 0x4800;
constexpr uint16_t KEY_DOWN = 0x5000;
constexpr uint16_t KEY_LEFT = 0x4B00;
constexpr uint16_t KEY_RIGHT = 0x4D00;
constexpr uint16_t KEY_HOME = 0x4700;
constexpr uint16_t KEY_END = 0x4F00;
constexpr uint16_t KEY_PGUP = 0x4900;
constexpr uint16_t KEY_PGDN = 0x5100;
constexpr uint16_t KEY_INSERT = 0x5200;
constexpr uint16_t KEY_DELETE = 0x5300;
constexpr uint16_t KEY_CTRL_LEFT = 0x7300;
constexpr uint16_t KEY_CTRL_RIGHT = 0x7400;

constexpr uint16_t KEY_F1 = 0x3B00;
constexpr uint16_t KEY_F2 = 0x3C00;
constexpr uint16_t KEY_F3 = 0x3D00;
constexpr uint16_t KEY_F4 = 0x3E00;
constexpr uint16_t KEY_F5 = 0x3F00;
constexpr uint16_t KEY_F6 = 0x4000;
constexpr uint16_t KEY_F7 = 0x4100;
constexpr uint16_t KEY_F8 = 0x4200;
constexpr uint16_t KEY_F9 = 0x4300;
constexpr uint16_t KEY_F10 = 0x4400;
constexpr uint16_t KEY_CTRL_F5 = 0x6200;
constexpr uint16_t KEY_CTRL_F6 = 0x6300;
constexpr uint16_t KEY_ALT_F4 = 0x6B00;
constexpr uint16_t KEY_ALT_F10 = 0x7100;

constexpr uint16_t KEY_ALT_F = 0x2100;
constexpr uint16_t KEY_ALT_M = 0x3200;
constexpr uint16_t KEY_ALT_C = 0x2E00;
constexpr uint16_t KEY_ALT_H = 0x2300;
constexpr uint16_t KEY_ALT_R = 0x1300;
constexpr uint16_t KEY_ALT_T = 0x1400;

constexpr uint8_t keyScanCode(uint16_t key) { return static_cast<uint8_t>(key >> 8); }
constexpr uint8_t keyCharacter(uint16_t key) { return static_cast<uint8_t>(key & 0xFF); }

// key_tables.cpp: the code of a printable ASCII character, with its scan
// code on a US keyboard; other bytes are returned as they are.
uint16_t keyForCharacter(char character);

}  // namespace brindlex
