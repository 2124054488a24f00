// The screen side of the run in one record: the console (the grid, the
// window, the cursor and the backend that shows them), the mouse, and the
// descriptor every wait for input also watches.
#pragma once

#include "ui/console.h"
#include "ui/events.h"

namespace brindlex {

struct DescriptorWatch {
    int fd = -1;
    void (*onReady)() = nullptr;
};

struct UiState {
    Console console;
    MouseState mouse;
    DescriptorWatch watch;
};

// console.cpp, where the console's writes reach it directly.
UiState& uiState();

}  // namespace brindlex
