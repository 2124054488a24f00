// The window a step of the packet that takes a while shows while it runs
// (the unpacking, a search, a step of the close): columns 15 to 65, rows 7
// to 14, over the screen with the pointer hidden.
#pragma once

#include "ui/dialog.h"
#include "ui/window.h"

namespace brindlex {

struct ProgressWindow {
    TextWindow window;
    ConsolePlace place;  // where the console goes back to when it closes
    bool opened;
};

// progress_window.cpp
void openProgressWindow(ProgressWindow& shown, const char* title);
// A line centred in the window; nothing when it did not open.
void putProgressLine(const ProgressWindow& shown, const char* text, int row);
// Closes it when it opened, and says whether it did.
bool closeProgressWindow(ProgressWindow& shown);

}  // namespace brindlex
