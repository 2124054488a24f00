// BRINDLEX.INI: the settings record as it is read back from the file.
#include <climits>
#include <cstdint>

#include "config/config.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) return 0;
    static Config record;
    decodeConfig(data, static_cast<int>(size), record);
    return 0;
}
