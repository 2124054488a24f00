// The small titled question boxes of the composer and the Lakota door
// features: a yellow-on-grey box with a title bar holding a framed pick
// list with OK and ESC buttons.
#pragma once

// The box spans columns 20 to 60 from row 6 to boxBottom; the list columns
// 23 to 57 from row 8 to boxBottom - 1. Returns the 1-based choice, 0 on Esc.
int runChoiceDialog(const char* title, int boxBottom, int visibleRows, const char* const* items, int count);

// The program's problem box (the one the packet close uses) for the
// composer's own notices; waits for a key or click. The console is left as
// it was.
void showComposeNotice(const char* title, const char* text);
