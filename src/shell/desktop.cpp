/*
 * Paints the full screen from the back forward: first the shaded fill or the background picture,
 * then the two texts of the menu bar over row 1. Colours come from the current scheme at the time
 * of the call, so a changed scheme shows at the next drawing.
 */
#include "shell/desktop.h"

#include "config/color_scheme.h"
#include "config/config.h"
#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

namespace {

constexpr uint8_t DESKTOP_SHADE = 0xB0;
constexpr const char* BAR_NAME = "    Brindlex     ";  // columns 1-17
constexpr const char* BAR_MENUS = "   File   Mail   Configure                              Help  ";  // 19-80
constexpr int BAR_MENUS_COLUMN = 19;

// The background goes in the high four bits: foreground 15 on background 1 gives 0x1F.
uint8_t attributeOf(int foreground, int background) {
    return static_cast<uint8_t>((background << 4 | foreground) & 0xFF);
}

bool pictureDesktop() { return configVariant() == CONFIG_FX && shownColorMode() != 0; }

void writeBarText(const char* text, int column, uint8_t attribute) {
    for (int offset = 0; text[offset]; ++offset)
        putCell(column + offset, 1, static_cast<uint8_t>(text[offset]), attribute);
}

}  // namespace

void drawDesktop() {
    const ColorScheme& colors = colorScheme();
    setWindow(1, 1, SCREEN_COLUMNS, SCREEN_ROWS);
    // The pointer is still hidden on return; showing it again is left to the caller.
    mouseHide();
    if (pictureDesktop()) {
        writeCells(1, 1, SCREEN_COLUMNS, SCREEN_ROWS, backgroundPicture());
    } else {
        uint8_t shade = attributeOf(colors.white, colors.blue);
        for (int row = 1; row <= SCREEN_ROWS; ++row)
            for (int column = 1; column <= SCREEN_COLUMNS; ++column) putCell(column, row, DESKTOP_SHADE, shade);
    }
    // The bar must come after the fill, which covers row 1 too. Column 18 lies between the two
    // texts and keeps the fill.
    writeBarText(BAR_NAME, 1, attributeOf(colors.yellow, colors.lightGray));
    writeBarText(BAR_MENUS, BAR_MENUS_COLUMN, attributeOf(colors.black, colors.white));
}

}  // namespace brindlex
