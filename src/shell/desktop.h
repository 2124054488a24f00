// The desktop behind every window and the menu bar on its top row.
#pragma once

#include <cstdint>

namespace brindlex {

// Draws the desktop (the shaded fill, or the background picture) and the
// menu bar over the whole screen, with the mouse pointer hidden.
void drawDesktop();

// The picture shown behind the menu bar when the colour variant asks for
// it: 80 x 25 cells of character and attribute, rows top down.
const uint8_t* backgroundPicture();

}  // namespace brindlex
