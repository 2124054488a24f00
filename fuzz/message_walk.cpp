// MESSAGES.DAT walked header by header, as for a conference without an
// index file: the walk itself, then the reader's index of the conference
// the input names and the lines of every message in it. The input is a
// two-byte conference number, then MESSAGES.DAT.
#include <cstdint>

#include "fuzz_input.h"
#include "one_conference.h"
#include "qwk/message_sources.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint16_t number = static_cast<uint16_t>(data[0] | data[1] << 8);
    const uint8_t* messages = data + 2;
    const size_t length = size - 2;
    std::vector<WalkedMessage> walk = walkMessageHeaders(messages, length);
    uint32_t previous = 1;
    for (const WalkedMessage& message : walk) {
        // Headers in file order, each complete inside the bytes.
        if (message.block <= previous || uint64_t(message.block) * QWK_BLOCK > length) __builtin_trap();
        previous = message.block;
    }

    enterFuzzWorkDir();
    writeMember("MESSAGES.DAT", messages, length);
    uint32_t count = walkedCounts(walk)[number];
    readOneConference(number, static_cast<uint32_t>(count));
    return 0;
}
