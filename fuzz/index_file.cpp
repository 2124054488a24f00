// A conference's index file as opening the packet counts it: five-byte
// records up to the end record, each holding a block number in Microsoft
// Binary Format.
#include <cstdint>

#include "fuzz_input.h"
#include "qwk/formats.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    uint32_t records = countNdxRecords(data, size);
    if (records > size / sizeof(NdxRecord) + 1) __builtin_trap();  // counts only what is there
    for (size_t at = 0; at + sizeof(NdxRecord) <= size; at += sizeof(NdxRecord)) mbfToLong(data + at);
    return 0;
}
