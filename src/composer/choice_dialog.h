// The small titled question boxes of the composer and the Lakota door
// features: a yellow-on-grey box with a title bar holding a framed pick
// list with OK and ESC buttons.
#pragma once

// The box spans columns 20 to 60 from row 6 to boxBottom; the list columns
// 23 to 57 from row 8 to boxBottom - 1. Returns the 1-based choice, 0 on Esc.
int runChoiceDialog(const char* title, int boxBottom, int visibleRows, const char* const* items, int count);

// A box with a title bar and a message text that waits for a key or click.
// Used for the composer's notices that have no text of their own elsewhere.
void showComposeNotice(const char* title, const char* text);
