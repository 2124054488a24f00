// BRINDLEX.INI: the check of its size, and the settings record as it is
// read back from the file, with and without the check that names each bad
// field.
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "config/config.h"
#include "fuzz_input.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX) return 0;
    configLayoutProblem(std::vector<uint8_t>(data, data + size), long(size));
    static Config record;
    defaultConfig(record, "/home/user/mail");
    decodeConfig(data, static_cast<int>(size), record);
    defaultConfig(record, "/home/user/mail");
    std::vector<std::string> badFields;
    decodeConfig(data, static_cast<int>(size), record, &badFields);
    return 0;
}
