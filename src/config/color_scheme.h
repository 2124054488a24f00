// The 24 colour roles every screen takes its colours from, named after the
// value they hold in colour mode.
#pragma once

#include <cstdint>

namespace brindlex {

struct ColorScheme {
    // Colour numbers 0..15.
    int16_t black, blue, cyan, red, lightGray, darkGray, lightBlue, lightGreen, lightCyan,
        lightRed, lightMagenta, yellow, white;
    // Whole attributes: foreground + 16 x background.
    int16_t greenOnBlue, whiteOnBlue, yellowOnRed, blackOnGray, darkGrayOnGray, whiteOnMagenta,
        yellowOnGray, blackOnWhite, darkGrayOnWhite, lightRedOnWhite, redOnWhite;
};

// config.cpp: kept with the settings.
ColorScheme& colorScheme();
// The colour mode the screens are drawn in: config().colorMode, but black
// and white (0) while NO_COLOR is set and not empty, the user's wish for no
// colour in any program; the setting itself stays as it is.
int shownColorMode();
// Fills colorScheme() from shownColorMode(): colour when it is 1, black and
// white otherwise.
void applyColorScheme();
// The scheme for a colour mode, without touching the process-wide one.
ColorScheme schemeForMode(int colorMode);

}  // namespace brindlex
