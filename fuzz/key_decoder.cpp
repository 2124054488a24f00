// Terminal input: key and mouse sequences decoded into PC key codes.
#include <cstdint>
#include <string_view>

#include "fuzz_input.h"
#include "ui/key_decoder.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view pending(reinterpret_cast<const char*>(data), size);
    while (!pending.empty()) {
        DecodeResult result = decodeInput(pending, 0);
        // Bytes that only begin a sequence are decided once the wait is over.
        if (result.status == DECODE_NEED_MORE) result = decodeInput(pending, ESC_TIMEOUT_MS);
        if (result.status == DECODE_NEED_MORE || result.length <= 0 ||
            static_cast<size_t>(result.length) > pending.size())
            __builtin_trap();  // every event takes bytes, and only the ones there
        if (result.status == DECODE_PRESS) {
            const MousePress& press = result.press;
            bool onScreen = press.row >= 1 && press.row <= 25 && press.column >= 1 && press.column <= 80;
            if (!onScreen) __builtin_trap();
        }
        pending.remove_prefix(static_cast<size_t>(result.length));
    }
    return 0;
}
