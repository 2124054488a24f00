// The text blocks of MESSAGES.DAT written as DOS lines for MESSAGES.TXT:
// the input and output buffers hold exactly the room the block writer is
// promised, so a read or write past it is caught. All but the last block
// are written whole, the last one as a message's last block.
#include <cstdint>
#include <cstring>
#include <vector>

#include "qwk/formats.h"
#include "qwk/text_output.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t count = size / QWK_BLOCK;
    if (count == 0) return 0;
    std::vector<char> input(count * QWK_BLOCK + SCAN_SLACK);
    std::memcpy(input.data(), data, count * QWK_BLOCK);
    std::vector<char> output(2 * count * QWK_BLOCK + SCAN_SLACK);
    char* to = putBlocks(output.data(), input.data(), count - 1);
    const char* last = input.data() + (count - 1) * QWK_BLOCK;
    const size_t length = lastBlockLength(last);
    if (length > QWK_BLOCK) __builtin_trap();
    to = putBlock(to, last, length);
    if (to < output.data() || to > output.data() + 2 * count * QWK_BLOCK) __builtin_trap();  // two bytes a byte at most
    return 0;
}
