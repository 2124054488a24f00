// CONTROL.DAT: the board's facts and its conference pairs.
#include <cstdint>

#include "fuzz_input.h"
#include "qwk/control_file.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static PacketInfo info;
    static ControlConferences conferences;
    std::string text = bytesOf(data, size);
    parseControlText(text, info, conferences);
    // The conference scope's keep test drops pairs while the table fills.
    parseControlText(text, info, conferences, [](int number) { return number % 3 != 0; });
    return 0;
}
