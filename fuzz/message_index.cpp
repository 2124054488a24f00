// A conference's index with MESSAGES.DAT: the reader's message index and
// the lines of every message it lists. The input is a two-byte length, the
// index file's bytes, then MESSAGES.DAT.
#include <algorithm>
#include <cstdint>

#include "fuzz_input.h"
#include "one_conference.h"
#include "qwk/formats.h"

using namespace brindlex;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    enterFuzzWorkDir();
    size_t indexBytes = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    const uint8_t* index = data + 2;
    writeMember("001.NDX", index, indexBytes);
    writeMember("MESSAGES.DAT", index + indexBytes, size - 2 - indexBytes);

    readOneConference(1, countNdxRecords(index, indexBytes));
    return 0;
}
