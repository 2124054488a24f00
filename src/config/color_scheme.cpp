/*
 * Turns a colour mode into a full set of screen colours by walking one table that holds both
 * values of every role. applyColorScheme picks the mode through shownColorMode, builds the scheme
 * and copies it over the process-wide one. That copy does not follow later changes of the setting,
 * so applyColorScheme has to run again after one.
 */
#include "config/color_scheme.h"

#include <cstdlib>

#include "config/config.h"

namespace brindlex {

namespace {

// Ties a field of ColorScheme to its two values: whiteOnBlue is 0x1F (15 on 1) in colour and 0x0F
// (15 on 0) without.
struct RoleValues {
    int16_t ColorScheme::*role;
    int16_t colour;
    int16_t blackAndWhite;
};

// Each role with its value in colour mode and in black-and-white mode.
constexpr RoleValues ROLE_TABLE[] = {
    {&ColorScheme::black, 0, 0},
    {&ColorScheme::blue, 1, 0},
    {&ColorScheme::cyan, 3, 7},
    {&ColorScheme::red, 4, 0},
    {&ColorScheme::lightGray, 7, 7},
    {&ColorScheme::darkGray, 8, 0},
    {&ColorScheme::lightBlue, 9, 0},
    {&ColorScheme::lightGreen, 10, 15},
    {&ColorScheme::lightCyan, 11, 15},
    {&ColorScheme::lightRed, 12, 15},
    {&ColorScheme::lightMagenta, 13, 15},
    {&ColorScheme::yellow, 14, 0},
    {&ColorScheme::white, 15, 15},
    {&ColorScheme::greenOnBlue, 0x12, 0x0F},
    {&ColorScheme::whiteOnBlue, 0x1F, 0x0F},
    {&ColorScheme::yellowOnRed, 0x4E, 0x0F},
    {&ColorScheme::blackOnGray, 0x70, 0x70},
    {&ColorScheme::darkGrayOnGray, 0x78, 0x70},
    {&ColorScheme::whiteOnMagenta, 0xDF, 0xF0},
    {&ColorScheme::yellowOnGray, 0x7E, 0x7F},
    {&ColorScheme::blackOnWhite, 0xF0, 0xF0},
    {&ColorScheme::darkGrayOnWhite, 0xF8, 0xF0},
    {&ColorScheme::lightRedOnWhite, 0xFC, 0xF0},
    {&ColorScheme::redOnWhite, 0xF4, 0xF0},
};

// Dividing by the size of int16_t counts the roles only while ColorScheme holds nothing but
// int16_t fields.
static_assert(sizeof(ROLE_TABLE) / sizeof(ROLE_TABLE[0]) == sizeof(ColorScheme) / sizeof(int16_t),
              "every colour role has a row in the table");

}  // namespace

ColorScheme schemeForMode(int colorMode) {
    ColorScheme scheme{};
    const bool colour = colorMode == 1;
    for (const RoleValues& row : ROLE_TABLE) scheme.*row.role = colour ? row.colour : row.blackAndWhite;
    return scheme;
}

int shownColorMode() {
    const char* noColor = std::getenv("NO_COLOR");
    // Only the first character is tested, so NO_COLOR=0 turns colour off too.
    return noColor && *noColor ? 0 : config().colorMode;
}

void applyColorScheme() { colorScheme() = schemeForMode(shownColorMode()); }

}  // namespace brindlex
