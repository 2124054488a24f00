// The board's welcome, news and goodbye screens: ANSI sequences drawn
// into the screen grid.
#include <cstdint>

#include "fuzz_input.h"
#include "qwk/screens/screen_viewer.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ScreenGrid grid;
    renderScreenFile(bytesOf(data, size), grid);
    return 0;
}
